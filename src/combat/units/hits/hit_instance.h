#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/units/hits/hit_context.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/hit_result.h"
#include "core/messaging/messaging.h"

class SOHit;
class SOHitEffect;

/// One hit on one taker: the hit's effects, a copy of the giver's context, where it landed, and what came of it. The
/// record is pooled and lives only inside `Apply`.
class HitInstance : public PooledObject<HitInstance>, public IMessageData {
public:
    /// An effect of the hit, and the private copy that was made of it for this hit, if any.
    struct HitEffect {
        Ref<SOHitEffect> Source;
        Ref<SOHitEffect> Instance;
    };

    /// Makes the record, lets `onInitialize` add to it, hands it to the taker, and returns it to the pool, also when
    /// the taker throws. Keep nothing of it afterwards.
    static void Apply(const HitContext& context, CombatUnit& taker, const Ref<SOHit>& info,
                      const HitLocation& hitLocation, const std::function<void(HitInstance&)>& onInitialize = {});

    /// Null takers and hits throw.
    void Initialize(const HitContext& context, const Ref<CombatUnit>& taker, const Ref<SOHit>& info,
                    const HitLocation& hitLocation);

    const HitContext& Context() const { return m_Context; }
    const Ref<CombatUnit>& Taker() const { return m_Taker; }
    const Ref<SOHit>& Info() const { return m_Info; }
    const HitLocation& GetHitLocation() const { return m_HitLocation; }
    int Results() const { return m_Results; }
    float ResultDeltaHealth() const { return m_ResultDeltaHealth; }
    float UncappedDeltaHealth() const { return m_UncappedDeltaHealth; }
    const Ref<CombatUnit>& Giver() const { return m_Context.Giver(); }
    Ref<AppliedStats> GiverStats() const { return m_Context.GiverStats(); }
    Team GiverTeam() const { return m_Context.GetTeam(); }
    int EffectCount() const { return static_cast<int>(m_Effects.size()); }
    const std::vector<HitEffect>& Effects() const { return m_Effects; }
    bool IsDisposed() const { return m_Disposed; }

    void AddEffect(const Ref<SOHitEffect>& effect);
    /// A private copy of the first effect of class `T`, made on first asking.
    template <class T>
    bool TryInstantiateEffect(Ref<T>& instance) {
        instance = Cast<T>(TryInstantiateEffect(TypeOf<T>()));
        return instance != nullptr;
    }
    Ref<SOHitEffect> TryInstantiateEffect(const engine::Type& type);
    /// Sorts the effects by priority, stably, and applies those the taker is not immune to.
    void ApplyEffects();

    // A hit's effects and listeners ask and set its results many times over, so these are inline.
    void AddResult(HitResult result) {
        CheckDisposed("AddResult");
        m_Results |= HitResultBit(result);
    }
    void RemoveResult(HitResult result) {
        CheckDisposed("RemoveResult");
        m_Results &= ~HitResultBit(result);
    }
    bool HasResult(HitResult result) const {
        CheckDisposed("HasResult");
        return (m_Results & HitResultBit(result)) != 0;
    }
    /// Any bit of the mask.
    bool HasResults(int mask) const {
        CheckDisposed("HasResults");
        return (m_Results & mask) != 0;
    }
    void AddResultDeltaHP(float deltaHp, float uncappedDeltaHp) {
        CheckDisposed("AddResultDeltaHP");
        m_ResultDeltaHealth += deltaHp;
        m_UncappedDeltaHealth += uncappedDeltaHp;
    }

    static std::string ResultsToString(int mask);
    std::string ToString() const override;

private:
    void OnDispose() override;
    /// Reports use after disposal; in a release build the operation still runs.
    void CheckDisposed(std::string_view operation) const {
        if (m_Disposed) ReportDisposed(operation);
    }
    void ReportDisposed(std::string_view operation) const;

    std::vector<HitEffect> m_Effects;
    HitContext m_Context;
    Ref<CombatUnit> m_Taker;
    Ref<SOHit> m_Info;
    HitLocation m_HitLocation;
    int m_Results = 0;
    float m_ResultDeltaHealth = 0;
    float m_UncappedDeltaHealth = 0;
    bool m_Disposed = false;
};
