/*
 * Joins the parts of one combat unit: it finds the components on its object, introduces itself to
 * them, and passes hits, moves, materials, scaling and destruction on to them. `Register` has to
 * come before other use, as it fills the members that the rest reads; only the processor and
 * collider state exist from construction. A hit enters at `ApplyHit`, is judged by the hit
 * reaction, and goes on to messages, visuals and then either death or animation. A table shared by
 * all units links colliders to their unit; `Register` fills it, `OfCollider` reads it and
 * `OnDestroy` clears it.
 */
#include "combat/units/combat_unit.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "combat/act/anim_tree_behaviour.h"
#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/move_behaviour.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/processes/base_process.h"
#include "combat/processes/processor.h"
#include "combat/projectiles/projectile_hooks.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/space/unit_places.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/death_behaviour.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/hit_hooks.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/locators/locators.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "combat/units/shared_behaviour.h"
#include "combat/units/unit_move.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/pools/collection_pool.h"
#include "core/util/scene/component_util.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/animation/shader_animation_behaviour.h"
#include "run/battle_message.h"

using Core::DebugUtil::Error;
using Core::DebugUtil::Warning;

QUOR_REGISTER(CombatUnit) {
    QUOR_FIELDS(m_UnitCenterLocator, m_UnitShadowLocator, m_Processes);
}

namespace {

/// A collider of a unit with the unit that a walk up from it found when it was linked, and how many parents up. The
/// unit's transform and scene object ride along, so that a look-up tells the link sound without reading the unit.
struct ColliderLink {
    Ref<engine::Collider> Collider;
    Ref<CombatUnit> Unit;
    // Compared by address in `OfCollider`, which therefore need not go through the unit.
    const engine::Transform* UnitTransform = nullptr;
    const engine::SceneObject* UnitObject = nullptr;
    // 0 when the collider sits on the unit's own transform, 1 when it is on a direct child.
    int Steps = 0;
};

/// By collider; a unit's links go when it is destroyed.
std::unordered_map<const engine::Collider*, ColliderLink>& ColliderLinks() {
    // Allocated and never freed, so the table outlives other statics and a unit destroyed while
    // the program exits can still remove its links.
    static auto& links = *new std::unordered_map<const engine::Collider*, ColliderLink>();
    return links;
}

/// The number of parents between the collider's transform and the unit's, or -1 when the unit is not above it.
int StepsUp(const engine::Collider& collider, const CombatUnit& unit) {
    // Counts from the collider's own transform: on a grandchild of the unit the third node
    // matches, and the result is 2.
    int steps = 0;
    for (const engine::Transform* node = collider.GetTransform().Get(); node; node = node->Parent().Get(), ++steps) {
        if (node == unit.GetTransform().Get()) return steps;
    }
    return -1;
}

} // namespace

CombatUnit::CombatUnit() : m_Processor(New<::Processor>()), m_ColliderState(New<ColliderStateBehaviour>()) {
    // A plain pointer to the same object, used by `LateUpdate`. Whoever replaces `m_ColliderState`
    // must set this as well.
    m_ColliderStateKept = m_ColliderState.Get();
}
CombatUnit::~CombatUnit() = default;

// The steps build on each other: the motion root and the collider state come before
// `ResolveCenter`, which parents the centre to the one and takes its height from the other.
// Components are found before the hooks run, so a hook can already ask the unit for its health,
// targeting or movement.
void CombatUnit::Register(int id, const Ref<UnitData>& data, const Ref<AppliedStats>& stats, Team team, int squad) {
    Initialize(id, data, stats, team);
    // Written directly, since `SetSquad` refuses a unit that already has a squad.
    m_Squad = squad;
    m_MotionRoot = GameUtil::GetMotionRoot(GetTransform());
    FindComponents();
    m_StateBehaviour = New<MovementStateBehaviour>();
    m_ColliderState->Initialize(*this);
    RaiseWorldUIEdition();
    m_StateBehaviour->OnInitializeUnit(*this);
    ResolveCenter();
    m_Processor->Initialize(*this, m_Processes);
    InitializeComponents();
    // Needs the colliders that the collider state holds, and so follows its set-up.
    LinkColliders();
    KeepHitAndShotLists();
    UnitPlaces::MarkChanged(*this);
}

