#pragma once

#include <string>
#include <vector>

#include "analytics/model/analytics_contexts.h"
#include "core/messaging/messaging.h"
#include "engine/base/containers.h"

class AppliedStats;
class BaseAbilityData;
class CampaignBaseData;
class EventState;
class OutfitInstance;
class ToonData;

/// The equipment that a run or a preview takes: gear by slot, the perks' abilities and, for a run, the active
/// consumables. Kept with the run, so that a resumed run has the gear that it started with.
class Loadout : public virtual Object {
    QUOR_TYPE(Loadout);

public:
    enum class Type { Battle = 0, Menu = 1 };
    using EquippedGear = OrderedMap<std::string, std::string>;

    static constexpr const char* DEFAULT_OUTFIT_ID = "Fit_Default";
    static constexpr const char* DEFAULT_WPN_ID = "Wpn_Pistol_Default";
    static constexpr const char* WeaponID = "Weapon";

    static Ref<Loadout> CreateForBattle() { return Create(nullptr, Type::Battle); }
    static Ref<Loadout> CreateForEquippedOutfit(Type type) { return Create(nullptr, type); }
    /// The account's worn gear and unlocked perks with `outfit`, or the account's worn outfit when none is given.
    static Ref<Loadout> Create(const Ref<OutfitInstance>& outfit, Type type);

    const EquippedGear& Gear() const { return m_Gear; }
    EquippedGear& Gear() { return m_Gear; }
    const std::vector<std::string>& PerkAbilities() const { return m_PerkAbilities; }
    const std::vector<std::string>& Consumables() const { return m_Consumables; }

    /// Gives the default weapon to a loadout whose weapon names no gear row.
    void EnsureWeaponEquipped();
    void EquipDefaultWeapon() { m_Gear[WeaponID] = DEFAULT_WPN_ID; }

    /// The outfit is not kept with a stored run: one read back wears the account's outfit of the moment.
    const Ref<OutfitInstance>& Outfit() const { return m_Outfit; }
    void EquipOutfit(const Ref<OutfitInstance>& outfit) { m_Outfit = outfit; }
    /// Gives the account the default outfit when it wears none, and the loadout the account's outfit when it has
    /// none. An account that cannot wear the default outfit (it is locked, or there is no account) leaves the loadout
    /// a locked instance of it, so that a run always has a hero.
    void EnsureOutfitEquipped();
    const Ref<OutfitInstance>& GetOutfitInstance();

    /// The hero row of the outfit; without one (tables without outfits), the first hero row.
    Ref<ToonData> GetToonData() const;
    /// The hero's starting stats: the outfit's final stats, then the worn gear's (source `Gear`), the talents' (each
    /// with its own source), the perks' abilities' (`Perk`) and the consumables' (`Consumable`). The caller disposes
    /// them.
    Ref<AppliedStats> CreateGarbageItemInstancesAndApplyStats();
    /// The abilities that the loadout grants, from throw-away pieces: those of the worn gear at each piece's level
    /// (gear order), then the outfit's, the talents', the ability row of each perk and the ability of each consumable
    /// that have one. A unit adds their upgrades; their stats come with the loadout's stats.
    std::vector<Ref<BaseAbilityData>> CreateGarbageInstancesAndGetAbilities();

private:
    Ref<OutfitInstance> m_Outfit;
    std::vector<std::string> m_PerkAbilities;
    std::vector<std::string> m_Consumables;
    EquippedGear m_Gear;
};

/// What a run is: its kind, chapter, loadout, how far it has got, and the seed that picks its rooms. It is kept with
/// the run's result, which is how a run outlasts the app.
class BattleContext : public virtual Object, public IMessageData {
    QUOR_TYPE(BattleContext);

public:
    enum class BattleType { Undefined = 0, Campaign = 1, Event = 2, Dungeon = 3 };
    using UUIDType = AnalyticsContextUUID::UUIDType;

    static constexpr const char* DEV_CHAPTER_ID = "Sandbox";

    /// For reading one back.
    BattleContext() = default;
    /// What every factory shares. The loadout must not be empty.
    BattleContext(const Ref<::Loadout>& loadout, std::string chapterID, std::string chapterNumber,
                  AnalyticsContextUUID uuids, BattleType type, int32_t completedRoomIndex);

