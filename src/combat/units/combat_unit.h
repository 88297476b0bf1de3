#pragma once

#include <vector>

#include "combat/units/unit.h"
#include "combat/units/unit_hooks.h"
#include "core/messaging/messaging.h"
#include "core/util/kept_cast.h"
#include "core/util/kept_typed_lists.h"

namespace engine {
class Collider;
class Material;
} // namespace engine

class ActParams;
class AnimTreeBehaviour;
class BaseLocator;
class BaseTargetingBehaviour;
class ColliderStateBehaviour;
class HealthBehaviour;
class HitInstance;
class HitReactionBehaviour;
class LocatorTransform;
class MoveBehaviour;
class MovementStateBehaviour;
class SharedBehaviour;
class SOTransformModifier;
class BaseProcess;
class Processor;
class TargetingBehaviour;
class UnitMove;
class UnitWorldUIBehaviour;
class UnitWorldUIOffsetBehaviour;

/// The unit that fights. It gathers its components at registration and initialises them in a fixed order, receives
/// hits, and keeps the move it has reserved.
class CombatUnit : public Unit, public IMessageData {
    QUOR_TYPE(CombatUnit);

public:
    CombatUnit();
    ~CombatUnit() override;

    /// See the registration steps in the source. `squad` is -1 for none.
    virtual void Register(int id, const Ref<UnitData>& data, const Ref<AppliedStats>& stats, Team team, int squad);
    /// Hands a hit to the hit reaction, then shows it and either kills the unit or plays the reaction.
    void ApplyHit(HitInstance& hit);
    /// The unit of what a cast met: the first among the collider's object and its active parents, as
    /// `KeptComponentInParent` finds it. A registered unit links its hit box and controller to itself, so that the many
    /// shots a frame that meet them skip the walk over every parent's components: a link holds while the collider
    /// stands as many steps below the unit as when it was linked (told from what the collision world keeps of the
    /// collider's parents), and the unit's object is active.
    static Ref<CombatUnit> OfCollider(const engine::Collider& collider);
    void UpdateHitVis(HitInstance& hit);
    virtual void SendThreat(const Ref<ActParams>& threat) {}
    virtual void UpdateAI();

    int GetSquad() const { return m_Squad; }
    /// Only a unit in no squad takes one.
    void SetSquad(int squadID);
    const Ref<TargetingBehaviour>& GetTargeting() const { return m_MainTargeting; }
    /// The current targeting's target; null without one.
    Ref<CombatUnit> GetTarget() const;
    const Ref<BaseTargetingBehaviour>& CurrentTargeting() const { return m_CurrentTargeting; }
    const Ref<MovementStateBehaviour>& MoveState() const { return m_StateBehaviour; }
    const Ref<ColliderStateBehaviour>& ColliderState() const { return m_ColliderState; }
    const Ref<::Processor>& Processor() const { return m_Processor; }
    const Ref<HitReactionBehaviour>& GetHitReaction() const { return m_HitReaction; }
    const Ref<HealthBehaviour>& GetHealth() const { return m_Health; }
    bool IsReviving() const { return m_Reviving; }
    void SetReviving(bool reviving) { m_Reviving = reviving; }
    const Ref<AnimTreeBehaviour>& GetAnimController() const { return m_AnimTreeController; }
    const Ref<MoveBehaviour>& GetMovement() const { return m_Movement; }
    const Ref<UnitWorldUIBehaviour>& GetWorldUI() const { return m_WorldUI; }
    /// From the unit's `UnitWorldUIOffsetBehaviour`; zero, zero and 2 without one.
    Vector3 GetWorldUIOffset() const;
    const Ref<UnitWorldUIOffsetBehaviour>& WorldUIOffsetBehaviour() const { return m_WorldUIOffset; }
    /// Rises whenever what lifts any unit's world UI may have changed: its model's extents, which offset behaviour it
    /// reads, or that behaviour's end. What the world UI keeps of a unit holds while it stays.
    static uint64_t WorldUIEdition() { return s_WorldUIEdition; }
    static void RaiseWorldUIEdition() { ++s_WorldUIEdition; }
    Vector3 GetTargetIndicatorOffset() const;
    float GetTargetIndicatorScale() const;

    // Inline, as every look, move and shot reads positions: a read while nothing has moved is a comparison.
    Vector3 GetPosition() const { return GetTransform()->Position(); }
    Quaternion GetRotation() const { return GetTransform()->Rotation(); }
    const Ref<engine::Transform>& GetRootTransform() const { return m_MotionRoot; }
    Vector3 GetRootPosition() const { return (m_MotionRoot ? m_MotionRoot : GetTransform())->Position(); }
    Quaternion GetRootRotation() const { return (m_MotionRoot ? m_MotionRoot : GetTransform())->Rotation(); }
    /// The position of the centre locator.
    Vector3 GetCenter() const;
    const Ref<LocatorTransform>& GetCenterLocator() const { return m_Center; }
    Vector3 ShadowAnchorPos() const;
    /// The locator of the shadow anchor, set as the unit registers; null without one.
    const Ref<LocatorTransform>& ShadowAnchor() const { return m_ShadowAnchor; }
    /// x is the radius and y the height of the unit's colliders.
    Vector2 GetExtents() const;
    /// (radius, height, radius).
    Vector3 GetExtents3() const;
    /// The motion root, raised by `scale` times the height.
    Vector3 GetTop(float scale) const;
    const Ref<UnitMove>& GetReservedMove() const { return m_Move; }
    /// The movement component's move, or null.
    Ref<UnitMove> GetMove() const;
    bool IsMoving() const;
    /// The end of the current move, or the unit's position.
    Vector3 GetDesitination() const;
    Vector2 GetDesitination2() const;
    void ReserveMove(const Ref<UnitMove>& move);
    /// Keeps the reservation, with a warning, when another move holds it.
    void ReleaseMove(const UnitMove& move);

