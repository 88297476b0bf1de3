#pragma once

#include <string>

#include "core/util/assets/serialized_type.h"
#include "run/battle_message.h"
#include "tutorial/engine/tutorial_conditions.h"
#include "ui/menus/menu_interfaces.h"

class PlayerUltimateBehaviour;

/// Holds in battle while the chapter's current room is in that state.
class RoomStateTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(RoomStateTutorialCondition);

public:
    bool Evaluate() override;

private:
    RoomStates m_WantedRoomState = RoomStates::Inactive;
};

/// Holds while the run is in that room of that chapter.
class BattleRoomCondition : public TutSuite::Condition {
    QUOR_TYPE(BattleRoomCondition);

public:
    bool Evaluate() override { return IsThereATutorialInThisRoom(m_ChapterID, m_RoomIndex); }
    static bool IsThereATutorialInThisRoom(const std::string& chapterID, int32_t roomIndex);

private:
    std::string m_ChapterID;
    int32_t m_RoomIndex = 0;
};

/// Holds while a menu of that type is open on that sub-menu.
class SubMenuOpenTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(SubMenuOpenTutorialCondition);

public:
    bool Evaluate() override;

private:
    SerializedType m_MenuType;
    SubMenuType m_SubMenuType = SubMenuType::None;
};

/// Holds once the player has come near that NPC.
class NearNPCTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(NearNPCTutorialCondition);

public:
    bool Evaluate() override;

private:
    std::string m_WantedNpcId;
};

/// Holds while the player's ultimate can be fired.
class FullUltimateBarTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(FullUltimateBarTutorialCondition);

public:
    bool Evaluate() override;

private:
    Ref<PlayerUltimateBehaviour> m_Ultimate;
};
