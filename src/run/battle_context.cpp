/*
 * Gathers the equipment for a run, turns it into the hero's starting stats and abilities, and
 * records what the run is. The factories of `BattleContext` share one constructor, which refuses a
 * null loadout, repairs its weapon and draws the room seed. Perks and consumables are held as IDs
 * and looked up whenever stats or abilities are built, so an ID without a row adds nothing. The
 * outfit and the event controllers are left out of the registered fields; a run read back finds
 * them again through the account.
 */
#include "run/battle_context.h"

#include "account/account_inventory.h"
#include "combat/abilities/ability_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/stat_data.h"
#include "combat/units/unit_data.h"
#include "core/logging/debug_util.h"
#include "core/util/seed_director_base.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/consumables/consumable_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/event_state.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/equipped_gear.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_upgrade_data.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_instance.h"
#include "meta/outfits/perk_director.h"
#include "meta/talents/talent_manager.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"

QUOR_ENUM(Loadout::Type, Battle, Menu);
QUOR_ENUM(BattleContext::BattleType, Undefined, Campaign, Event, Dungeon);

QUOR_REGISTER(Loadout) {
    QUOR_FIELDS(m_PerkAbilities, m_Consumables);
    QUOR_FIELD(m_Gear).Key("Gear");
}

// The event controllers and `AnalyticsUUID` are absent from this list. After a read the first are
// empty, so `TryGetEventComponentController` falls through to the event's present state, and the
// second is "na" again.
QUOR_REGISTER(BattleContext) {
    QUOR_FIELDS(m_Loadout, m_Chapter, m_ChapterNumber, m_CompletedRoomIndex, m_CompletedRoomID, m_CurrentRoomIndex,
                m_CurrentRoomID, m_CurrentRoomStartTime, m_ChapterDirectorSeed, m_DungeonParentChapterID, m_BattleType,
                m_EventID, m_AnalyticsContextUUID);
}

// Settles the account before the loadout, since the loadout then copies what the account wears.
// The account's part runs even when the loadout already has an outfit, which is itself never
// replaced here.
void Loadout::EnsureOutfitEquipped() {
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    Ref<OutfitData> fallback;
    if (outfits && !outfits->Equipped() && OutfitDB::TryGet(DEFAULT_OUTFIT_ID, fallback) &&
        outfits->IsOutfitUnlocked(*fallback)) {
        outfits->EquipOutfit(fallback);
    }
    if (m_Outfit) return;
    if (outfits) m_Outfit = outfits->Equipped();
    // Looks the default row up again because the first lookup is skipped when there is no account
    // or when it already wears something. If the row is missing too, the loadout stays without an
    // outfit.
    if (m_Outfit || !OutfitDB::TryGet(DEFAULT_OUTFIT_ID, fallback)) return;
    // Equipping a locked outfit on the account would throw, and the run would have no hero at all.
    Core::DebugUtil::LogOnce(Concat("Loadout.EnsureOutfitEquipped() No account outfit can be worn: the loadout takes ",
                                    DEFAULT_OUTFIT_ID, " as it stands"));
    // Without an account the instance is built by hand at rank 1, or with a null rank when the row
    // has no ranks.
    m_Outfit = outfits
                   ? outfits->GetInstanceOrLocked(fallback)
                   : New<OutfitInstance>(fallback, nullptr, fallback->MaxRank() > 0 ? fallback->GetRank(1) : nullptr);
}

// Can still return null, when neither the account nor the outfit table supplies one, so callers
// test the result.
const Ref<OutfitInstance>& Loadout::GetOutfitInstance() {
    EnsureOutfitEquipped();
    return m_Outfit;
}

// Being const, this does not fill in a missing outfit. A loadout just read back gives the first
// hero row until `EnsureOutfitEquipped` or `GetOutfitInstance` has run on it.
Ref<ToonData> Loadout::GetToonData() const {
    if (m_Outfit) return m_Outfit->Data()->Toon();
    // Only tables without outfits (a tool's, a test's) leave a loadout without one.
    if (ToonDB::GetCount() == 0) return nullptr;
    Core::DebugUtil::LogOnce("Loadout.GetToonData() The tables hold no outfits: the hero is the first hero row");
    return ToonDB::GetAtIndex(0);
}