void CombatUnit::KeepHitAndShotLists() {
    // The kinds of shared component that each hit and shot asks for, found once now rather than at the unit's first
    // blow, shot or wound, which a long fight may bring in a frame that should make nothing.
    SharedComponentsOf<IHitModifier>();
    SharedComponentsOf<IHitReciever>();
    SharedComponentsOf<IProjectileTriggerSource>();
    SharedComponentsOf<IProjectileSpawned>();
}

void CombatUnit::LinkColliders() {
    // Clears first because the loop below skips a collider whose walk no longer leads here; its
    // old link would otherwise stay.
    UnlinkColliders();
    for (const Ref<engine::CapsuleCollider>& collider :
         {m_ColliderState->HitboxCollider(), m_ColliderState->ControllerCollider()}) {
        if (!collider) continue;
        // Linked only where the walk finds this unit, so that a link never answers otherwise than the walk.
        const int steps = StepsUp(*collider, *this);
        if (steps < 0 || KeptComponentInParent<CombatUnit>(*collider->GetSceneObject()).Get() != this) continue;
        ColliderLinks().insert_or_assign(
            collider.Get(), ColliderLink{collider, this, GetTransform().Get(), GetSceneObject().Get(), steps});
    }
}

void CombatUnit::UnlinkColliders() {
    auto& links = ColliderLinks();
    for (const Ref<engine::CapsuleCollider>& collider :
         {m_ColliderState->HitboxCollider(), m_ColliderState->ControllerCollider()}) {
        // A missing collider finds nothing, as `LinkColliders` stores no entry for one.
        const auto found = links.find(collider.Get());
        // The owner is checked so that a link that another unit has since made for the same
        // collider stays.
        if (found != links.end() && found->second.Unit.Get() == this) links.erase(found);
    }
}

// The link is a shortcut for the walk up the parents and is tested at each use. An unlinked
// collider, or one whose link fails the test, gets the walk's answer, which may be null.
Ref<CombatUnit> CombatUnit::OfCollider(const engine::Collider& collider) {
    auto& links = ColliderLinks();
    const auto found = links.find(&collider);
    if (found == links.end()) return KeptComponentInParent<CombatUnit>(*collider.GetSceneObject());
    ColliderLink& link = found->second;
    // The parents come from what the collider keeps of them for the collision world, not from a walk up them.
    // The walk passes over an inactive parent.
    if (link.Unit && collider.Above(link.Steps) == link.UnitTransform &&
        (link.Steps == 0 || link.UnitObject->ActiveSelf()))
        return link.Unit;
    // Moved since it was linked (an animation puts a transform of its own above the model when it wakes): where the
    // walk still finds the unit, the link learns the new distance.
    Ref<CombatUnit> walked = KeptComponentInParent<CombatUnit>(*collider.GetSceneObject());
    // With a link at 1 step, a transform put in between makes `Above(1)` miss the unit; the walk
    // finds it, the link learns 2, and the next look-up is short again. If the walk finds another
    // unit or none, the link stays as it was and the next call walks again.
    if (walked && walked == link.Unit) link.Steps = StepsUp(collider, *walked);
    return walked;
}

