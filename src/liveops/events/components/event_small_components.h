/*
 * Declares rows, tables and controllers for six small live-event components on one shared pattern:
 * a row holds IDs from the data, its DB adds the tables those IDs need for validation, and a
 * controller ties the row to a running event. Two of the rows also report key IDs through
 * AddKeyDependencies. The loot bonus, mob replacement and required keys controllers add no code of
 * their own. The other three react: to a call to action followed by Play, to a battle message, or
 * to a request for a look.
 */
#pragma once

#include <string>
#include <vector>

#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/event_definition_data.h"

class ChapterUnitPromotionData;
class UnitPromotionStartedEventArg;

/// A controller that plays a chapter of its event.
class IEventChapterController : public virtual Object {
public:
    virtual Ref<EventComponentChapterData> ChapterComponentData() const = 0;
    virtual void Play(const std::string& consumablesMenuContextUUID) = 0;
};

/// Starts the battle of an event's chapter row with the menus' analytics contexts, then forgets the intro's.
void StartEventChapterBattle(const EventComponentChapterData& row, const std::string& eventID,
                             const std::string& consumablesMenuContextUUID, std::string& eventIntroMenuContextUUID);

/// Plays the event's chapter, for which the player spends its attempts key.
class EventComponentChapterPlayData : public EventComponentChapterData, public virtual IDataValidate {
    QUOR_TYPE(EventComponentChapterPlayData);

public:
    const std::string& AttemptsKey() const { return m_AttemptsKey; }
    // Appends whatever the row holds, so an empty key is passed on as well; OnDataValidate is
    // where an empty one is rejected.
    void AddKeyDependencies(std::vector<std::string>& keyIDs) const override { keyIDs.push_back(m_AttemptsKey); }
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;
    std::string OnDataValidate() override;

private:
    // Must be an ID that KeyCatalog contains.
    std::string m_AttemptsKey;
};

class EventComponentChapterPlayDB
    : public EventComponentDBBase<EventComponentChapterPlayDB, EventComponentChapterPlayData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

// Typed on the base chapter row, not on EventComponentChapterPlayData. Play needs only the chapter
// ID, and the attempts key is not reachable from Data() without a cast.
class EventComponentChapterPlayController
    : public EventComponentController<EventComponentChapterPlayController, EventComponentChapterData,
                                      EventComponentEmptyServerState>,
      public IEventChapterController {
public:
    // Call this before Play when the battle should carry the intro menu's context. The ID is kept
    // until a battle starts, and a second call before that replaces it.
    void HandleCallToAction(const std::string& eventIntroMenuContextUUID) override {
        m_EventIntroMenuContextUUID = eventIntroMenuContextUUID;
    }
    // Gives the same row that Play tests for null, so a caller has to expect null here too.
    Ref<EventComponentChapterData> ChapterComponentData() const override { return Data(); }
    void Play(const std::string& consumablesMenuContextUUID) override;

private:
    // Empty until HandleCallToAction sets it, and empty again after Play has started a battle.
    std::string m_EventIntroMenuContextUUID;
};

/// Extra loot from killed mobs while the event is in Main; the loot modifier reads the group.
class EventComponentLootBonusData : public EventComponentData {
    QUOR_TYPE(EventComponentLootBonusData);

public:
    const std::string& MobLootBonusGroupID() const { return m_MobLootBonusGroupID; }
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    // Points into MobLootBonusDB, which the component's DB names as a validation dependency.
    std::string m_MobLootBonusGroupID;
};

class EventComponentLootBonusDB : public EventComponentDBBase<EventComponentLootBonusDB, EventComponentLootBonusData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

// Adds nothing to its base; what it offers is the row and, through it, the group ID.
class EventComponentLootBonusController
    : public EventComponentController<EventComponentLootBonusController, EventComponentLootBonusData,
                                      EventComponentEmptyServerState> {};

/// Promotes mob packs in some chapters with the row's promotion data.
class EventComponentMobPromotionData : public EventComponentData {
    QUOR_TYPE(EventComponentMobPromotionData);

public:
    // Looked up by ID on each call, so the row keeps no reference to the promotion data.
    Ref<ChapterUnitPromotionData> PromotionData() const;
    /// The chapter of each entry of the set, in order.
    std::vector<Ref<ChapterData>> Chapters() const;
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    std::string m_ChapterUnitPromotionDataID;
    // Names a collection in ChapterSetDB, not a single row, so one ID can cover several chapters.
    std::string m_ChapterSetDataSetID;
};