Ref<AppliedStats> Loadout::CreateGarbageItemInstancesAndApplyStats() {
    EnsureOutfitEquipped();
    Ref<AppliedStats> stats = m_Outfit ? m_Outfit->FinalStats() : nullptr;
    // Starting from empty stats lets gear, talents, perks and consumables still count for a hero
    // without an outfit.
    if (!stats) stats = AppliedStats::CreateEmpty();
    for (const Ref<AppliedStats>& piece : CreateGarbageGearInstancesAndApplyStats(m_Gear))
        stats->AddAppliedStats(*piece, AppliedStatMod::ModSource::Gear);
    if (Ref<TalentManager> talents; Director::TryGet(talents)) {
        for (const auto& [talentStats, source] : talents->GetAllAppliedStats())
            if (talentStats) stats->AddAppliedStats(*talentStats, source);
    }
    for (const std::string& id : m_PerkAbilities) {
        Ref<AbilityData> perk;
        if (!AbilityDB::TryGet(id, perk)) continue;
        if (const Ref<AbilityStatData> perkStats = perk->Stats())
            perkStats->ApplyTo(*stats, AppliedStatMod::ModSource::Perk);
    }
    // `Create` fills this list for the `Battle` type only, so a `Menu` loadout made there shows
    // its stats without consumables.
    for (const std::string& id : m_Consumables) {
        Ref<ConsumableAbilityData> consumable;
        if (!ConsumableDB::TryGetConsumableAbility(id, consumable)) continue;
        if (const Ref<ConsumableStatData> consumableStats = consumable->Stats())
            consumableStats->ApplyTo(*stats, AppliedStatMod::ModSource::Consumable);
    }
    return stats;
}

std::vector<Ref<BaseAbilityData>> Loadout::CreateGarbageInstancesAndGetAbilities() {
    std::vector<Ref<BaseAbilityData>> abilities = CreateGarbageGearInstancesAndGetAbilities(m_Gear);
    if (const Ref<OutfitInstance>& outfit = GetOutfitInstance()) {
        // Moving out of the list relies on `GetAbilities` handing over a list of its own; if it
        // returned a reference to a kept one, this loop would empty it. The talents' loop below
        // relies on the same.
        for (Ref<AbilityData>& ability : outfit->GetAbilities())
            if (ability) abilities.push_back(std::move(ability));
    }
    if (Ref<TalentManager> talents; Director::TryGet(talents)) {
        for (Ref<BaseAbilityData>& ability : talents->GetAllAbilities())
            if (ability) abilities.push_back(std::move(ability));
    }
    for (const std::string& id : m_PerkAbilities) {
        Ref<AbilityData> perk;
        if (AbilityDB::TryGet(id, perk)) abilities.push_back(perk);
    }
    for (const std::string& id : m_Consumables) {
        Ref<ConsumableAbilityData> consumable;
        if (ConsumableDB::TryGetConsumableAbility(id, consumable)) abilities.push_back(consumable);
    }
    return abilities;
}

