/*
 * Moves the unit each late update by the stick's vector, scaled by speed and frame time, while
 * SetMoving has switched this on. The stick is looked up in the open battle HUD when the unit is
 * initialised, and again each late update until one is found.
 */
#include "combat/player/player_move_behaviour.h"

#include "combat/player/movement_stick.h"
#include "combat/units/combat_unit.h"
#include "core/debug/debug_draw.h"
#include "core/options/quor_debug_options.h"
#include "engine/physics/character_controller.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "run/ui/battle_hud_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(PlayerMoveBehaviour) {
    QUOR_FIELDS(m_Rotate);
}

Event<bool>& PlayerMoveBehaviour::OnPlayerMoved() {
    // Made on first use and never deleted, so it is still valid while other static objects are
    // destroyed.
    static auto* moved = new Event<bool>();
    return *moved;
}

Ref<MovementStick> PlayerMoveBehaviour::FindStick() {
    Ref<BattleHUDMenu> hud;
    return MenuManager::Exists() && MenuManager::Instance()->TryGetOpenMenu(hud) ? hud->VStick() : nullptr;
}

void PlayerMoveBehaviour::OnInitializeUnit(CombatUnit& unit) {
    MoveBehaviour::OnInitializeUnit(unit);
    m_VStick = FindStick();
}

void PlayerMoveBehaviour::SetMoving(bool moving) {
    m_StickMoving = moving;
    OnPlayerMoved()(moving);
}

void PlayerMoveBehaviour::LateUpdate() {
    // A hero spawned before the HUD opened would otherwise never move.
    if (!m_VStick) m_VStick = FindStick();
    if (m_StickMoving && m_VStick && m_Unit) {
        const Vector2 stick = m_VStick->MovementVector();
        // Up on the screen becomes +z in the world, and right becomes +x.
        const Vector3 v{stick.x, 0, stick.y};
        const float step = engine::Time::DeltaTime() * GetScaledSpeed();
        if (const Ref<engine::CharacterController>& controller = Controller()) controller->Move(v * step);
        // A resting stick has no direction to look along, so the unit keeps its last facing.
        if (m_Rotate && engine::Dot(v, v) >= 1e-4f) m_Unit->GetTransform()->SetRotation(engine::LookRotation(v));
        Core::DebugUtil::DrawRay(QuorDebugOptions::DrawPlayerMovement, m_Unit->GetCenter(), v * step, Color::White);
    }
    MoveBehaviour::LateUpdate();
}
