/*
 * Answers whether a tutorial step's condition holds, from the battle's state at the time of the
 * call: the current room, an open sub-menu, a reached NPC or the player's ultimate. A missing
 * chapter director, menu or player component counts as not met, so callers need not check for them
 * first.
 */
#include "tutorial/battle/battle_conditions.h"

#include "app/states/game_state_manager.h"
#include "combat/abilities/player_ultimate_behaviour.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/npc/npc_manager.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(RoomStateTutorialCondition) {
    QUOR_FIELDS(m_WantedRoomState);
}
QUOR_REGISTER(BattleRoomCondition) {
    QUOR_FIELDS(m_ChapterID, m_RoomIndex);
}
QUOR_REGISTER(SubMenuOpenTutorialCondition) {
    QUOR_FIELDS(m_MenuType, m_SubMenuType);
}
QUOR_REGISTER(NearNPCTutorialCondition) {
    QUOR_FIELDS(m_WantedNpcId);
}
QUOR_REGISTER(FullUltimateBarTutorialCondition) {}

bool RoomStateTutorialCondition::Evaluate() {
    if (!GameStateManager::IsGameState(GameState::Battle)) return false;
    // Get can come back null here, so the director is tested before its room state is read.
    const auto director = Director::Get<ChapterDirector>();
    return director && director->RoomState() == m_WantedRoomState;
}

bool BattleRoomCondition::IsThereATutorialInThisRoom(const std::string& chapterID, int32_t roomIndex) {
    const auto director = Director::Get<ChapterDirector>();
    const Ref<ChapterData> chapter = director ? director->GetChapterData() : nullptr;
    // A chapter can only have come from a director, which is why the director isn't tested again.
    return chapter && chapter->ID() == chapterID && director->CurrentRoomIndex() == roomIndex;
}

bool SubMenuOpenTutorialCondition::Evaluate() {
    const engine::Type* type = m_MenuType.Value();
    // None counts as a mistake in the step's data, not as a wait for a menu with no sub-menu open,
    // so it is logged and the condition doesn't hold.
    if (m_SubMenuType == SubMenuType::None) {
        Core::DebugUtil::Error(Format("[BattleCompleteSubMenuCondition] {0} the SubMenu condition is not set {1}",
                                      type ? type->Name() : std::string(), m_SubMenuType));
        return false;
    }
    Ref<GameMenu> menu;
    // The type must be tested first, because the calls after it dereference it.
    if (!type || !MenuManager::Exists() || !MenuManager::Instance()->IsMenuOpen(*type) ||
        !MenuManager::Instance()->TryGetMenu(*type, menu))
        return false;
    const Ref<ISubMenu> subMenus = Cast<ISubMenu>(menu);
    return subMenus && subMenus->CurrentSubMenu() == m_SubMenuType;
}

bool NearNPCTutorialCondition::Evaluate() {
    return !m_WantedNpcId.empty() && Director::GetOrCreate<NpcManager>()->IsNpcReachedByPlayer(m_WantedNpcId);
}

bool FullUltimateBarTutorialCondition::Evaluate() {
    // The component is searched for on each call until it is found, then kept for later calls.
    if (!m_Ultimate && !GameUtil::TryGetMainPlayerComponent(m_Ultimate)) return false;
    return m_Ultimate->IsUltimateAvailable();
}
