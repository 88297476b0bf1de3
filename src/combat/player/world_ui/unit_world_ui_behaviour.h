#pragma once

#include <string>
#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/base/color.h"
#include "engine/base/destroyed_count.h"
#include "engine/scene/behaviour.h"

namespace engine {
class SceneObject;
}

class HitInstance;
class IHealthBarUIObject;
class SOHitRuleSet;
class CombatUnitManager;
class UnitBehaviourWorldUIObject;

/// Everything a unit shows in the world besides its model: the elements that its templates make (bars, markers),
/// the hit texts that its hit rules pick, and the ring under it while the hero aims at it.
class UnitWorldUIBehaviour : public engine::Behaviour, public IInitializeUnit, public IPostInitUnit {
    QUOR_TYPE(UnitWorldUIBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    /// Makes the elements once, after the unit's health knows its maximum.
    void OnPostInitializeUnit(CombatUnit& unit) override;
    /// Shows a hit: the bars when it changed health, and the hit text that a rule picks.
    void UpdateHealth(const HitInstance& hit);
    /// Gives every bar the unit's health and armour as they are, after a change that came without a hit.
    void ForceUpdateHealth();
    void SetVisible(bool visible);
    void SetPromoted(const std::string& iconName, const Color& foreground, const Color& background);
    void ForceOnTargetIndicator(bool show) { m_ForcShowIndicator = show; }
    /// Switch the unit's vulnerable markers, for an act graph whose unit lies open to harm for a while: the markers
    /// hang from the world UI's canvas, out of reach of the unit's own tracks.
    void ShowVulnerableIndicator() { SetVulnerable(true); }
    void HideVulnerableIndicator() { SetVulnerable(false); }

    bool OffUntilAttacked() const { return m_OffUntilAttacked; }
    const Ref<CombatUnit>& Unit() const { return m_Unit; }
    const std::vector<Ref<UnitBehaviourWorldUIObject>>& Elements() const { return m_UIObjectInstances; }
    /// Whether the hero's targeting is aimed at the unit, as of the last late update.
    bool IsTargeted() const { return m_Targeted; }

private:
    void LateUpdate() override;
    void OnDestroy() override;
    void PushHealth();
    void SetVulnerable(bool show);
    /// Reads who aims at the unit only when an aim changed somewhere, or the hero did, since it last read.
    bool IsTargetedByMainPlayer();
    bool ReadTargetedByMainPlayer(const CombatUnitManager* manager) const;

    // What the late update reads lies first, in one line of memory (`InlineLineStart`), and what a hit reads
    // follows; the lists that only making, showing and tearing down the elements walk come last.
    Ref<CombatUnit> m_Unit;
    /// `m_TargetIndicator` as last seen alive, so that a late update reads none of its lifetime.
    engine::SeenAlive<engine::SceneObject> m_IndicatorSeen;
    /// What the last read of the aims was made of: the aim edition, the unit registry and its hero.
    uint64_t m_AimEdition = 0;
    int32_t m_AimRegistry = 0;
    int m_AimHero = -1;
    bool m_Targeted = false;
    bool m_ForcShowIndicator = false;
    /// What the markers were last told: shown, hidden, or -1 before the first.
    int8_t m_MarkersShown = -1;
    /// What the ring was last found or set to, the same way; nothing but this behaviour switches it.
    int8_t m_IndicatorShown = -1;
    /// The ring under the unit.
    Ref<engine::SceneObject> m_TargetIndicator;
    Ref<SOHitRuleSet> m_HitRuleset;
    /// Of the elements, the ones that show health, found once as they are made.
    std::vector<Ref<IHealthBarUIObject>> m_Bars;
    /// Bars stay hidden until the unit's health first changes.
    bool m_OffUntilAttacked = true;
    bool m_Visible = true;
    bool m_Initialized = false;

    std::vector<Ref<UnitBehaviourWorldUIObject>> m_UIObjectPrefabs;
    std::vector<Ref<UnitBehaviourWorldUIObject>> m_UIObjectInstances;
    /// The markers of the hero's aim, found once as they are made.
    std::vector<Ref<UnitBehaviourWorldUIObject>> m_TargetMarkers;

public:
    /// Where what the late update reads begins: its block starts a line of memory there (see `detail::NewInline`),
    /// so that a unit's late update reads that one line of its fields.
    static constexpr size_t InlineLineStart();
};

constexpr size_t UnitWorldUIBehaviour::InlineLineStart() {
    return offsetof(UnitWorldUIBehaviour, m_Unit);
}

/// Where a unit's world UI and target ring sit, read through the unit.
class UnitWorldUIOffsetBehaviour : public engine::Behaviour {
    QUOR_TYPE(UnitWorldUIOffsetBehaviour);

public:
    Vector3 WorldUIOffset() const { return m_WorldUIOffset; }
    Vector3 TargetIndicatorOffset() const { return m_TargetIndicatorOffset; }
    float TargetIndicatorScale() const { return m_TargetIndicatorScale; }
    /// From its tear-down on: it still tests true until that is over.
    bool Ending() const { return m_Ending; }

    /// What a unit without this component uses.
    static constexpr float DEFAULT_TARGET_INDICATOR_SCALE = 2;

private:
    /// What the world UI keeps of the unit's offset is read again after this.
    void OnDestroy() override;

    Vector3 m_WorldUIOffset{0};
    Vector3 m_TargetIndicatorOffset{0};
    float m_TargetIndicatorScale = DEFAULT_TARGET_INDICATOR_SCALE;
    bool m_Ending = false;
};
