/*
 * Turns the text of a push into a typed menu record and opens the menu that it names. The push
 * service hands the text to OnPushNotificationOpened, which parses it into a PushNotificationData
 * and keeps that. CheckDeepLink then resolves the menu's class by name, requires the
 * DeepLinkTarget mark on it, fills the target's record by reflection and opens the menu. A push
 * that comes before the main menu waits in the kept data until CheckDeepLink is called again.
 */
#include "platform/notifications/quor_push_notifications.h"

#include "app/states/game_state_manager.h"
#include "core/types/type_utility.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/device/notification_services.h"
#include "engine/reflect/serializer.h"
#include "platform/notifications/deep_link_target.h"
#include "ui/menus/menu_manager.h"

using engine::Json;

namespace {

constexpr const char* LogTag = "[QuorPushNotifications] ";
constexpr const char* DataLogTag = "[PushNotificationData] ";

// Limits what a push can write to single values; a member of another kind, such as a nested
// object, is refused.
bool IsPlainValue(const engine::Type& type) {
    using enum engine::TypeKind;
    return ContainsItem(std::array{Bool, Integer, Float, Text, Enum}, type.Kind());
}

// False both for a member of a kind that is not allowed and for a value that the reader rejects,
// so one bad argument costs only itself and the rest of the record is still filled.
bool TrySetMember(const engine::Field& field, const Ref<Object>& record, const Json& value) {
    if (!IsPlainValue(field.GetType())) return false;
    try {
        engine::ReadJson(value, field.Of(engine::Value::Of(*record)));
        return true;
    } catch (const engine::SerializationException&) {
        return false;
    }
}

Ref<IMenuData> MakeRecord(const DeepLinkTarget& target, const Json& args) {
    if (!target.RecordType) return NullMenuData::Empty();
    const engine::Type& type = target.RecordType();
    const Ref<Object> record = type.Create();
    for (const auto& [name, value] : args.Members()) {
        const engine::Field* field = type.FindField(name);
        // The payload may leave out the member prefix: an argument Tab sets Tab if there is such a
        // field, else m_Tab. A name that matches neither is passed over without a warning.
        if (!field) field = type.FindField("m_" + name);
        if (field && !TrySetMember(*field, record, value))
            engine::Log::Warning(Concat(LogTag, "Skipping the argument ", name, ", whose value does not fit"));
    }
    return Cast<IMenuData>(record);
}

} // namespace

PushNotificationData::PushNotificationData(std::string_view payload) {
    const Json json = Json::Parse(payload);
    std::string args;
    for (const auto& [name, value] : json.Members()) {
        if (value.IsNull()) continue;
        if (engine::EqualsIgnoreCase(name, "menuToOpen")) MenuToOpen = value.AsString();
        // The arguments come as JSON text inside a JSON string, so they are only collected here
        // and parsed on their own after the loop.
        if (engine::EqualsIgnoreCase(name, "args")) args = value.AsString();
        if (engine::EqualsIgnoreCase(name, "_ddLaunch")) LaunchedFromPush = value.AsBool();
        if (engine::EqualsIgnoreCase(name, "_ddCampaign")) CampaignID = value.AsString();
        if (engine::EqualsIgnoreCase(name, "alert")) Message = value.AsString();
    }
    engine::Log::Info(DataLogTag +
                      Format("Building pushData {0}, {1}, {2}, {3}", MenuToOpen, args, LaunchedFromPush, CampaignID));
    if (args.empty()) return;
    engine::Log::Info(Concat(DataLogTag, "Deserializing args ", args));
    // Malformed arguments throw out of the constructor as well, so the whole push is dropped, not
    // just its arguments.
    Args = Json::Object(Json::Parse(args).Members());
}

std::optional<std::string> PushNotificationData::CampaignName() const {
    // A name that is not text is given as its JSON, so the number 42 becomes the text 42.
    if (const Json* name = Args.Find("CAMPAIGNNAME")) return name->IsString() ? name->AsString() : name->Dump();
    engine::Log::Warning(Concat(DataLogTag, "Missing custom argument CAMPAIGNNAME so analytics will get mad"));
    return std::nullopt;
}

Ref<PushNotificationData> QuorPushNotifications::CurrentData() {
    const auto handler = Cast<QuorPushNotifications>(NotificationManager::Instance()->PushNotification());
    return handler ? handler->m_PushNotificationData : nullptr;
}

void QuorPushNotifications::RegisterForPushNotifications() {
    engine::Log::Info(Concat(LogTag, "RegisterForPushNotifications"));
    const Ref<engine::PushService> service = engine::PushService::Current();
    service->RegistrationFailed += &OnDidFailToRegisterForPushNotifications;
    service->Registered += &OnDidRegisterForPushNotifications;
    service->LaunchedWithPush += Bind(this, &QuorPushNotifications::OnPushNotificationOpened);
    service->Register(false);
}

void QuorPushNotifications::OnDidFailToRegisterForPushNotifications(const std::string& val) {
    engine::Log::Info(Concat(LogTag, "OnDidFailToRegisterForPushNotifications: ", val));
}

void QuorPushNotifications::OnDidRegisterForPushNotifications(const std::string&) {
    engine::Log::Info(Concat(LogTag, "OnDidRegisterForPushNotifications: ***"));
}

void QuorPushNotifications::OnPushNotificationOpened(const std::string& val) {
    engine::Log::Info(Concat(LogTag, "Opened with a push notification ", val));
    if (val.empty()) {
        ClearPushData();
        return;
    }
    try {
        m_PushNotificationData = New<PushNotificationData>(val);
    } catch (const engine::JsonException& error) {
        engine::Log::Warning(Concat(LogTag, "Dropping a malformed push: ", error.what()));
        // The assignment did not happen, so the data of an earlier push, if there was one, stays.
        return;
    }
    if (GameStateManager::GetGameState() == GameState::MainMenu) CheckDeepLink();
}

void QuorPushNotifications::ClearPushData() {
    engine::Log::Info(Concat(LogTag, "Setting push to null"));
    m_PushNotificationData = nullptr;
}

// Each return before the flag is set leaves the push pending, so a later call can still open its
// menu; once the flag is set, every later call ends at the first check.
void QuorPushNotifications::CheckDeepLink() {
    const Ref<PushNotificationData> data = CurrentData();
    if (!data || m_OpenedDeepLink) return;
    const engine::Type* menuType = TypeUtility::GetTypeByName(data->MenuToOpen);
    if (!menuType) return;
    const auto* target = menuType->FindMark<DeepLinkTarget>();
    if (!target) {
        engine::Log::Warning(Concat(LogTag, "A push may not open ", menuType->Name()));
        return;
    }
    // The state is `MainMenu` from the start of the change into it, before the hub's menus are there.
    Ref<GameMenu> menu;
    if (!MenuManager::Exists() || !MenuManager::Instance()->TryGetMenu(*menuType, menu)) return;

    // Set first, as the menu may be the hub, which checks for a link whenever it opens.
    m_OpenedDeepLink = true;
    MenuManager::Instance()->OpenMenu(*menuType, MakeRecord(*target, data->Args));
}
