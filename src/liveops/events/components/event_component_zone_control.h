#pragma once

#include <cstdint>
#include <string>

#include "core/messaging/message_subscriptions.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/components/event_small_components.h"
#include "run/battle_message.h"

class BattleContext;
class ItemData;
class SOTrapModel;

/// A mark of the controllers that change how the event's battles play.
class IEventGameplayController : public virtual Object {};

/// Makes the event a battle chapter of zones: the points its zones give, a starting grant of them, a wave bonus on
/// them and the mob modifiers of its battles.
class EventComponentZoneControlData : public EventComponentChapterData {
    QUOR_TYPE(EventComponentZoneControlData);

public:
    const std::string& EventPointsID() const { return m_EventPointsID; }
    /// The points row, none when the key catalogue lacks it.
    Ref<ItemData> EventPoints() const;
    const Ref<SOTrapModel>& Model() const { return m_Model; }
    const std::string& ZoneWaveBonusMultiplierGroupID() const { return m_ZoneWaveBonusMultiplierGroupID; }
    const std::string& EventMobModifiersGroupID() const { return m_EventMobModifiersGroupID; }
    int32_t DefaultStartingPoints() const { return m_DefaultStartingPoints; }
    void AddKeyDependencies(std::vector<std::string>& keyIDs) const override { keyIDs.push_back(m_EventPointsID); }
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    std::string m_EventPointsID;
    Ref<SOTrapModel> m_Model;
    std::string m_ZoneWaveBonusMultiplierGroupID;
    std::string m_EventMobModifiersGroupID;
    int32_t m_DefaultStartingPoints = 1;
};

class EventComponentZoneControlDB
    : public EventComponentDBBase<EventComponentZoneControlDB, EventComponentZoneControlData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    /// Whether a zone-control row plays that chapter.
    static bool IsChapterEvent(const std::string& chapterID);
};

/// The zone-control component of a live event: it plays the event's chapter, and its battles read its points and
/// wave bonus.
class EventComponentZoneControlController
    : public EventComponentController<EventComponentZoneControlController, EventComponentZoneControlData,
                                      EventComponentEmptyServerState>,
      public IEventChapterController,
      public IEventGameplayController {
public:
    std::string AnalyticsCallToAction() const override { return "go_to_zone_event"; }
    void HandleCallToAction(const std::string& eventIntroMenuContextUUID) override {
        m_EventIntroMenuContextUUID = eventIntroMenuContextUUID;
    }
    Ref<EventComponentChapterData> ChapterComponentData() const override { return Data(); }
    void Play(const std::string& consumablesMenuContextUUID) override;

    Ref<ItemData> EventPoints() const;
    std::string ZoneWaveBonusMultiplierGroupID() const;
    /// The wave bonus of the row's group for the wave controller's current wave (wave 0 without one); 1 for an
    /// unknown group, after its error.
    float CurrentWaveMultiplier() const;
    /// `multiplier` × `points` as a 32-bit float, truncated toward zero.
    static int32_t MultiplyPoints(float multiplier, int64_t points);

protected:
    void OnInitialize(const Ref<EventComponentEmptyServerState>& state) override;
    void OnDestroy() override;

private:
    /// Grants the row's starting points to a battle of this event as it starts.
    void OnBattleStart(const BattleContext& context);
    /// Multiplies every points reward of a battle of this event by the current wave's bonus.
    void OnPostProcessBattleRewards(BattleMessage::PostProcessBattleRewardData& data);

    std::string m_EventIntroMenuContextUUID;
    MessageSubscriptions m_Subscriptions;
};
