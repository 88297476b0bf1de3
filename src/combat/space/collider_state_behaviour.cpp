/*
 * Builds a unit's hit box, character controller and path capsule, and keeps them in step with its
 * size, pose and movement state. Initialize has to run first, as it finds or creates the hit box,
 * measures the model and adds the controller that the other methods work on. PostInitialize then
 * hangs the hit box on the unit, and LateUpdate levels it. SetState picks a row of layers and
 * switches from the mob table or the toon table, depending on the unit's data.
 */
#include "combat/space/collider_state_behaviour.h"

#include "combat/enemies/mob_data.h"
#include "combat/enemies/move_collision.h"
#include "combat/units/combat_unit.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"

namespace {

using States = ColliderStateBehaviour::MovementStates;

/// The layer and switch of a collider in one movement state.
struct Setting {
    int Layer;
    bool On;
};

void Apply(const Ref<engine::CapsuleCollider>& collider, Setting setting) {
    if (!collider) return;
    // The layer belongs to the whole scene object, not to the collider. For the controller's
    // capsule that object is the unit's own, so a state change moves the unit itself to the path
    // layer.
    collider->GetSceneObject()->SetLayer(setting.Layer);
    collider->SetEnabled(setting.On);
}

} // namespace

void ColliderStateBehaviour::Initialize(CombatUnit& unit) {
    m_Unit = &unit;
    Ref<engine::CapsuleCollider> model;
    GetColliders(unit, model, m_HitboxCollider);
    if (model) {
        m_Extents = GetModelExtents(*model);
        // The model's capsule serves as a measure here and is then switched off; the hit box and
        // the controller's capsule are the ones SetState turns on and off.
        model->SetEnabled(false);
    } else {
        Core::DebugUtil::DevException("ColliderStateBehaviour.Awake() Unit {0} does not have a collider", unit.Name());
    }
    if (!m_HitboxCollider) {
        // A unit that brings no hit box gets a capsule 5 high, centred at half that height so that
        // its lower end rests at the origin of its object. Its radius is the model's, so the
        // extents must have been read by now.
        const auto hitbox = engine::SceneObject::Create("HitBox");
        hitbox->GetTransform()->SetPositionAndRotation(unit.GetPosition(), unit.GetRotation());
        m_HitboxCollider = hitbox->AddComponent<engine::CapsuleCollider>();
        m_HitboxCollider->SetCenter(engine::Axis::Up * 2.5f);
        m_HitboxCollider->SetHeight(5);
        m_HitboxCollider->SetRadius(ModelRadius());
    }
    m_Hitbox = m_HitboxCollider->GetTransform();
    // The remembered lookups are dropped because the hit box may have just been replaced.
    m_HitboxSeen.Forget();
    m_HitboxColliderSeen.Forget();
    AddController(unit);
}

void ColliderStateBehaviour::AddController(CombatUnit& unit) {
    const Vector2 extents = GetControllerExtents(m_Extents);
    m_Controller = unit.GetSceneObject()->AddComponent<engine::CharacterController>();
    m_Controller->SetRadius(extents.x);
    m_Controller->SetHeight(extents.y);
    // Half the height normally, but never less than the radius, so a wide, low controller does not
    // sink into the ground: radius 3 and height 2 give a centre at 3, not 1.
    m_Controller->SetCenter(engine::Axis::Up * std::max(extents.y * 0.5f, extents.x));
    m_ControllerCollider = unit.GetSceneObject()->AddComponent<engine::CapsuleCollider>();
    // Read back from the controller rather than from the extents, so that the two shapes agree.
    m_ControllerCollider->SetHeight(m_Controller->Height());
    m_ControllerCollider->SetRadius(m_Controller->Radius());
    m_ControllerCollider->SetCenter(m_Controller->Center());
}

void ColliderStateBehaviour::PostInitialize() {
    const Ref<CombatUnit> unit = m_Unit.Lock();
    if (!unit || !m_HitboxCollider) return;
    const Ref<engine::Transform>& hitbox = m_HitboxCollider->GetTransform();
    hitbox->SetParent(unit->GetRootTransform() ? unit->GetRootTransform() : unit->GetTransform(), false);
    // The local pose is cleared after the parent is set, since it is relative to that parent; this
    // puts the hit box exactly on the root.
    hitbox->SetLocalPosition({});
    hitbox->SetLocalRotation({});
}

