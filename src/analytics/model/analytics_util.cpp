/*
 * Supplies the values that analytics events attach: identifiers, hashes, session counts and short
 * JSON texts about inventory, equipment, store offers and live events. Most functions read the
 * current state of a game service when called and fall back to a fixed text when that service is
 * absent. The JSON builders collect entries and pass them through a shared helper that wraps them
 * under "data" or answers with the empty default. Install IDs, menu counts and the day's session
 * base live in the player preferences, so they carry over between launches.
 */
#include "analytics/model/analytics_util.h"

#include "account/account_inventory.h"
#include "account/account_tokens.h"
#include "account/link/account_link_status_director.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_data.h"
#include "analytics/model/analytics_log.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "app/config/build_settings.h"
#include "core/build_config.h"
#include "core/player_prefs.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "engine/base/guid.h"
#include "engine/base/version.h"
#include "engine/storage/crypto.h"
#include "fx/audio/audio_mixer_manager.h"
#include "items/consumables/consumables_popup.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/keys/key_catalog.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_store_offer.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_store_offer_widget.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_reward_data.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_upgrade_data.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_instance.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/talent_manager.h"
#include "platform/device/device_util.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "platform/social/social_authenticator_director.h"
#include "platform/social/social_util.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "store/carousel/carousel_info.h"
#include "store/offers/personal_offer.h"
#include "store/purchases/account_store.h"
#include "store/sales/store_sale_data.h"
#include "store/store_menu_utility.h"
#include "store/tables/store_item_data.h"
#include "ui/menus/menu_interfaces.h"

