#pragma once

#include <vector>

#include "combat/units/hits/hit_hooks.h"
#include "engine/scene/behaviour.h"

class SOHitProperty;
enum class HealingSource;

/// On the hero: sorts every hit she takes into the run's healing, its damage by source and its healing by kind, for
/// the analytics of the run's rooms.
class PlayerAnalyticsBehaviour : public engine::Behaviour, public IHitReciever {
    QUOR_TYPE(PlayerAnalyticsBehaviour);

public:
    /// A kind of healing, told by a property of the hit that heals.
    struct Source {
        HealingSource AnalyticsHealingSource{};
        Ref<SOHitProperty> HitProperty;
    };

    void OnHit(HitInstance& hit) override;

    const std::vector<Source>& HealingSources() const { return m_HealingSources; }
    void SetHealingSources(std::vector<Source> sources) { m_HealingSources = std::move(sources); }

private:
    std::vector<Source> m_HealingSources;
};