    static Ref<BattleContext> CreateCampaign(const Ref<Loadout>& loadout, std::string chapterID,
                                             std::string chapterNumber, std::string_view consumablesMenuUUID);
    static Ref<BattleContext> CreateDungeon(const Ref<Loadout>& loadout, std::string floorChapterID,
                                            std::string parentChapterID, std::string_view consumablesMenuUUID);
    static Ref<BattleContext> CreateEvent(const Ref<Loadout>& loadout, std::string chapterID, std::string eventID,
                                          std::string_view consumablesMenuUUID, std::string_view eventIntroMenuUUID);
    static Ref<BattleContext> CreateSandBox(const Ref<Loadout>& loadout, std::string chapterID);
    static Ref<BattleContext> CreateDevCampaign(const Ref<Loadout>& loadout, std::string chapterID, int32_t index);
    static Ref<BattleContext> CreateDevEvent(const Ref<Loadout>& loadout, std::string chapterID,
                                             std::string chapterNumber, std::string eventID, int32_t index);

    const Ref<::Loadout>& GetLoadout() const { return m_Loadout; }
    void _CheatLoadout(const Ref<::Loadout>& loadout);
    const std::string& Chapter() const { return m_Chapter; }
    const std::string& ChapterNumber() const { return m_ChapterNumber; }
    int32_t CompletedRoomIndex() const { return m_CompletedRoomIndex; }
    void SetCompletedRoomIndex(int32_t index) { m_CompletedRoomIndex = index; }
    const std::string& CompletedRoomID() const { return m_CompletedRoomID; }
    void SetCompletedRoomID(std::string id) { m_CompletedRoomID = std::move(id); }
    int32_t CurrentRoomIndex() const { return m_CurrentRoomIndex; }
    void SetCurrentRoomIndex(int32_t index) { m_CurrentRoomIndex = index; }
    const std::string& CurrentRoomID() const { return m_CurrentRoomID; }
    void SetCurrentRoomID(std::string id) { m_CurrentRoomID = std::move(id); }
    float CurrentRoomStartTime() const { return m_CurrentRoomStartTime; }
    void SetCurrentRoomStartTime(float seconds) { m_CurrentRoomStartTime = seconds; }
    int32_t ChapterDirectorSeed() const { return m_ChapterDirectorSeed; }
    const std::string& DungeonParentChapterID() const { return m_DungeonParentChapterID; }
    void SetDungeonParentChapterID(std::string id) { m_DungeonParentChapterID = std::move(id); }
    BattleType GetBattleType() const { return m_BattleType; }
    const std::string& GetEventID() const { return m_EventID; }

    bool IsBattleTypeResumeable() const;
    std::string GetAnalyticsContextUUID(UUIDType type) const { return m_AnalyticsContextUUID.Get(type); }
    /// The campaign or dungeon whose chapter this is.
    bool TryGetCampaignData(Ref<CampaignBaseData>& campaign) const;
    /// The run's live event, when it has one and the account holds it.
    bool TryGetEventState(Ref<EventState>& state) const;
    /// An event run takes the controllers of its event's state as it is made (`CreateEvent`); they are not kept with
    /// the run. Tests give a run the controllers of a state of their own here.
    void AddEventComponentController(const Ref<Object>& controller) {
        m_EventComponentControllers.push_back(controller);
    }
    /// True, with the controller, when the run belongs to a live event whose state has a controller of type `T`: one
    /// of those the run took, or else one of the event's state as the account holds it now.
    template <class T>
    bool TryGetEventComponentController(Ref<T>& controller) const {
        for (const Ref<Object>& each : m_EventComponentControllers) {
            if (IsLiveController(each) && (controller = Cast<T>(each))) return true;
        }
        for (const Ref<Object>& each : EventStateControllers()) {
            if ((controller = Cast<T>(each))) return true;
        }
        controller = nullptr;
        return false;
    }

    /// The run's ID for analytics; not kept.
    std::string AnalyticsUUID = "na";

private:
    /// The valid controllers of the event's state, in its order; none without the event.
    std::vector<Ref<Object>> EventStateControllers() const;
    /// False for a controller whose event has ended since the run took it.
    static bool IsLiveController(const Ref<Object>& controller);

    Ref<::Loadout> m_Loadout;
    std::string m_Chapter = DEV_CHAPTER_ID;
    std::string m_ChapterNumber;
    int32_t m_CompletedRoomIndex = -1;
    std::string m_CompletedRoomID;
    int32_t m_CurrentRoomIndex = -1;
    std::string m_CurrentRoomID;
    float m_CurrentRoomStartTime = 0;
    int32_t m_ChapterDirectorSeed = 0;
    std::string m_DungeonParentChapterID;
    BattleType m_BattleType = BattleType::Undefined;
    std::string m_EventID;
    AnalyticsContextUUID m_AnalyticsContextUUID;
    std::vector<Ref<Object>> m_EventComponentControllers;
};