class EventComponentMobPromotionDB
    : public EventComponentDBBase<EventComponentMobPromotionDB, EventComponentMobPromotionData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// Offers its promotion data to the battles of its chapters, from the moment its event is seen in Main.
class EventComponentMobPromotionController
    : public EventComponentController<EventComponentMobPromotionController, EventComponentMobPromotionData,
                                      EventComponentEmptyServerState> {
protected:
    // This hook and the next both lead to TryInitialize, because the event may reach Main before
    // or after initialization.
    void OnInitialize(const Ref<EventComponentEmptyServerState>& state) override;
    void OnUpdateFromServer(const Ref<EventComponentEmptyServerState>& state) override;
    void OnDestroy() override;

private:
    // Does nothing until the event is in Main, and nothing more once registered, so it can be
    // called on every update.
    void TryInitialize();
    void OnPromotionStarted(const Ref<UnitPromotionStartedEventArg>& promotion);

    // True from the registration of OnPromotionStarted onwards. It prevents a second registration
    // and tells OnDestroy whether there is a handler to remove.
    bool m_Initialized = false;
};

/// Replaces mobs by the group's rules while the event is in Main; the unit loader reads the group.
class EventComponentMobReplaceData : public EventComponentData {
    QUOR_TYPE(EventComponentMobReplaceData);

public:
    const std::string& MobReplacementGroupID() const { return m_MobReplacementGroupID; }
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    // Points into MobReplacementDB, the table that the component's DB adds for validation.
    std::string m_MobReplacementGroupID;
};

class EventComponentMobReplaceDB
    : public EventComponentDBBase<EventComponentMobReplaceDB, EventComponentMobReplaceData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

class EventComponentMobReplacementController
    : public EventComponentController<EventComponentMobReplacementController, EventComponentMobReplaceData,
                                      EventComponentEmptyServerState> {};

/// Event keys the server must know the event needs.
class EventComponentRequiredKeysData : public EventComponentData, public virtual IDataValidate {
    QUOR_TYPE(EventComponentRequiredKeysData);

public:
    const std::vector<std::string>& RequiredKeyIDs() const { return m_RequiredKeyIDs; }
    // Adds the whole list after what the caller's list already holds; duplicates are not filtered
    // out.
    void AddKeyDependencies(std::vector<std::string>& keyIDs) const override;
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;
    std::string OnDataValidate() override;
    // The three import methods do the same thing, so the list follows the order of the calls. An
    // empty text passed in is stored too, and OnDataValidate then rejects the row.
    void ImportEventKey01(const std::string& key) { m_RequiredKeyIDs.push_back(key); }
    void ImportEventKey02(const std::string& key) { m_RequiredKeyIDs.push_back(key); }
    void ImportEventKey03(const std::string& key) { m_RequiredKeyIDs.push_back(key); }

private:
    // Holds IDs from EventKeyCatalog, not from the KeyCatalog that attempts keys are checked
    // against.
    std::vector<std::string> m_RequiredKeyIDs;
};

class EventComponentRequiredKeysDB
    : public EventComponentDBBase<EventComponentRequiredKeysDB, EventComponentRequiredKeysData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

class EventComponentRequiredKeysController
    : public EventComponentController<EventComponentRequiredKeysController, EventComponentRequiredKeysData,
                                      EventComponentEmptyServerState> {};

/// The event's second and third looks.
class EventComponentSecondaryVisData : public EventComponentData {
    QUOR_TYPE(EventComponentSecondaryVisData);

public:
    Ref<EventVisData> SecondaryVisData() const;
    Ref<EventVisData> TertiaryVisData() const;
    /// None for `Primary`.
    Ref<EventVisData> GetVisData(EventVisType visType) const;
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    // This ID and the next both point into EventVisDB; which look a row of that table serves as
    // depends only on the field that names it.
    std::string m_SecondaryVisDataID;
    std::string m_TertiaryVisDataID;
};

class EventComponentSecondaryVisDB
    : public EventComponentDBBase<EventComponentSecondaryVisDB, EventComponentSecondaryVisData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

class EventComponentSecondaryVisController
    : public EventComponentController<EventComponentSecondaryVisController, EventComponentSecondaryVisData,
                                      EventComponentEmptyServerState> {
public:
    // Reports a look that the row cannot supply and then falls back to the primary one. A null
    // result therefore means that the event is gone or has no primary look.
    Ref<EventVisData> GetEventVisData(EventVisType visType) const;
};