    // The model's operations; without a model they do nothing.
    void PushMatToAllRenderers(const Ref<engine::Material>& material);
    void PushMatToRenderers(const std::vector<Ref<engine::Material>>& materials);
    void PushMatToRenderers(const std::vector<std::vector<Ref<engine::Material>>>& materials);
    std::vector<std::vector<Ref<engine::Material>>> GetMaterials() const;
    Ref<engine::Transform> GetBone(std::string_view name) const;
    void AddBone(const std::string& name, const Ref<engine::Transform>& bone);
    /// The record of the locator `root` on `bone`, made at its first use and kept while the bone lives, since blows
    /// and shots ask for their locator every time.
    Ref<LocatorTransform> GetLocatorTransform(const Ref<SOTransformModifier>& root, const Ref<engine::Transform>& bone);

    /// Grows the unit's model and colliders; shrinking warns, since nothing else follows.
    void ScaleUnit(float scalar);
    void DestroyImmediate();
    void SafeDestroy() override;

    // The unit's shared components: through its `SharedBehaviour` when it has one, else its own scene object's.
    template <class T>
    Ref<T> GetSharedComponent() const {
        return Cast<T>(GetSharedComponent(TypeOf<T>()));
    }
    template <class T>
    bool TryGetSharedComponent(Ref<T>& component) const {
        component = GetSharedComponent<T>();
        return component != nullptr;
    }
    template <class T>
    Ref<T> AddSharedComponent() {
        return Cast<T>(AddSharedComponent(TypeOf<T>()));
    }
    template <class T>
    Ref<T> GetOrAddSharedComponent() {
        Ref<T> component = GetSharedComponent<T>();
        return component ? component : AddSharedComponent<T>();
    }
    /// Refills the list.
    template <class T>
    void GetSharedComponents(std::vector<Ref<T>>& components) const {
        components.clear();
        for (const Ref<T>& component : *SharedComponentsOf<T>()) {
            if (component.Get()) components.push_back(component);
        }
    }
    /// The shared components that are a `T`, kept per type until the unit's shared components change: hits and
    /// shots ask this every time. Hold the list while walking it, and skip members whose objects are released.
    template <class T>
    Core::Util::KeptTypedLists<engine::Component>::List<T> SharedComponentsOf() const {
        // Without a shared behaviour the list is the object's own, which counts its changes.
        if (!m_SharedBehaviour) {
            uint32_t stamp = 0;
            const std::vector<Ref<engine::Component>>& own = OwnComponents(stamp);
            return m_SharedLists.Of<T>(own, stamp);
        }
        return m_SharedLists.Of<T>(SharedComponentList());
    }
    Ref<engine::Component> GetSharedComponent(const engine::Type& type) const;
    Ref<engine::Component> AddSharedComponent(const engine::Type& type);

    std::string _DebugStatsObjectName() const { return Name(); }
    std::string _DebugStatsInstancedData() const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { m_Quitting = true; }

private:
    const std::vector<Ref<engine::Component>>& SharedComponentList() const;
    /// The object's components, and the count of their changes.
    const std::vector<Ref<engine::Component>>& OwnComponents(uint32_t& stamp) const;
    void FindComponents();
    void ResolveCenter();
    void InitializeComponents();
    void LinkColliders();
    void UnlinkColliders();
    void KeepHitAndShotLists();

    /// `m_ColliderState`'s target, which the unit holds from its construction to its end. The late update reads it
    /// every frame: first, right after the safe-destroy flags that the update reads before it, it shares their line,
    /// where the reference and its lifetime would be two more.
    ColliderStateBehaviour* m_ColliderStateKept = nullptr;
    // What every hit reads of its taker comes first, together: a crowd's hits land on units that nothing else in
    // the frame has read, so each line of the unit that a hit touches is a miss of its own.
    Ref<HitReactionBehaviour> m_HitReaction;
    Ref<HealthBehaviour> m_Health;
    Ref<UnitWorldUIBehaviour> m_WorldUI;
    Ref<AnimTreeBehaviour> m_AnimTreeController;
    Ref<::Processor> m_Processor;
    Ref<BaseTargetingBehaviour> m_CurrentTargeting;
    Ref<SharedBehaviour> m_SharedBehaviour;
    mutable Core::Util::KeptTypedLists<engine::Component> m_SharedLists;
    Ref<BaseLocator> m_UnitCenterLocator;
    Ref<BaseLocator> m_UnitShadowLocator;
    /// The template's processes, cloned by the processor at registration.
    std::vector<Ref<BaseProcess>> m_Processes;
    int m_Squad = -1;
    bool m_ComponentsInitialized = false;
    Ref<TargetingBehaviour> m_MainTargeting;
    std::vector<Ref<ITargetRequest>> m_Requests;
    Ref<MovementStateBehaviour> m_StateBehaviour;
    Ref<ColliderStateBehaviour> m_ColliderState;
    bool m_Reviving = false;
    Ref<MoveBehaviour> m_Movement;
    Ref<UnitWorldUIOffsetBehaviour> m_WorldUIOffset;
    static inline constinit uint64_t s_WorldUIEdition = 1;
    Ref<engine::Transform> m_MotionRoot;
    Ref<LocatorTransform> m_Center;
    Ref<LocatorTransform> m_ShadowAnchor;
    std::vector<Ref<LocatorTransform>> m_Locators;
    Ref<UnitMove> m_Move;
    bool m_Quitting = false;
    /// Where `UnitPlaces` keeps the unit's record, which it tells of each change of what it keeps; -1 before.
    int32_t m_PlaceSlot = -1;

    friend class SimulatedUnit;
    friend class UnitPlaces;
};
