/*
 * Gates analytics events on the player's consent answers and fans them out to the controllers.
 * OnCreate loads the stored events, and InitControllers must follow before Send is used. Send then
 * takes one of three paths: it stores the event while the terms are not accepted, drops it
 * together with the stored ones if the age gate was not passed, or delivers the stored events and
 * then the new one. These paths share the held list and save it after changing it.
 */
#include "analytics/dispatch/analytics_director.h"

#include "analytics/dispatch/analytics_controller.h"
#include "analytics/dispatch/held_events.h"
#include "core/types/type_utility.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "network/rpc/redaction.h"

QUOR_REGISTER(MasterHarnvik::Analytics::AnalyticsDirector) {
    type.Mark(PersistentDirector{});
}

namespace MasterHarnvik::Analytics {
namespace {

constexpr const char* Tag = "AnalyticsDirector";

void MaskSecrets(AnalyticAttributes& args) {
    for (auto entry = args.begin(); entry != args.end(); ++entry) {
        if (const auto* text = entry->second.As<std::string>()) entry.value() = RPC::Redact(*text);
    }
}

} // namespace

void AnalyticsDirector::OnCreate() {
    m_Logger = New<BaseLogger>(Tag, Color::Green);
    m_RecordHandler = New<RecordHandler<AnalyticsEventSetRecord>>(
        New<JsonRecordSerializer>(engine::TypeTags::WhereNeeded), New<BaseLogger>(Tag, Color::Cyan),
        New<GlobalPreferenceStorage>(), "PreGPDRRecords");
    m_RecordHandler->Saved += Bind(this, &AnalyticsDirector::OnEventsSaved);
    m_RecordHandler->Load();
}

bool AnalyticsDirector::IsInitialized() const {
    // False until InitControllers has run. After that an empty list counts as initialized, since
    // all_of is true for no elements.
    return m_Controllers &&
           std::ranges::all_of(*m_Controllers, [](const auto& controller) { return controller->IsInitialized(); });
}

void AnalyticsDirector::InitControllers(const Delegate<bool()>& canLogPredict) {
    if (m_Controllers) return;
    // The list exists before the first controller is set up, so a second call returns at once,
    // even one made from within a controller's Init.
    m_Controllers.emplace();
    for (const engine::Type* type : TypeUtility::GetTypesImplementingInterface(TypeOf<IAnalyticsController>())) {
        const auto controller = Cast<IAnalyticsController>(type->Create());
        if (controller->ShouldBeCreated()) {
            controller->Init(New<ConditionalLogger>(type->Name(), Color::Green, canLogPredict));
            m_Controllers->push_back(controller);
        } else {
            m_Logger->Log("Controllers", Concat("Not Initalizing or using the controller ", type->Name(),
                                                " because ShouldBeCreated is false"));
        }
    }
}

void AnalyticsDirector::Send(const std::string& eventName, AnalyticAttributes& args, bool includeGameProperties) {
    if (!m_Controllers) throw engine::InvalidOperationException("should initialize controllers first!");
    if (!ShouldCacheEvents() && !CanSendEvents()) return ClearCachedEvents();

    if (includeGameProperties) AddGameEvents(eventName, args);
    // Masking follows the game properties so that it covers them too, and precedes the cache so
    // that stored events are masked as well as delivered ones.
    MaskSecrets(args);
    if (ShouldCacheEvents()) return CacheEvent({eventName, args});
    SendCachedEvents();
    Deliver(eventName, args);
}

void AnalyticsDirector::ForceSend() {
    if (!m_Controllers) return;
    for (const auto& controller : *m_Controllers) controller->ForceSend();
}

void AnalyticsDirector::SetAgeGatePassed(GPDPRState state) {
    m_GPDRState = state;
    if (!m_Controllers) return;
    for (const auto& controller : *m_Controllers) controller->SetConsent(state.UserConsent);
}

AnalyticsEventSetRecord& AnalyticsDirector::Held() const {
    return *m_RecordHandler->Value();
}

void AnalyticsDirector::AddGameEvents(const std::string& eventName, AnalyticAttributes& args) const {
    const bool isNarrative = eventName == "narrative_scene_started" || eventName == "narrative_scene_ended";
    for (const auto& [key, value] : GameProperties) {
        // try_emplace keeps a value the caller has set. The two narrative events go without the
        // shared tester flag, though one already in args stays.
        if (!isNarrative || key != "b__tester_account") args.try_emplace(key, value);
    }
}

void AnalyticsDirector::CacheEvent(AnalyticsEventRecord record) {
    m_Logger->Log("Caching event", LogAnalyticsRecord(record));
    Held().CacheEvent(std::move(record));
    m_RecordHandler->Save();
}

void AnalyticsDirector::SendCachedEvents() {
    int position = 0;
    // Loops over a copy, so that a change to the held list during delivery cannot invalidate the
    // iteration. The list is cleared only after the loop, which keeps the total in the log: three
    // events show as 1/3, 2/3 and 3/3.
    for (const AnalyticsEventRecord& record : std::vector(Held().GetEvents())) {
        Deliver(record.Name, record.Args);
        m_Logger->Log("Sending cached event", LogAnalyticsRecord(record, ++position));
    }
    ClearCachedEvents();
}

void AnalyticsDirector::ClearCachedEvents() {
    // Send comes here for each event while consent is refused, so an empty list skips the save.
    if (Held().EventsCount() == 0) return;
    Held().ClearEvents();
    m_RecordHandler->Save();
}

void AnalyticsDirector::Deliver(const std::string& eventName, const AnalyticAttributes& args) {
    for (const auto& controller : *m_Controllers) controller->Send(eventName, args);
}

std::string AnalyticsDirector::LogAnalyticsRecord(const AnalyticsEventRecord& record, int position) const {
    // Position 0 means no position: the first event cached gives "- [0] " and its name, because
    // CacheEvent logs before it adds the record.
    std::string text =
        Format("- [{0}{1}] ", position >= 1 ? Concat(position, "/") : "", Held().EventsCount()) + record.Name;
    for (const auto& [key, value] : record.Args) text += Concat("\n", key, " : ", value);
    return text;
}

void AnalyticsDirector::OnEventsSaved() {
    std::string lines;
    for (const AnalyticsEventRecord& record : Held().GetEvents())
        lines += Concat("- ", record.Name, " : ", FindValue(record.Args, "d__Timestamp"), "\n");
    m_Logger->Log("Pre GPDR stored events",
                  Format("Total numbers of saved events: {0} \n{1}", Held().EventsCount(), lines));
}

} // namespace MasterHarnvik::Analytics