namespace AnalyticsUtil {
namespace {

constexpr std::string_view Tag = "[Analytics Util] ";

// Menus that report NA in place of their own UUID. The size is written out: a number larger than
// the list would leave empty entries, which match a menu with an empty ID.
constexpr std::array<std::string_view, 8> MenusWithoutContext{
    "Gems_Tab04",       "EnergyPopup",    "OutfitExchange",   "event_exchange_intro",
    "EventEnergyPopup", "version_update", "connection_issue", "rate_app"};
// These menus report the bootstrap's event ID, so that they can be tied to the same boot.
constexpr std::array<std::string_view, 4> MenusOfTheBoot{"gdpr", "permissions", "network_error", "ad_acceptance"};

std::string LoadOrCreateID(std::string_view key) {
    std::string id = PlayerPrefs::GetString(key);
    // Only a missing ID is created, and it is saved at once so that the next launch finds the same
    // one.
    if (id.empty()) {
        id = NewUUID();
        PlayerPrefs::SetString(key, id);
        PlayerPrefs::Save();
    }
    return id;
}

// The member pointer selects which link to look up. A link that isn't there gives NA, but while
// the link status itself can't be told the answer is "unavailable", which keeps the two cases
// apart.
std::string GetLinkedID(bool (AccountLinkStatusDirector::*tryGetInfo)(LinkStatusInfo&) const) {
    const AccountLinkStatusDirector& links = *AccountLinkStatusDirector::Instance();
    if (LinkStatusInfo info; (links.*tryGetInfo)(info)) return info.platform_user_id;
    return links.IsLinksAvailable() ? NA : "unavailable";
}

std::string GetFirstPartyIDOn(Core::BuildPlatform platform) {
    // The ID is only asked for on the matching platform, so the sign-in ID of the other platform
    // reads NA.
    return Core::BuildConfig::Current().Platform == platform ? GetFirstPartyID() : NA;
}

/// {"data":[...]} of the entries; `DATA_DEFAULT_EMPTY` when there are none.
std::string DataList(engine::Json entries) {
    if (entries.Items().empty()) return DATA_DEFAULT_EMPTY;
    return engine::Json::Object({{"data", std::move(entries)}}).Dump();
}

/// The dispenser of a store item and its price: in the game's currency, or, for a product, as the platform tells it.
engine::Json GetStoreOfferEntry(const AccountStore& store, const StoreItemData& item) {
    engine::Json entry = engine::Json::Object();
    const Ref<ItemDispenserData> dispenser = store.GetDispenser(item);
    entry.Set("id", dispenser ? dispenser->ID() : std::string(NA));
    const std::string productID = store.GetIAPID(item);
    // An empty product ID means that the item is paid for in the game's currency.
    if (productID.empty()) {
        const Ref<ItemDispenserSummary> summary = dispenser ? dispenser->GetSummary(false) : nullptr;
        if (summary && summary->HasCost()) {
            // Only the first cost is reported, even if there are more. `HasCost` is tested before,
            // so that there is a first one to read.
            const auto& [currency, amount] = *summary->GetCosts().begin();
            entry.Set("cr", currency);
            entry.Set("ca", amount);
        }
    } else if (const auto purchases = Director::Get<Harnvik::IAPPurchaseManager>()) {
        // Both the answer and the optional are tested, as a successful call may still leave the
        // code empty.
        if (std::optional<std::string> code; purchases->TryGetCurrencyCode(productID, code) && code)
            entry.Set("cr", *code);
        // The price is a text, as a shop shows it; the game writes numbers in one form, whatever the language.
        if (double price = 0; purchases->TryGetProductCost(productID, price)) entry.Set("ca", Concat(price));
    }
    return entry;
}

std::string CapStoreOfferEntry(engine::Json entry) {
    std::string text = DataList(engine::Json::Array({std::move(entry)}));
    // An overlong entry is replaced as a whole, because JSON cut in the middle could not be
    // parsed.
    return Analytics::Core::IsLongerThan(text, MAX_CHAR_COUNT) ? std::string(DATA_LENGTH_EXCEEDED) : text;
}

/// The labels of the worn slots, in the order in which the equipment lists them.
constexpr std::pair<const char*, const char*> EquipmentSlots[] = {
    {"Relic01", "Mask"}, {"Weapon", "Weapon"},     {"Backpack", "SupplyKit"}, {"Ring01", "Ammo"},
    {"Ring02", "Ammo"},  {"Bracelet", "Bracelet"}, {"Amulet", "Amulet"},
};

/// The base gear ID and the level of a gear or gear-upgrade ID; false for an ID that is neither.
bool TryGetGearLevel(std::string_view id, std::string& gearID, int32_t& level) {
    // `gearID` and `level` are written only on success. An upgrade gives its base gear and its own
    // level, while a plain gear row counts as level 1.
    Ref<KeyData> row;
    if (!KeyCatalog::TryGetFromCatalog(id, row)) return false;
    if (const auto upgrade = Cast<GearUpgradeData>(row)) {
        gearID = upgrade->GearDataID();
        level = upgrade->Level();
        return true;
    }
    if (!Cast<GearData>(row)) return false;
    gearID = row->ID();
    level = 1;
    return true;
}

} // namespace

std::string NewUUID() {
    return engine::Guid::NewGuid().ToString();
}

std::string OrNA(std::string_view text) {
    return std::string(text.empty() ? NA : text);
}

std::string TimeToStringUTC(DateTime time) {
    // Nothing is converted here: the "Z" is only appended, so the caller must pass a time that is
    // already in UTC.
    return TimeToStringLocal(time) + "Z";
}

std::string TimeToStringLocal(DateTime time) {
    return time.ToString("yyyy-MM-ddTHH:mm:ss.fff");
}

void AddCharCappedProperty(std::string_view text, const std::string& key, AnalyticAttributes& attributes,
                           bool replaceProperty) {
    // A cut that is shorter than the text is the sign that the limit was exceeded. The value then
    // becomes either the marker or the shortened text, as `replaceProperty` asks; an existing
    // value under the key is overwritten.
    if (const std::string_view cut = Analytics::Core::CutToLength(text, MAX_CHAR_COUNT); cut.size() < text.size()) {
        engine::Log::Warning("[AnalyticsManager] Went over character count on key: " + key);
        text = replaceProperty ? DATA_LENGTH_EXCEEDED : cut;
    }
    attributes[key] = text;
}

std::string ConvertObjectToJson(const engine::Json& object, bool nicify) {
    return object.Dump(nicify ? 2 : 0);
}

std::string SanitizeString(std::string_view text) {
    std::string result(text);
    // Both kinds of quotation mark are removed, not escaped: `say "hi"` becomes `say hi`.
    std::erase_if(result, [](char c) { return c == '"' || c == '\''; });
    return result;
}

std::string ComputeHash(std::string_view text) {
    return engine::ToHex(engine::Sha256(engine::AsBytes(text)));
}

std::string MorveksHash(std::string_view text) {
    // The same SHA-256 digest in upper case, so the two forms must not be compared as plain texts.
    return engine::ToUpper(ComputeHash(text));
}

const std::string& GetInstallUID() {
    // Read or created on the first call and then kept for the life of the process, so a later
    // change in the preferences is not noticed.
    static const std::string id = LoadOrCreateID("InstallUID");
    return id;
}

const std::string& GetInstallUUID() {
    // Stored under its own key, so it is a different value from the other install ID.
    static const std::string id = LoadOrCreateID("InstallUUID");
    return id;
}

std::string GetBuildVersion() {
    return Concat(engine::ApplicationVersion, "_", BuildSettings::Instance()->SvnRevision);
}

std::string GetAdID() {
    return OrNA(DeviceUtil::GetAdID());
}

std::string GetFirstPartyID() {
    return GetLinkedID(&AccountLinkStatusDirector::TryGetFirstPartyLinkInfo);
}

std::string GetSocialNetworkID() {
    return GetLinkedID(&AccountLinkStatusDirector::TryGetSocialNetworkLinkInfo);
}

std::string GetIOSSignInID() {
    return GetFirstPartyIDOn(Core::BuildPlatform::IOS);
}

std::string GetAndroidSignInID() {
    return GetFirstPartyIDOn(Core::BuildPlatform::Android);
}

std::string GetSoundActive() {
    const auto mixer = AudioMixerManager::Instance();
    // Sound counts as off only when music and effects are both muted. Without a mixer it counts as
    // on.
    return mixer && mixer->IsMusicMuted() && mixer->IsSFXMuted() ? "false" : "true";
}

std::string GetLoginMethod() {
    const auto authenticator = SocialAuthenticatorDirector::Instance()->SelectedSocialAuthenticator();
    // A player who has no authenticator selected and one who has not signed in with it are both
    // reported as "Local".
    if (!authenticator || !authenticator->IsAuthenticated()) return "Local";
    return QuorRPC::Command::SocialUtil::GetAuthenticatorPlatformCode(authenticator->AuthenticatorType());
}

std::string GetMenuContextUUID(const IAnalyticsGameMenu& menu) {
    const std::string id = menu.ID();
    if (id == "go_to_zone_event") return dynamic_cast<const EventStoreOfferWidget*>(&menu) ? "fixme" : NA;
    // Resuming continues an earlier run, so the chapter UUID saved in the preferences is used, or
    // NA when none was saved.
    if (id == "resume_run") return PlayerPrefs::GetString(CHAPTER_UUID_PREFS_KEY, NA);
    if (ContainsItem(MenusWithoutContext, id)) return NA;
    // A menu that none of the cases above names reports its own UUID, which is therefore what a
    // new menu gets by default.
    return ContainsItem(MenusOfTheBoot, id) ? BootstrapAnalytics::EventID() : menu.UUID();
}

std::string GetMenuOpenedKey(const IAnalyticsGameMenu& menu) {
    // The count belongs to the ID, so menus with the same ID share it, and a renamed one starts
    // again from the preference's default.
    return menu.ID() + "_OpenCount";
}

void IncrementMenuOpenedCount(const IAnalyticsGameMenu& menu) {
    PlayerPrefs::SetInt(GetMenuOpenedKey(menu), GetMenuOpenedCount(menu) + 1);
}

int32_t GetMenuOpenedCount(const IAnalyticsGameMenu& menu) {
    return PlayerPrefs::GetInt(GetMenuOpenedKey(menu));
}

int32_t GetIAPSuccessfulTransactions() {
    return QuorAccount::Inventory()->GetKeyQuantity("TK_IAP_TSucessfull");
}

int32_t GetIAPFailedTransactions() {
    return QuorAccount::Inventory()->GetKeyQuantity("TK_IAP_TFailure");
}

int32_t GetSessionCount() {
    return QuorAccount::Inventory()->GetKeyQuantity(AccountTokenData::SESSION_COUNT_ID);
}

int32_t GetDaySessionCount() {
    // One fixed form, so that a change of language or region on the device keeps the day's count.
    const std::string today = Chrono::UtcNow().ToString("yyyy-MM-dd");
    // Later calls on the same day subtract the stored base. If the first call of the day saw 40
    // sessions, it stores 40 and answers 0; at 42 sessions the answer is 2.
    if (PlayerPrefs::GetString(LAST_PLAYED_DATE_PREFS_KEY) == today)
        return GetSessionCount() - PlayerPrefs::GetInt(TODAYS_FIRST_SESSION_COUNT_PREFS_KEY);
    PlayerPrefs::SetString(LAST_PLAYED_DATE_PREFS_KEY, today);
    // The first call of a UTC day sets the base, so sessions counted before that call are not part
    // of the day's number.
    PlayerPrefs::SetInt(TODAYS_FIRST_SESSION_COUNT_PREFS_KEY, GetSessionCount());
    return 0;
}

void Log(std::string_view text) {
    WriteAnalyticsLog(engine::LogLevel::Info, Tag, text);
}

void LogWarning(std::string_view text) {
    WriteAnalyticsLog(engine::LogLevel::Warning, Tag, text);
}

std::string GetIAPRequestState(StorePurchaseFailureReason reason) {
    switch (reason) {
        case StorePurchaseFailureReason::None: return "Success";
        case StorePurchaseFailureReason::PlatformError: return "Failure";
        case StorePurchaseFailureReason::UserCancelled: return "Canceled";
        // Every other reason falls in here, such as a network error or an item that can't be
        // afforded, and so would a reason added later.
        default: return "Error";
    }
}

std::string GetInventoryStringForOutfit() {
    const auto outfits = Director::Get<AccountOutfits>();
    if (!outfits) return DATA_DEFAULT_EMPTY;
    engine::Json entries = engine::Json::Array();
    for (const Ref<OutfitInstance>& outfit : outfits->GetOutfits())
        entries.Append(engine::Json::Object({{"id", outfit->Data()->ID()}, {"le", outfit->Level()}}));
    return DataList(std::move(entries));
}

std::string GetInventoryStringForSlot(GearSlot slot) {
    // Levels by gear ID, each with its count, from the highest level down.
    const auto account = Director::Get<AccountGear>();
    if (!account) return DATA_DEFAULT_EMPTY;
    // Ordered by gear ID and, inside it, from the highest level down. Copies of one gear at levels
    // 2, 2 and 5 become "le" [5,2] and "co" [1,2].
    OrderedMap<std::string, std::map<int32_t, int32_t, std::greater<>>> levels;
    for (const Ref<GearInstance>& gear : account->GetGearInstances()) {
        const Ref<GearData> data = gear->GearData();
        if (data->Slot() != slot) continue;
        auto& counts = levels[data->ID()];
        // The gear's entry already exists at this point, so gear with only levels below 1 is still
        // listed, with empty lists.
        if (gear->Level() >= 1) ++counts[gear->Level()];
    }
    engine::Json entries = engine::Json::Array();
    for (const auto& [id, counts] : levels) {
        engine::Json levelList = engine::Json::Array();
        engine::Json countList = engine::Json::Array();
        for (const auto& [level, count] : counts) {
            // Level and count are appended in the same step, as a reader matches the two lists by
            // position.
            levelList.Append(level);
            countList.Append(count);
        }
        entries.Append(engine::Json::Object({{"id", id}, {"le", std::move(levelList)}, {"co", std::move(countList)}}));
    }
    return DataList(std::move(entries));
}

std::string GetInventoryStringFromInventory(const Inventory& inventory) {
    engine::Json entries = engine::Json::Array();
    for (const auto& [id, count] : inventory) entries.Append(engine::Json::Object({{"id", id}, {"am", count}}));
    return DataList(std::move(entries));
}

std::string GetEquippedGearString(const Loadout& loadout) {
    engine::Json entries = engine::Json::Array();
    for (const auto& [slotID, label] : EquipmentSlots) {
        const std::string* worn = FindValue(loadout.Gear(), std::string_view(slotID));
        std::string gearID;
        int32_t level = 0;
        // An empty slot and an ID that is neither gear nor an upgrade are skipped, so the result
        // may have fewer entries than there are slots.
        if (!worn || !TryGetGearLevel(*worn, gearID, level)) continue;
        entries.Append(engine::Json::Object({{"ty", label}, {"id", gearID}, {"le", level}}));
    }
    // A loadout read back with its run has no outfit of its own and wears the account's.
    Ref<OutfitInstance> outfit = loadout.Outfit();
    // The loadout's own outfit comes first. If neither it nor the account supplies one, the entry
    // is left out.
    if (const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>(); !outfit && outfits)
        outfit = outfits->Equipped();
    if (outfit)
        entries.Append(engine::Json::Object({{"ty", "Outfit"}, {"id", outfit->Data()->ID()}, {"le", outfit->Level()}}));
    return DataList(std::move(entries));
}

std::string GetInventoryStringForConsumablesDisplayed() {
    return ConsumablesInventoryRecord::Take(nullptr).ToJson();
}

std::string GetInventoryStringForConsumablesClosed(const ConsumablesInventoryRecord& data) {
    return data.ToJson();
}

std::string GetCarouselInfoString(const ICarouselInfo& info, CarouselAction action) {
    const auto* offer = dynamic_cast<const IStoreOffer*>(&info);
    const Ref<StoreItemData> item = offer ? offer->StoreItemData() : nullptr;
    const auto store = Director::Get<AccountStore>();
    // A carousel entry that is not a store offer has no item and ends here. Past this point
    // `offer` is therefore known to be set, which the sale lookup below relies on.
    if (!item || !store) return DATA_DEFAULT_EMPTY;
    engine::Json entry = GetStoreOfferEntry(*store, *item);
    // Without the platform's prices there is no sale of a product to tell of either.
    if (store->GetIAPID(*item).empty() || Director::Exists<Harnvik::IAPPurchaseManager>()) {
        const Ref<StoreSaleData> sale = offer->HasSaleData() ? offer->StoreSaleData() : nullptr;
        // An offer without a sale reports a discount of 0. The cast drops any fraction, so the
        // value is sent as a whole number.
        entry.Set("dr", static_cast<int64_t>(
                            sale ? StoreMenuUtility::CalculateSaleDiscountPercent(sale.Get(), item.Get()) : 0));
    }
    // Only accepting counts as 1; any other action gives 0.
    entry.Set("pu", action == CarouselAction::accept ? 1 : 0);
    return CapStoreOfferEntry(std::move(entry));
}

std::string GetStoreOfferPopupInfoString(const EventComponentStoreOfferController& offer) {
    const Ref<StoreItemData> item = offer.StoreItemData();
    const auto store = Director::Get<AccountStore>();
    if (!item || !store) return DATA_DEFAULT_EMPTY;
    engine::Json entry = GetStoreOfferEntry(*store, *item);
    // The discount needs the platform's prices, and says so.
    entry.Set("dr", static_cast<int64_t>(offer.GetDiscount() * 100));
    // The discount above is a fraction turned into whole percent: 0.25 is sent as 25. The cap
    // comes last, so that it measures the finished entry.
    return CapStoreOfferEntry(std::move(entry));
}

std::string GetEventsInPhase(EventPhase phase) {
    const auto events = Director::Get<AccountEvents>();
    // A locked feature is answered like a missing service, even if events exist.
    if (!events || !AccountEvents::IsFeatureUnlocked()) return DATA_DEFAULT_EMPTY;
    engine::Json ids = engine::Json::Array();
    // The entries are bare IDs, not objects: {"data":["a","b"]}.
    for (const Ref<EventState>& event : events->GetEvents(phase)) ids.Append(event->EventID());
    return DataList(std::move(ids));
}

std::string GetEventCurrencies() {
    const auto events = Director::Get<AccountEvents>();
    if (!events) return DATA_DEFAULT_EMPTY;
    const auto inventory = QuorAccount::Inventory();
    // Keeps the currencies that have been written. One shared by two events appears once, under
    // the event that comes first in the list.
    std::vector<std::string> listed;
    engine::Json entries = engine::Json::Array();
    for (const Ref<EventState>& event : events->GetEvents()) {
        const EventPhase phase = event->Timing().CurrentPhase();
        // Currencies are reported while an event is in its main phase and in the one after it;
        // events in other phases are passed over.
        if (phase != EventPhase::Main && phase != EventPhase::Post) continue;
        std::vector<std::string> keys;
        event->AddKeyDependencies(keys);
        for (const std::string& key : keys) {
            Ref<KeyData> row;
            // The row must be found before it is asked whether it reports analytics, so the order
            // of these tests matters.
            if (ContainsItem(listed, key) || !KeyCatalog::TryGetFromCatalog(key, row) || !row->ReportAnalytics())
                continue;
            listed.push_back(key);
            entries.Append(engine::Json::Object({{"ev", event->EventID()},
                                                 {"ph", EnumName(phase)},
                                                 {"id", key},
                                                 {"co", inventory->GetKeyQuantity(key)}}));
        }
    }
    return DataList(std::move(entries));
}

std::string GetEventMilestonesReached(const IMilestoneController* milestoneController, int32_t runPoints) {
    if (!milestoneController) return NO_MILESTONE_REACHED;
    const int32_t points = milestoneController->GetPointsAmount();
    std::vector<std::string> reached;
    for (const Ref<IMilestoneRewardData>& reward : milestoneController->GetMilestoneRewardData()) {
        const int32_t required = reward->RequiredPoints();
        // The points already include this run. With 120 points, 50 of them from the run, a
        // milestone at 120 counts and one at 70 doesn't, because it had been reached before the
        // run.
        if (points - runPoints < required && required <= points) reached.push_back(Concat("{", reward->ID(), "}"));
    }
    return reached.empty() ? std::string(NO_MILESTONE_REACHED) : engine::Join(", ", reached);
}

std::string GetTalents() {
    AnalyticsDataList talents;
    const auto manager = Director::Get<TalentManager>();
    if (!manager) return DATA_DEFAULT_EMPTY;
    for (const Ref<TalentData>& talent : TalentDB::GetValues()) {
        const int32_t level = manager->GetTalentLevel(talent->ID());
        // Talents that are not owned have a level below 1 and are left out.
        if (level >= 1) talents.AddToDataList(New<AnalyticsTalentsData>(talent->ID(), level));
    }
    // The text comes from the data list, which has its own length limit and marker, and not from
    // the helper used by the other builders.
    return talents.SerializeDataListToString();
}

std::string GetAbilityDecisionByRoll(ResultAbilitySelectionDictionary::RollType type) {
    const auto battle = Director::Get<AccountBattle>();
    // Outside a battle there are no choices to tell of, so the empty default is sent.
    return battle ? battle->GetAbilitySelectionChoicesByRoll(type)->ToJson() : DATA_DEFAULT_EMPTY;
}

} // namespace AnalyticsUtil