void ColliderStateBehaviour::LateUpdate() {
    engine::Transform* const seen = m_HitboxSeen.Of(m_Hitbox);
    if (!seen) return;
    engine::Transform& hitbox = *seen;
    // Nothing up its chain has moved since it stood upright: the common case of a unit that stands still.
    const uint64_t stamp = hitbox.PoseStamp();
    if (stamp == m_UprightAt || !m_HitboxColliderSeen.Of(m_HitboxCollider)) return;
    const Vector3 position = hitbox.Position();
    const Quaternion rotation = hitbox.Rotation();
    // Already on the ground and turned only about the upright: the common case, which a unit that walks and turns
    // keeps, so the frame costs no pose arithmetic for it.
    if (position.y == 0 && rotation.x == 0 && rotation.z == 0) {
        m_UprightAt = stamp;
        return;
    }
    // Keeps the place on the ground and the turn about the upright, and drops height and tilt. The
    // stamp is not recorded here but by a later call that finds the pose already upright.
    hitbox.SetPositionAndRotation({position.x, 0, position.z}, engine::Euler(0, engine::EulerAngles(rotation).y, 0));
}

void ColliderStateBehaviour::ScaleUnit(float scalar) {
    // The factor applies to the current size, not the original one: scaling by 1.5 twice gives
    // 2.25.
    m_Extents *= scalar;
    if (!m_HitboxCollider) return;
    m_HitboxCollider->SetRadius(m_HitboxCollider->Radius() * scalar);
    const Ref<engine::Transform>& hitbox = m_HitboxCollider->GetTransform();
    const Vector3 parentScale = hitbox->Parent() ? hitbox->Parent()->WorldScale() : Vector3(1);
    Vector3 inverse;
    // Cancels the parent's scale, so the radius set above is not enlarged a second time. Under a
    // parent scaled by 2 the local scale becomes 0.5; an axis scaled to 0 gets 0 instead of a
    // division by zero.
    for (int axis = 0; axis < 3; ++axis) inverse[axis] = parentScale[axis] == 0 ? 0 : 1 / parentScale[axis];
    hitbox->SetLocalScale(inverse);
}

void ColliderStateBehaviour::SetState(MovementStates state) {
    const Ref<CombatUnit> unit = m_Unit.Lock();
    if (!unit) return;
    Is<MobData>(unit->Data()) ? SetStateMob(state) : SetStateToon(state);
}

void ColliderStateBehaviour::SetStateMob(MovementStates state) {
    using namespace GameUtil;
    struct Row {
        Setting Hitbox;
        Setting Path;
        bool Controller;
    };
    Row row{};
    switch (state) {
        case States::Grounded: row = {{LAYER_INDEX_HITENEMY, true}, {LAYER_INDEX_PATHGROUND, true}, true}; break;
        case States::Flying:
        case States::Swimming: row = {{LAYER_INDEX_HITENEMY, true}, {LAYER_INDEX_PATHFLYING, true}, true}; break;
        // Out of reach of attacks while the hit box is off, yet still able to move, as the
        // controller stays on.
        case States::Burrowing:
        case States::Jumping:
        case States::Diving: row = {{LAYER_INDEX_HITENEMY, false}, {LAYER_INDEX_PATHFLYING, true}, true}; break;
        // Can be hit and keeps its path capsule, but does not move by its controller.
        case States::Static: row = {{LAYER_INDEX_HITENEMY, true}, {LAYER_INDEX_PATHGROUND, true}, false}; break;
        case States::Death: row = {{LAYER_INDEX_HITPLAYER, false}, {LAYER_INDEX_PATHGROUND, false}, false}; break;
        // Returns before anything is applied, so a state that mobs do not have leaves the previous
        // settings in place.
        default:
            return Core::DebugUtil::DevException(
                "ColliderStateBehaviour.SetStateMob() MovementState {0} is not valid for unit {1}", EnumName(state),
                m_Unit.Lock()->Name());
    }
    Apply(m_HitboxCollider, row.Hitbox);
    Apply(m_ControllerCollider, row.Path);
    if (m_Controller) m_Controller->SetEnabled(row.Controller);
}