// Parts that are not there leave their member null, which the getters further down answer with a
// fallback. Requests and the shared behaviour are looked for on the unit's own object, the others
// among its children too.
void CombatUnit::FindComponents() {
    m_MainTargeting = GetComponentInChildren<TargetingBehaviour>();
    // Targeting starts out with the main one; `GetTarget` follows the current one.
    m_CurrentTargeting = m_MainTargeting;
    BaseTargetingBehaviour::NoteTargetingSwitched();
    m_Requests = GetComponents<ITargetRequest>();
    m_HitReaction = GetComponentInChildren<HitReactionBehaviour>();
    m_Health = GetComponentInChildren<HealthBehaviour>();
    m_WorldUI = GetComponentInChildren<UnitWorldUIBehaviour>();
    m_WorldUIOffset = GetComponentInChildren<UnitWorldUIOffsetBehaviour>();
    RaiseWorldUIEdition();
    m_AnimTreeController = GetComponentInChildren<AnimTreeBehaviour>();
    m_Movement = GetComponentInChildren<MoveBehaviour>();
    m_SharedBehaviour = GetComponent<SharedBehaviour>();
    UnitPlaces::MarkChanged(*this);
}

// Both ways lead to an anchor under the motion root, so the centre moves with the unit's motion.
// Position and rotation are then overwritten, and whatever the locator's transform had before does
// not count.
void CombatUnit::ResolveCenter() {
    Ref<engine::Transform> anchor;
    if (m_UnitCenterLocator) {
        m_Center = m_UnitCenterLocator->GetLocator(*this);
        anchor = m_Center->TopLevelTransform();
    } else {
        // A unit without a centre locator gets a plain point at half its height.
        anchor = engine::SceneObject::Create("Center", m_MotionRoot)->GetTransform();
        m_Center = New<LocatorTransform>(nullptr, anchor);
    }
    anchor->SetParent(m_MotionRoot, false);
    // The y of the extents is the full height, as `GetTop` also takes it: a height of 2 puts the
    // centre at 1.
    anchor->SetLocalPosition(engine::Axis::Up * (0.5f * GetExtents().y));
    anchor->SetLocalRotation(engine::Euler(0, 0, 0));
    if (m_UnitShadowLocator) m_ShadowAnchor = m_UnitShadowLocator->GetLocator(*this);
}

