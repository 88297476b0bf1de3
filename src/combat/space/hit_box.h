#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/stats/stat_value.h"
#include "combat/units/hits/hit_context.h"
#include "combat/units/hits/hit_location.h"
#include "core/pools/collection_pool.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"

class CombatUnit;
class SOHit;
class UnitQuery;

/// Which units an evaluation with a history has hit: unit id to the game time of its last recorded hit. Entries whose
/// cooldown has run out are dropped, so a long-lived box holds only the units it may not hit yet.
/// A flat list keeps its room as units come and go, which a hashed map would not.
class HitHistory {
public:
    using Entry = std::pair<int, double>;

    void reserve(size_t count) { m_Entries.reserve(count); }
    void clear() { m_Entries.clear(); }
    bool empty() const { return m_Entries.empty(); }
    size_t size() const { return m_Entries.size(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }
    bool contains(int unitID) const { return Find(unitID) != m_Entries.end(); }
    /// Throws for a unit that is not in the history.
    double at(int unitID) const;
    /// The unit's time, added at 0 when it is not there yet.
    double& operator[](int unitID);
    void emplace(int unitID, double time) {
        if (!contains(unitID)) m_Entries.emplace_back(unitID, time);
    }
    template <class F>
    friend size_t erase_if(HitHistory& history, F&& remove) {
        return std::erase_if(history.m_Entries, std::forward<F>(remove));
    }

private:
    std::vector<Entry>::const_iterator Find(int unitID) const;

    std::vector<Entry> m_Entries;
};
using HitList = std::vector<Ref<CombatUnit>>;

/// The area that an attack covers. One evaluation at an origin and a direction finds the units inside, and may hit
/// them. An evaluation keeps nothing in the asset; a box evaluated again and again keeps its state in the history the
/// caller passes (normally a `ContinuousHitbox`'s). A null history is a one-shot evaluation.
class HitBox : public engine::DataAsset {
    QUOR_TYPE(HitBox);

public:
    /// The shape's size, for scaling effects and for callers that need one.
    virtual Vector3 GetExtents(const HitContext& context) const = 0;
    /// Finds the units into the list, and applies nothing.
    virtual void EvaluateNoHits(HitList& hitListToFill, Vector3 origin, Vector3 direction, const HitContext& context,
                                const Ref<CombatUnit>& target, HitHistory* history) = 0;
    /// Whether any unit was hit.
    virtual bool Evaluate(Vector3 origin, Vector3 direction, const Ref<SOHit>& hit, const HitContext& context,
                          const Ref<CombatUnit>& target, HitHistory* history) = 0;
    /// As `Evaluate`, appending the units to the caller's list (which it never clears; every unit in it afterwards is
    /// hit). Whether the list is not empty afterwards.
    virtual bool EvaluateWithList(HitList& hitListToFill, Vector3 origin, Vector3 direction, const Ref<SOHit>& hit,
                                  const HitContext& context, const Ref<CombatUnit>& target, HitHistory* history) = 0;
};

/// What every shape's evaluation record begins with.
struct HitBoxData {
    Vector3 m_Origin{};
    HitContext m_Context;
    /// The caller's direction, as it was given.
    Vector3 m_Direction{};
};

/// The evaluation of a shape, whose record `T` (a `HitBoxData`) is made fresh for each evaluation.
class HitBoxBase : public HitBox {
    QUOR_TYPE(HitBoxBase);

public:
    using MovementStates = MovementStateBehaviour::MovementStates;

    /// The lift of the debug outlines.
    static constexpr Vector3 DEBUG_DRAW_HEIGHT = engine::Axis::Up * 0.25f;

    /// For boxes made in code.
    void AddAllowedState(MovementStates state) { m_AllowHitStates.push_back(state); }
    const std::vector<MovementStates>& AllowedStates() const { return m_AllowHitStates; }
    void SetHitCooldown(float seconds) { m_HitCooldown.SetDefaultValue(seconds); }
    void SetRequireLOS(bool require, int32_t collisionMask) {
        m_RequireLOS = require;
        m_LOSCollisionMask = collisionMask;
    }

protected:
    /// Limits the shape's query to the allowed states and the line of sight, runs it and keeps the units that the
    /// history lets through, recording them. `canHit` is asked of each unit found.
    template <class F>
    void RunQuery(UnitQuery& query, Vector3 origin, const HitContext& context, HitHistory* history, HitList& list,
                  F&& canHit);
    float DebugDuration(const HitHistory* history) const { return history ? 1.0f / 60 : 0.25f; }

private:
    void Filter(UnitQuery& query, Vector3 origin, const HitContext& context, HitHistory* history, HitList& list,
                const std::function<bool(CombatUnit&)>& canHit);

