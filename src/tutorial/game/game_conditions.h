#pragma once

#include "core/states/game_state.h"
#include "core/util/assets/serialized_type.h"
#include "meta/gear/gear_data.h"
#include "tutorial/engine/tutorial_conditions.h"

/// Holds in a game state that has every flag of `m_State`; `None` always holds.
class GameStateTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(GameStateTutorialCondition);

public:
    bool Evaluate() override;

private:
    GameState m_State = GameState::None;
};

/// Holds while a menu of that type is open or opening.
class MenuOpenTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(MenuOpenTutorialCondition);

public:
    bool Evaluate() override;

private:
    SerializedType m_MenuType;
};

/// Holds once the account has finished that chapter.
class ChapterCompleteTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(ChapterCompleteTutorialCondition);

public:
    bool Evaluate() override;

private:
    std::string m_ChapterID;
};

/// Holds while some dungeon is open to the player.
class DungeonAvailableTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(DungeonAvailableTutorialCondition);

public:
    bool Evaluate() override;
};

/// Holds while no menu waits in the queue and no network overlay or confirmation is up.
class MenuQueueEmptyTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(MenuQueueEmptyTutorialCondition);

public:
    bool Evaluate() override;
};

enum class ComparisonOperator { Equal = 0, Greater = 1, GreaterOrEqual = 2, Less = 3, LessOrEqual = 4 };

/// Compares the account's count of an item with a number; an item it lacks counts 0.
class InventoryHasKeyTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(InventoryHasKeyTutorialCondition);

public:
    bool Evaluate() override;

private:
    std::string m_Key = "Account_Level";
    int32_t m_Quantity = 1;
    ComparisonOperator m_Operator = ComparisonOperator::Equal;
};

/// Holds once the account owns some gear of that slot.
class ContainsGearSlotTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(ContainsGearSlotTutorialCondition);

public:
    bool Evaluate() override;

private:
    GearSlot m_GearSlot = GearSlot::None;
};

class FeatureUnlockedTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(FeatureUnlockedTutorialCondition);

public:
    bool Evaluate() override;

private:
    std::string m_Feature;
};

/// Holds once the dash challenges have come from the server.
class HasDashInfoTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(HasDashInfoTutorialCondition);

public:
    bool Evaluate() override;
};

/// Holds while an event of the main kind runs with more than the required time left.
class EventIsActiveTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(EventIsActiveTutorialCondition);

public:
    bool Evaluate() override;

private:
    int32_t m_RequiredSecondsRemainingInEvent = 600;
};