// Introduces the unit to its components in two passes, so that a second-pass hook can count on
// every collected component having had its first.
void CombatUnit::InitializeComponents() {
    ListPool<Ref<IInitializeUnit>>::Lease hooks;
    GetComponentsInChildren(true, *hooks);
    // Runs from the back, because erasing an entry shifts only those behind it, which are already
    // done. With A, B and C of which only B has a second hook, the calls go C, B, A and the list
    // ends as B alone.
    for (size_t i = hooks->size(); i-- > 0;) {
        const Ref<IInitializeUnit> hook = (*hooks)[i];
        hook->OnInitializeUnit(*this);
        if (!Is<IPostInitUnit>(hook)) hooks->erase(hooks->begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Between the passes, so that the second hooks meet a finished collider state.
    m_ColliderState->PostInitialize();
    // Only hooks with a second step are left by now, and these run from the front, opposite to the
    // first pass.
    for (const Ref<IInitializeUnit>& hook : *hooks) Cast<IPostInitUnit>(hook)->OnPostInitializeUnit(*this);
    // From here on `AddSharedComponent` introduces the unit to late components itself.
    m_ComponentsInitialized = true;
}

void CombatUnit::ApplyHit(HitInstance& hit) {
    const bool logs = QuorDebugOptions::LogsHealth.IsSet();
    if (logs) Core::DebugUtil::Log(Name(), " Unit.ApplyHit() Received ", hit.ToString());
    // The taker is compared by identity. A hit meant for another unit is reported and dropped
    // before it changes anything.
    if (hit.Taker().Get() != this) {
        return Error(Name(), " Unit.ApplyHit() Hit has different taker id ", hit.ToString());
    }
    // Has to come first: the message, the visuals and the death-blow test below all read the
    // results that are settled here.
    m_HitReaction->ComputeResult(hit);
    if (logs) Core::DebugUtil::Log(Name(), " Unit.ApplyHit() Proccessed ", hit.ToString());
    BattleMessage::Route(BattleMessage::Type::UnitHit, &hit);
    UpdateHitVis(hit);
    // Death and reaction exclude each other: a death blow sends no reaction parameters to the
    // animation tree from here.
    if (hit.HasResult(HitResult::DeathBlow)) {
        DeathBehaviour::SimulateKillUnit(New<HitParams>(*this, hit));
    } else if (m_AnimTreeController) {
        m_AnimTreeController->SendParams(m_HitReaction->ParamsOf(hit));
    }
}

void CombatUnit::UpdateHitVis(HitInstance& hit) {
    if (m_WorldUI) m_WorldUI->UpdateHealth(hit);
    if (m_HitReaction) m_HitReaction->PlayHitFX(hit);
    ShaderAnimationBehaviour::HitEffect(*this, hit);
}

void CombatUnit::UpdateAI() {
    m_Processor->Update();
}

void CombatUnit::SetSquad(int squadID) {
    // A negative number means no squad, so 0 is a real one. The first assignment holds, and a
    // later one is refused with a warning.
    if (m_Squad >= 0) {
        return Warning(Name(), "Attempting to assign new squad ID, but unit is already in a squad.");
    }
    m_Squad = squadID;
}

Ref<CombatUnit> CombatUnit::GetTarget() const {
    return m_CurrentTargeting ? m_CurrentTargeting->GetTarget() : nullptr;
}

Vector3 CombatUnit::GetCenter() const {
    // Without a centre, as before `ResolveCenter` has run, the unit's position stands in.
    return m_Center ? m_Center->Position() : GetPosition();
}

Vector3 CombatUnit::ShadowAnchorPos() const {
    return m_ShadowAnchor ? m_ShadowAnchor->Position() : GetPosition();
}

Vector2 CombatUnit::GetExtents() const {
    return m_ColliderState->ModelExtents();
}

Vector3 CombatUnit::GetWorldUIOffset() const {
    return m_WorldUIOffset ? m_WorldUIOffset->WorldUIOffset() : Vector3(0);
}

Vector3 CombatUnit::GetTargetIndicatorOffset() const {
    return m_WorldUIOffset ? m_WorldUIOffset->TargetIndicatorOffset() : Vector3(0);
}

float CombatUnit::GetTargetIndicatorScale() const {
    return m_WorldUIOffset ? m_WorldUIOffset->TargetIndicatorScale()
                           : UnitWorldUIOffsetBehaviour::DEFAULT_TARGET_INDICATOR_SCALE;
}

Vector3 CombatUnit::GetExtents3() const {
    const Vector2 extents = GetExtents();
    // The model has one horizontal extent, used for both width and depth: extents of 0.5 and 2
    // give (0.5, 2, 0.5).
    return {extents.x, extents.y, extents.x};
}

Vector3 CombatUnit::GetTop(float scale) const {
    // The scale is a share of the height above the root: 1 is the top, 0.5 the middle.
    return GetRootPosition() + engine::Axis::Up * (GetExtents().y * scale);
}

Ref<UnitMove> CombatUnit::GetMove() const {
    return m_Movement ? m_Movement->GetMove() : nullptr;
}

bool CombatUnit::IsMoving() const {
    return m_Movement && m_Movement->IsMoving();
}

Vector3 CombatUnit::GetDesitination() const {
    // Read in place: the move searches ask every unit's destination for each search.
    if (m_Movement) {
        if (const Ref<UnitMove>& move = m_Movement->GetMove()) return move->GetEndPos3();
    }
    // A unit without a move counts as already being at its destination.
    return GetPosition();
}

Vector2 CombatUnit::GetDesitination2() const {
    const Vector3 destination = GetDesitination();
    // The ground plane: the second component holds z, and the height is dropped.
    return {destination.x, destination.z};
}

void CombatUnit::ReleaseMove(const UnitMove& move) {
    // A late release from an earlier move must not drop a newer one: if move 5 has replaced move
    // 4, releasing 4 only warns and 5 stays reserved. With nothing reserved the call goes through.
    if (m_Move && m_Move->GetID() != move.GetID()) {
        return Warning(Name(), " Unit.ReleaseMove() Move ID does not match, something else took control?");
    }
    m_Move = nullptr;
    UnitPlaces::MarkChanged(*this);
}

void CombatUnit::ReserveMove(const Ref<UnitMove>& move) {
    // Takes over from any earlier move without asking; the id check in `ReleaseMove` then keeps
    // the replaced move from undoing this.
    m_Move = move;
    UnitPlaces::MarkChanged(*this);
}

// This and the model calls below do nothing, or give back an empty or null result, while the unit
// has no model.
void CombatUnit::PushMatToAllRenderers(const Ref<engine::Material>& material) {
    if (Model()) Model()->PushMaterialToAll(material);
}

void CombatUnit::PushMatToRenderers(const std::vector<Ref<engine::Material>>& materials) {
    if (Model()) Model()->PushMaterial(materials);
}

void CombatUnit::PushMatToRenderers(const std::vector<std::vector<Ref<engine::Material>>>& materials) {
    if (Model()) Model()->PushMaterial(materials);
}

std::vector<std::vector<Ref<engine::Material>>> CombatUnit::GetMaterials() const {
    return Model() ? Model()->GetMaterials() : std::vector<std::vector<Ref<engine::Material>>>();
}

Ref<engine::Transform> CombatUnit::GetBone(std::string_view name) const {
    return Model() ? Model()->GetBone(name) : nullptr;
}

void CombatUnit::AddBone(const std::string& name, const Ref<engine::Transform>& bone) {
    if (Model()) Model()->AddBone(name, bone);
}

// Keeps one locator per root, found by a linear search, so repeated calls with the same root and
// bone share an object.
Ref<LocatorTransform> CombatUnit::GetLocatorTransform(const Ref<SOTransformModifier>& root,
                                                      const Ref<engine::Transform>& bone) {
    for (Ref<LocatorTransform>& kept : m_Locators) {
        if (kept->RootLocator() != root) continue;
        // A changed bone replaces the kept locator in its slot through the loop's reference.
        // Callers that hold the earlier one keep the old bone until they ask again.
        if (kept->TopLevelTransform() != bone) kept = New<LocatorTransform>(root, bone);
        return kept;
    }
    return m_Locators.emplace_back(New<LocatorTransform>(root, bone));
}

// Multiplies what is there, so calls add up: 1.5 twice makes the bone 2.25 times its first size. A
// scalar below 1 is warned about and still applied.
void CombatUnit::ScaleUnit(float scalar) {
    if (scalar < 1) {
        Warning(Format(
            "CombatUnit, tried to scale {0} down by {1}. This has not been accounted for and can't %100 be trust.",
            Name(), scalar));
    }
    if (Model()) {
        if (const Ref<engine::Transform> bone = Model()->GlobalMoveBone()) {
            bone->SetLocalScale(bone->LocalScale() * scalar);
        }
    }
    m_ColliderState->ScaleUnit(scalar);
    RaiseWorldUIEdition();
    if (const Ref<engine::CharacterController>& controller = m_ColliderState->Controller()) {
        const float radius = controller->Radius();
        // The radius grows with the scale, but no further than the next half unit above the value
        // just read. From 0.3 a scale of 1.5 gives 0.45, while a scale of 2 gives 0.5 and not 0.6;
        // a radius of exactly 0.5 does not grow at all.
        controller->SetRadius(std::min(radius * scalar, std::ceil(radius * 2) / 2));
        // Copies the capped radius, so that navigation and the controller agree on the unit's
        // width.
        if (const auto agent = GetComponent<engine::NavMeshAgent>()) agent->Radius = controller->Radius();
    }
    UnitPlaces::MarkChanged(*this);
}

void CombatUnit::DestroyImmediate() {
    // A marked host stops its trees in its next late update, which an object destroyed now never has: the unit's
    // hosts, its own, its children's and the shared ones, stop here, while what their tracks work on is still there.
    std::vector<Ref<ActTreeBehaviour>> hosts = GetSceneObject()->GetComponentsInChildren<ActTreeBehaviour>(true);
    for (const Ref<ActTreeBehaviour>& shared : {Ref<ActTreeBehaviour>(GetSharedComponent<AnimTreeBehaviour>()),
                                                Ref<ActTreeBehaviour>(GetSharedComponent<AITreeBehaviour>())}) {
        // A shared host may sit outside the unit's hierarchy and be absent from the list. One that
        // is already listed is not added again, so each is stopped once.
        if (shared && std::ranges::find(hosts, shared) == hosts.end()) hosts.push_back(shared);
    }
    for (const Ref<ActTreeBehaviour>& host : hosts) {
        host->SafeDestroy();
        if (host->GetController()) host->GetController()->Stop();
    }
    // Comes last, as the hosts above have to be stopped while the object still exists.
    engine::DestroyImmediate(GetSceneObject());
}

// Passes the request on to the shared animation and AI hosts, which may sit on another object and
// would not go with this one.
void CombatUnit::SafeDestroy() {
    Unit::SafeDestroy();
    if (const Ref<AnimTreeBehaviour> anim = GetSharedComponent<AnimTreeBehaviour>()) anim->SafeDestroy();
    if (const Ref<AITreeBehaviour> ai = GetSharedComponent<AITreeBehaviour>()) ai->SafeDestroy();
}

void CombatUnit::LateUpdate() {
    UpdateSafeDestroy();
    // The collider state is made by the constructor and not attached to the object, so the unit
    // drives its late update itself.
    m_ColliderStateKept->LateUpdate();
}

void CombatUnit::OnDestroy() {
    // First of all, so that no look-up by collider leads to a unit that is being torn down.
    UnlinkColliders();
    // Running clones stop first, so that none keeps its stat copy, its status trees or its subscriptions.
    m_Processor->TearDown();
    // While the game quits, the manager is not asked for.
    if (m_Quitting) return;
    if (const Ref<CombatUnitManager> manager = CombatUnitManager::Get()) manager->RemoveUnit(GetID());
}

Ref<engine::Component> CombatUnit::GetSharedComponent(const engine::Type& type) const {
    // With a shared behaviour, its components take the place of the unit's own; the own object is
    // not searched as well.
    if (m_SharedBehaviour) return m_SharedBehaviour->GetSharedComponent(type);
    return GetSceneObject()->GetComponent(type);
}

Ref<engine::Component> CombatUnit::AddSharedComponent(const engine::Type& type) {
    if (m_SharedBehaviour) return m_SharedBehaviour->AddSharedComponent(type);
    // A component added once the unit is set up learns its unit as those of the template did.
    const Ref<engine::Component> component = GetSceneObject()->AddComponent(type);
    // Before set-up the call is left to the pass in `InitializeComponents`, which keeps a
    // component from being introduced twice.
    if (const Ref<IInitializeUnit> hook = Cast<IInitializeUnit>(component); hook && m_ComponentsInitialized) {
        hook->OnInitializeUnit(*this);
    }
    return component;
}

// Gives the live list of the same holder that `GetSharedComponent` asks, not a copy: adding a
// component may invalidate iterators into it.
const std::vector<Ref<engine::Component>>& CombatUnit::SharedComponentList() const {
    return m_SharedBehaviour ? m_SharedBehaviour->Components() : GetSceneObject()->Components();
}

// Passes over the shared behaviour. The stamp is taken from the same object as the list, so the
// two belong together.
const std::vector<Ref<engine::Component>>& CombatUnit::OwnComponents(uint32_t& stamp) const {
    const engine::SceneObject& object = *GetSceneObject();
    stamp = object.ComponentsStamp();
    return object.Components();
}

std::string CombatUnit::_DebugStatsInstancedData() const {
    // Current health over maximum, or an empty text for a unit without health.
    return m_Health ? Concat("HP: ", engine::ToString(m_Health->GetCurrentHealth()), "/",
                             engine::ToString(m_Health->GetMaxHealth()))
                    : std::string();
}