void ColliderStateBehaviour::SetStateToon(MovementStates state) {
    using namespace GameUtil;
    struct Row {
        Setting Hitbox;
        Setting Path;
    };
    // A toon's row has no controller switch: these states leave the controller as it is.
    Row row{};
    switch (state) {
        case States::Grounded: row = {{LAYER_INDEX_HITPLAYER, true}, {LAYER_INDEX_PATHGROUND, true}}; break;
        case States::Transition: row = {{LAYER_INDEX_HITPLAYER, false}, {LAYER_INDEX_PATHGROUND, false}}; break;
        // Unlike in a transition, the path capsule stays on, so the toon cannot be hit but still
        // takes up its place.
        case States::InMenu: row = {{LAYER_INDEX_HITPLAYER, false}, {LAYER_INDEX_PATHGROUND, true}}; break;
        default:
            return Core::DebugUtil::DevException(
                "ColliderStateBehaviour.SetStateToon() MovementState {0} is not valid for unit {1}", EnumName(state),
                m_Unit.Lock()->Name());
    }
    Apply(m_HitboxCollider, row.Hitbox);
    Apply(m_ControllerCollider, row.Path);
}

Vector2 ColliderStateBehaviour::ControllerExtents() const {
    // Once there is a controller its own size counts, not m_Extents, which ScaleUnit changes
    // without resizing the controller.
    return m_Controller ? Vector2(m_Controller->Radius(), m_Controller->Height()) : GetControllerExtents(m_Extents);
}

void ColliderStateBehaviour::GetColliders(CombatUnit& unit, Ref<engine::CapsuleCollider>& model,
                                          Ref<engine::CapsuleCollider>& hitbox) {
    for (const Ref<engine::Collider>& collider : unit.GetComponentsInChildren<engine::Collider>(true)) {
        const auto capsule = Cast<engine::CapsuleCollider>(collider);
        if (!capsule) {
            collider->SetEnabled(false);
            Core::DebugUtil::Warning("ColliderStateBehaviour.Initialize() ", unit.Name(),
                                     " has collider which is not a capsule");
            continue;
        }
        const int layer = capsule->Layer();
        // The layer alone tells a hit box from the model's capsule, so a hit box must be on one of
        // these two layers before Initialize runs.
        if (layer == GameUtil::LAYER_INDEX_HITPLAYER || layer == GameUtil::LAYER_INDEX_HITENEMY) {
            hitbox = capsule;
        } else if (!model) {
            model = capsule;
        } else {
            capsule->SetEnabled(false);
            Core::DebugUtil::Warning("ColliderStateBehaviour.Initialize() ", unit.Name(),
                                     " should only have one collider");
        }
    }
}

Vector2 ColliderStateBehaviour::GetModelExtents(const engine::CapsuleCollider& capsule) {
    return {capsule.Radius(), capsule.Height()};
}

Vector2 ColliderStateBehaviour::GetControllerExtents(Vector2 modelExtents) {
    // The controller is slightly slimmer than the model, with a floor on both measures. A model of
    // radius 0.5 and height 1.5 gives 0.4 and 2; a radius of 0.25 would give 0.15 and is raised to
    // 0.2.
    return {std::max(modelExtents.x - CONTROLLER_RADIUS_OFFSET, CONTROLLER_MIN_RADIUS),
            std::max(modelExtents.y, CONTROLLER_MIN_HEIGHT)};
}

Vector2 ColliderStateBehaviour::GetControllerExtents(const engine::CapsuleCollider& capsule) {
    return GetControllerExtents(GetModelExtents(capsule));
}

float UnitRadiusExtensions::GetRadius(UnitRadius kind, CombatUnit& target) {
    return GetRadius(kind, *target.ColliderState());
}