    /// Empty hits no unit.
    std::vector<MovementStates> m_AllowHitStates;
    StatValue::Unit::Float m_HitCooldown{0.5f};
    bool m_RequireLOS = false;
    int32_t m_LOSCollisionMask = 0;
};

template <class F>
void HitBoxBase::RunQuery(UnitQuery& query, Vector3 origin, const HitContext& context, HitHistory* history,
                          HitList& list, F&& canHit) {
    Filter(query, origin, context, history, list, std::forward<F>(canHit));
}

/// A shape with its own record: the hooks that the evaluation asks, in order.
template <class T>
class HitBoxGeneric : public HitBoxBase {
public:
    void EvaluateNoHits(HitList& hitListToFill, Vector3 origin, Vector3 direction, const HitContext& context,
                        const Ref<CombatUnit>& target, HitHistory* history) override {
        const T data = GetData(origin, direction, context, target);
        EvaluateCore(origin, direction, context, target, history, data, hitListToFill);
    }
    bool Evaluate(Vector3 origin, Vector3 direction, const Ref<SOHit>& hit, const HitContext& context,
                  const Ref<CombatUnit>& target, HitHistory* history) override;
    bool EvaluateWithList(HitList& hitListToFill, Vector3 origin, Vector3 direction, const Ref<SOHit>& hit,
                          const HitContext& context, const Ref<CombatUnit>& target, HitHistory* history) override {
        const T data = GetData(origin, direction, context, target);
        EvaluateCore(origin, direction, context, target, history, data, hitListToFill);
        ApplyHits(hitListToFill, hit, context, data);
        return !hitListToFill.empty();
    }

protected:
    /// Presentation, at every evaluation.
    virtual void OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>& target,
                            const T& data) = 0;
    virtual T GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                      const Ref<CombatUnit>& target) const = 0;
    /// Starts from the registry's query.
    virtual UnitQuery& ConstructQuery(const T& data) const = 0;
    virtual void DrawDebug(const T& data, Color color, float duration) const = 0;
    virtual bool CanHit(CombatUnit& unit, const T& data) const { return true; }
    virtual HitLocation CalculateLocation(const CombatUnit& unit, const T& data) const = 0;

private:
    void EvaluateCore(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>& target,
                      HitHistory* history, const T& data, HitList& list);
    void ApplyHits(const HitList& list, const Ref<SOHit>& hit, const HitContext& context, const T& data);
};

namespace detail {
bool DrawHitBoxes();
void ApplyHit(const HitContext& context, CombatUnit& unit, const Ref<SOHit>& hit, const HitLocation& location);
} // namespace detail

template <class T>
bool HitBoxGeneric<T>::Evaluate(Vector3 origin, Vector3 direction, const Ref<SOHit>& hit, const HitContext& context,
                                const Ref<CombatUnit>& target, HitHistory* history) {
    const T data = GetData(origin, direction, context, target);
    typename ListPool<Ref<CombatUnit>>::Lease list;
    EvaluateCore(origin, direction, context, target, history, data, *list);
    ApplyHits(*list, hit, context, data);
    return !list->empty();
}

template <class T>
void HitBoxGeneric<T>::EvaluateCore(Vector3 origin, Vector3 direction, const HitContext& context,
                                    const Ref<CombatUnit>& target, HitHistory* history, const T& data, HitList& list) {
    OnEvaluate(origin, direction, context, target, data);
    if (detail::DrawHitBoxes()) DrawDebug(data, Color::Red, DebugDuration(history));
    RunQuery(ConstructQuery(data), origin, context, history, list,
             [this, &data](CombatUnit& unit) { return CanHit(unit, data); });
}

template <class T>
void HitBoxGeneric<T>::ApplyHits(const HitList& list, const Ref<SOHit>& hit, const HitContext& context, const T& data) {
    // The query's list has been copied by now, so hit reactions may run queries of their own.
    for (const Ref<CombatUnit>& unit : list) {
        if (unit) detail::ApplyHit(context, *unit, hit, CalculateLocation(*unit, data));
    }
}
