/*
 * Holds the behaviours that sit on effect objects and adjust them to their surroundings: scale to
 * a target, clearing at a room change, and draw order inside a menu. The room reset gathers its
 * parts once and clears them a little after the message; the sorters record authored orders in
 * Start and derive from those at each later enable.
 */
#include "fx/effects/fx_components.h"

#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/fx/trail_renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "run/chapter_director.h"
#include "ui/menus/game_menu.h"

QUOR_ENUM(FXScaleBehaviour::ScaleType, MinXYZ, MaxXYZ, XYZ, XZ);
QUOR_REGISTER(FXScaleBehaviour) {
    QUOR_FIELDS(m_Source, m_ScaleType);
}
QUOR_REGISTER(FXOnEnd) {
    QUOR_FIELDS(m_FXPrefab);
}
QUOR_REGISTER(FXRoomReset) {}
QUOR_REGISTER(FXSort) {}
QUOR_REGISTER(FXSortCanvas) {}

void FXScaleBehaviour::Scale(FXScaleSource source, Vector3 scale) {
    if (source != m_Source) return;
    // Keeps the request as it came, not the factor chosen below: FXInstance::OnStop hands it to
    // the follow-up effect, whose own scale types then choose. A request of (2, 3, 4) multiplies
    // by 2 under MinXYZ and by 4 under MaxXYZ.
    m_LastScale = scale;
    Vector3 factor = scale;
    switch (m_ScaleType) {
        case ScaleType::MinXYZ: factor = Vector3(std::min({scale.x, scale.y, scale.z})); break;
        case ScaleType::MaxXYZ: factor = Vector3(std::max({scale.x, scale.y, scale.z})); break;
        case ScaleType::XYZ: break;
        case ScaleType::XZ: factor = {scale.x, 0, scale.z}; break;
    }
    GetTransform()->SetLocalScale(GetTransform()->LocalScale() * factor);
}

void FXScaleBehaviour::TryScale(const Ref<engine::SceneObject>& root, FXScaleSource source, Vector3 scale) {
    if (!root) return;
    for (const Ref<FXScaleBehaviour>& behaviour : root->GetComponentsInChildren<FXScaleBehaviour>(true))
        behaviour->Scale(source, scale);
}

void FXRoomReset::OnEnable() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged, Bind(this, &FXRoomReset::OnRoomState), 0);
    const auto director = Director::Get<ChapterDirector>();
    // Catches up when the room reached Pre before this was enabled; relies on the order of the
    // RoomStates enumerators. It gathers only, without a clear.
    if (director && static_cast<int>(director->RoomState()) >= static_cast<int>(RoomStates::Pre)) Gather();
}

void FXRoomReset::OnDisable() {
    m_Subscriptions.Clear();
}

void FXRoomReset::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
}

void FXRoomReset::Gather() {
    // The lists are filled once, so parts added to the hierarchy later are not cleared.
    if (m_Initialize) return;
    m_Initialize = true;
    if (m_Unit) {
        m_Unit->GetTransform()->GetComponentsInChildren(true, m_Trails);
        m_Unit->GetTransform()->GetComponentsInChildren(true, m_Particles);
    } else {
        GetComponentsInChildren(false, m_Trails);
        GetComponentsInChildren(false, m_Particles);
    }
}

void FXRoomReset::OnRoomState(const BattleMessage::RoomStateChangedData& data) {
    if (data.State != RoomStates::Pre) return;
    Gather();
    // The first LateUpdate takes this from 1 to 0, the second to -1, and that one clears.
    m_Reset = 1;
}

void FXRoomReset::LateUpdate() {
    if (m_Reset < 0) return;
    if (--m_Reset >= 0) return;
    for (const Ref<engine::TrailRenderer>& trail : m_Trails) {
        if (trail) trail->Clear();
    }
    for (const Ref<engine::ParticleSystem>& particles : m_Particles) {
        if (particles) particles->Clear();
    }
}

void FXSortBaseShell::Start() {
    const Ref<GameMenu> menu = GetComponentInParent<GameMenu>(true);
    m_RootCanvas = menu ? menu->GetCanvas() : nullptr;
    if (!m_RootCanvas)
        m_RootCanvas =
            GetTransform()->Parent() ? GetTransform()->Parent()->GetComponentInParent<engine::Canvas>(true) : nullptr;
    if (!m_RootCanvas) {
        Core::DebugUtil::Error(GetType().Name(), ".Start() ", GetSceneObject()->Path(),
                               " could not find GameMenu in parent");
        return;
    }
    // Must precede Apply, which overwrites the orders read here.
    Gather();
    Apply(m_RootCanvas->SortOrder());
    m_Started = true;
}

void FXSortBaseShell::OnEnable() {
    // Picks up a canvas order that changed meanwhile. Working from the authored orders keeps
    // repeats from adding up: under base 10, an authored 3 gives 13 each time and 20 stays 20.
    if (m_Started && m_RootCanvas) Apply(m_RootCanvas->SortOrder());
}

int FXSort::GetSortOrder(engine::ParticleSystemRenderer& renderer) const {
    return renderer.SortingOrder;
}

void FXSort::SetSortOrder(engine::ParticleSystemRenderer& renderer, int order) const {
    renderer.SortingOrder = order;
}

int FXSortCanvas::GetSortOrder(engine::Canvas& canvas) const {
    return canvas.SortOrder();
}

void FXSortCanvas::SetSortOrder(engine::Canvas& canvas, int order) const {
    canvas.SetSortOrder(order);
}
