#pragma once

#include <string>
#include <vector>

#include "items/generators/item_generation_query.h"
#include "items/generators/item_generator_data.h"
#include "items/generators/online_item_generator.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/event_commands.h"

class KeyData;
struct ItemGenerationEventArg;

/// Hands out an event item over the event's Main phase, such as the energy its battles cost.
class EventComponentItemGeneratorData : public EventComponentData, public virtual IItemGenerationData {
    QUOR_TYPE(EventComponentItemGeneratorData);

public:
    int64_t PeriodSecs() const { return m_PeriodSecs; }
    int64_t Duration() const override { return m_PeriodSecs; }
    const std::string& ItemID() const override { return m_ItemID; }
    Ref<KeyData> Item() const;
    int32_t InitialQuantity() const { return m_InitialQuantity; }
    int32_t Quantity() const override { return m_Quantity; }
    int32_t Max() const override { return m_Max; }
    const std::string& ID() const override { return m_ID; }
    void AddKeyDependencies(std::vector<std::string>& keyIDs) const override { keyIDs.push_back(m_ItemID); }
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    int32_t m_PeriodSecs = 1;
    std::string m_ItemID;
    int32_t m_InitialQuantity = 0;
    int32_t m_Quantity = 1;
    int32_t m_Max = 1;
};

class EventComponentItemGeneratorDB
    : public EventComponentDBBase<EventComponentItemGeneratorDB, EventComponentItemGeneratorData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The generator's server state: when the next items come, and what the server granted at the start.
struct EventComponentItemGeneratorState : public IEventComponentServerState {
    int64_t next_collect_ts = 0;
    Inventory added;
};

/// Asks the server for its event's item whenever the next collection comes, from the event's Main phase on.
class EventComponentItemGeneratorController
    : public EventComponentController<EventComponentItemGeneratorController, EventComponentItemGeneratorData,
                                      EventComponentItemGeneratorState> {
public:
    using Generator = OnlineItemGenerator<QuorRPC::Command::GenerateEventItemsRequest, GenerateItemsResponse>;

    /// None until the event is seen in Main.
    const Ref<Generator>& Core() const { return m_Core; }
    int64_t SecondsToNextCollect() const { return m_Core ? m_Core->GetRemainingTime() : 0; }
    void OnUpdate() override;

protected:
    void OnInitialize(const Ref<EventComponentItemGeneratorState>& state) override;
    void OnUpdateFromServer(const Ref<EventComponentItemGeneratorState>& state) override;
    void OnDestroy() override;

private:
    void TakeState(const EventComponentItemGeneratorState& state);
    void BindGenerator(const EventComponentItemGeneratorState& state);
    void GrantInitialItems(const EventComponentItemGeneratorState& state);
    Ref<QuorRPC::Command::GenerateEventItemsRequest> CreateRequest();
    void OnGenerated(const ItemGenerationEventArg& batch);

    Ref<Generator> m_Core;
};

/// Answers for the item generators of the account's events that hand out one item; active while one of their events
/// is in Main.
class EventItemGenerationQuery : public IItemGenerationQuery {
public:
    /// Throws for an empty list.
    explicit EventItemGenerationQuery(std::vector<Ref<EventComponentItemGeneratorController>> controllers);

    bool IsActive() const override;
    /// -1 while none is active; else the least maximum of the active ones.
    int32_t Max() const override;
    bool TryGetRemainingTime(int64_t& seconds) const override;

private:
    /// In Main and not destroyed. The hub's readout asks every second: the answers make no lists.
    static bool IsActiveController(const EventComponentItemGeneratorController& controller);

    std::vector<Ref<EventComponentItemGeneratorController>> m_Controllers;
};