// Does not check the weapon: that waits until a `BattleContext` is built on the loadout, so one
// used only for a menu may have none.
Ref<Loadout> Loadout::Create(const Ref<OutfitInstance>& outfit, Type type) {
    auto loadout = New<Loadout>();
    Ref<AccountGear> gear;
    if (Director::TryGet(gear)) {
        // A piece listed as equipped must have its slot set, as the slot is dereferenced
        // unchecked.
        for (const Ref<GearInstance>& piece : gear->GetAllEquipedGear())
            SetGear(loadout->m_Gear, *piece->EquippedSlot(), piece.Get());
    }
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    loadout->m_Outfit = outfit ? outfit : outfits ? outfits->Equipped() : nullptr;
    if (!loadout->m_Outfit) {
        // Every account is given an outfit as it is made, so one that wears none is a fault of its data. Without an
        // account or outfit rows (the content tool, a room played outside a run) there is no worn outfit to miss, and
        // the default outfit, or the first hero row, stands in quietly.
        if (outfits && OutfitDB::GetCount() > 0)
            Core::DebugUtil::DevException("AccountLoadoutUtil.Create() No outfit equipped");
        loadout->EnsureOutfitEquipped();
    }
    if (Ref<PerkDirector> perks; Director::TryGet(perks)) perks->GetAllUnlockedPerkAbilities(loadout->m_PerkAbilities);
    // One entry for each consumable whose active key the account holds.
    Ref<AccountInventory> inventory;
    if (type == Type::Battle && Director::TryGet(inventory)) {
        // The count is ignored: an active key held three times still gives one entry, so its stats
        // and ability are applied once.
        for (const auto& [active, count] : inventory->GetActiveConsumables())
            loadout->m_Consumables.push_back(active->ConsumableID());
    }
    return loadout;
}

// Accepts an ID found in either the gear table or the upgrade table, and treats an empty weapon
// slot like an unknown ID.
void Loadout::EnsureWeaponEquipped() {
    const std::string* weapon = FindValue(m_Gear, WeaponID);
    // The default weapon is always a gear row: the gear table refuses to load without it.
    if (weapon && (*weapon == DEFAULT_WPN_ID || GearDB::Contains(*weapon) || GearUpgradeDB::Contains(*weapon))) return;
    // Logged before the replacement because `weapon` points into `m_Gear`, where equipping the
    // default overwrites the old ID.
    engine::Log::Error(weapon ? Concat("Loadout.EnsureWeaponEquipped() Weapon ID ", *weapon, " doesn't exist")
                              : std::string("Loadout.EnsureWeaponEquipped() Loadout doesn't have a weapon equipped"));
    EquipDefaultWeapon();
}

// `completedRoomIndex` is the last room done, with -1 for none. The loadout is shared with the
// caller, who therefore sees the weapon repair as well.
BattleContext::BattleContext(const Ref<::Loadout>& loadout, std::string chapterID, std::string chapterNumber,
                             AnalyticsContextUUID uuids, BattleType type, int32_t completedRoomIndex)
    : m_Chapter(std::move(chapterID)),
      m_ChapterNumber(std::move(chapterNumber)),
      m_CompletedRoomIndex(completedRoomIndex),
      m_BattleType(type),
      m_AnalyticsContextUUID(std::move(uuids)) {
    if (!loadout) throw engine::NullReferenceException("BattleContext() loadout cannot be null");
    m_Loadout = loadout;
    m_Loadout->EnsureWeaponEquipped();
    // Drawn once for a new run and stored with it. A run read back goes through the default
    // constructor and takes the stored seed, so its room choice does not change on resuming.
    m_ChapterDirectorSeed = SeedDirectorBase::GenerateSeed();
}

Ref<BattleContext> BattleContext::CreateCampaign(const Ref<::Loadout>& loadout, std::string chapterID,
                                                 std::string chapterNumber, std::string_view consumablesMenuUUID) {
    return New<BattleContext>(loadout, std::move(chapterID), std::move(chapterNumber),
                              AnalyticsContextUUID(consumablesMenuUUID, {}), BattleType::Campaign, -1);
}

Ref<BattleContext> BattleContext::CreateDungeon(const Ref<::Loadout>& loadout, std::string floorChapterID,
                                                std::string parentChapterID, std::string_view consumablesMenuUUID) {
    // The run's chapter is the floor; the dungeon's own chapter is kept beside it as the parent.
    auto context = New<BattleContext>(loadout, std::move(floorChapterID), "na",
                                      AnalyticsContextUUID(consumablesMenuUUID, {}), BattleType::Dungeon, -1);
    context->m_DungeonParentChapterID = std::move(parentChapterID);
    return context;
}

Ref<BattleContext> BattleContext::CreateEvent(const Ref<::Loadout>& loadout, std::string chapterID, std::string eventID,
                                              std::string_view consumablesMenuUUID,
                                              std::string_view eventIntroMenuUUID) {
    auto context =
        New<BattleContext>(loadout, std::move(chapterID), "na",
                           AnalyticsContextUUID(consumablesMenuUUID, eventIntroMenuUUID), BattleType::Event, -1);
    // Must be set before the lookup below, which reads it. If the account does not hold the event,
    // the run is still made, with no controllers and no gameplay event ID.
    context->m_EventID = std::move(eventID);
    Ref<EventState> state;
    if (context->TryGetEventState(state)) {
        context->m_EventComponentControllers = context->EventStateControllers();
        Ref<IEventGameplayController> gameplay;
        if (state->TryGetController(gameplay)) {
            context->m_AnalyticsContextUUID.Set(UUIDType::GameplayEvent, engine::Guid::NewGuid().ToString());
        }
    }
    return context;
}

Ref<BattleContext> BattleContext::CreateSandBox(const Ref<::Loadout>& loadout, std::string chapterID) {
    // Counts as `Campaign`, so `IsBattleTypeResumeable` is true for it too.
    return New<BattleContext>(loadout, std::move(chapterID), "na", AnalyticsContextUUID{}, BattleType::Campaign, -1);
}

Ref<BattleContext> BattleContext::CreateDevCampaign(const Ref<::Loadout>& loadout, std::string chapterID,
                                                    int32_t index) {
    // Passing 4 marks the room of index 4 as completed, where the ordinary factories pass -1.
    return New<BattleContext>(loadout, std::move(chapterID), "na", AnalyticsContextUUID{}, BattleType::Campaign, index);
}

// Unlike `CreateEvent`, takes no controllers and sets no gameplay event ID; controllers are found
// through the event's state when asked for.
Ref<BattleContext> BattleContext::CreateDevEvent(const Ref<::Loadout>& loadout, std::string chapterID,
                                                 std::string chapterNumber, std::string eventID, int32_t index) {
    auto context = New<BattleContext>(BattleContext(loadout, std::move(chapterID), std::move(chapterNumber),
                                                    AnalyticsContextUUID{}, BattleType::Event, index));
    context->m_EventID = std::move(eventID);
    return context;
}

// Skips the constructor's null and weapon checks, so the caller must pass a loadout that already
// meets them.
void BattleContext::_CheatLoadout(const Ref<::Loadout>& loadout) {
    m_Loadout = loadout;
}

bool BattleContext::TryGetEventState(Ref<EventState>& state) const {
    // Cleared first so that the early returns do not leave the caller with an older state.
    state = nullptr;
    if (m_EventID.empty()) return false;
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    return events && events->TryGetEvent(m_EventID, state);
}

// An object that is not an `EventControllerBase` has no validity to ask about and counts as live.
bool BattleContext::IsLiveController(const Ref<Object>& controller) {
    const Ref<EventControllerBase> base = Cast<EventControllerBase>(controller);
    return !base || base->IsValid();
}

// Builds a new list on every call, so a controller that has become invalid since the run began
// drops out of the result.
std::vector<Ref<Object>> BattleContext::EventStateControllers() const {
    std::vector<Ref<Object>> controllers;
    Ref<EventState> state;
    if (!TryGetEventState(state)) return controllers;
    for (const Ref<EventControllerBase>& controller : state->Controllers()) {
        if (controller->IsValid()) controllers.push_back(controller);
    }
    return controllers;
}

// False for `Event` and also for `Undefined`, the type of a default-made context.
bool BattleContext::IsBattleTypeResumeable() const {
    return m_BattleType == BattleType::Campaign || m_BattleType == BattleType::Dungeon;
}

bool BattleContext::TryGetCampaignData(Ref<CampaignBaseData>& campaign) const {
    Ref<ChapterData> chapter;
    // The chapter is dereferenced only once its row is found. An unknown chapter and one without
    // an owning campaign both end as null and false.
    campaign = ChapterDataDB::TryGet(m_Chapter, chapter) ? CampaignCatalog::GetOwnerCampaign(*chapter) : nullptr;
    return static_cast<bool>(campaign);
}
