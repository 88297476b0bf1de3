#include "combat/player/world_ui/unit_world_ui_behaviour.h"

#include <cmath>

#include "act/hosts/act_method_track.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/player/world_ui/health_bar_ui_object.h"
#include "combat/player/world_ui/hit_text.h"
#include "combat/player/world_ui/unit_indicators.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(UnitWorldUIBehaviour) {
    QUOR_FIELDS(m_HitRuleset, m_UIObjectPrefabs, m_TargetIndicator, m_OffUntilAttacked, m_ForcShowIndicator);
    type.Mark(ActMethodProviderAttribute{"Unit World UI"});
    QUOR_METHOD(ShowVulnerableIndicator).Mark(ActMethodAttribute{"Show Vulnerable"});
    QUOR_METHOD(HideVulnerableIndicator).Mark(ActMethodAttribute{"Hide Vulnerable"});
}

QUOR_REGISTER(UnitWorldUIOffsetBehaviour) {
    QUOR_FIELDS(m_WorldUIOffset, m_TargetIndicatorOffset, m_TargetIndicatorScale);
}

namespace {
constexpr float EPSILON = 1e-5f;
}

void UnitWorldUIOffsetBehaviour::OnDestroy() {
    m_Ending = true;
    CombatUnit::RaiseWorldUIEdition();
}

void UnitWorldUIBehaviour::OnInitializeUnit(CombatUnit& unit) {
    if (m_Initialized) return;
    m_Unit = &unit;
    m_AimEdition = 0;
}

void UnitWorldUIBehaviour::OnPostInitializeUnit(CombatUnit& unit) {
    if (m_Initialized) return;
    m_Initialized = true;
    m_Unit = &unit;
    m_AimEdition = 0;
    const Ref<WorldUIManager> manager = WorldUIManager::Get();
    if (!manager && !m_UIObjectPrefabs.empty()) {
        Core::DebugUtil::Warning(unit.Name(), " UnitWorldUIBehaviour has no world UI manager to show its elements in");
    }
    for (const Ref<UnitBehaviourWorldUIObject>& original : m_UIObjectPrefabs) {
        if (!manager || !original) continue;
        const Ref<UnitBehaviourWorldUIObject> element =
            manager->GetOrCreateUIElement(original, unit.GetRootTransform());
        element->SetCanShow(m_Visible);
        element->Setup(*this);
        m_UIObjectInstances.push_back(element);
        if (Ref<IHealthBarUIObject> bar = Cast<IHealthBarUIObject>(element)) m_Bars.push_back(std::move(bar));
        if (Is<TargetIndicatorUIObject>(element)) m_TargetMarkers.push_back(element);
        m_MarkersShown = -1;
    }
    // The pools of its hit texts are filled before the fight shows the first, as many as may float at once.
    if (manager && m_HitRuleset) {
        for (const HitRule& rule : m_HitRuleset->Rules())
            if (const Ref<HitText>& text = rule.GetHitTextInfo().m_HitText)
                manager->PreparePooled(text, HitText::MaxLive);
    }
    if (m_TargetIndicator) {
        const Ref<engine::Transform> ring = m_TargetIndicator->GetTransform();
        ring->SetParent(unit.GetRootTransform(), false);
        ring->SetLocalScale(Vector3(1) * unit.GetTargetIndicatorScale() * unit.GetExtents().x);
        ring->SetLocalPosition(unit.GetTargetIndicatorOffset());
        m_TargetIndicator->SetActive(m_ForcShowIndicator);
    }
    m_IndicatorSeen.Forget();
    m_IndicatorShown = -1;
}

void UnitWorldUIBehaviour::LateUpdate() {
    if (!m_Unit) return;
    m_Targeted = IsTargetedByMainPlayer();
    const bool shown = m_Targeted || m_ForcShowIndicator;
    // The ring's own flag is read only when the answer differs from what it was last found or set to.
    engine::SceneObject* const indicator = m_IndicatorSeen.Of(m_TargetIndicator);
    if (indicator && m_IndicatorShown != static_cast<int8_t>(shown)) {
        if (indicator->ActiveSelf() != shown) indicator->SetActive(shown);
        m_IndicatorShown = static_cast<int8_t>(shown);
    }
    // The markers hang from the world canvas, where only this behaviour shows and hides them: they are told again
    // only when the answer changes.
    if (m_MarkersShown == static_cast<int8_t>(shown)) return;
    m_MarkersShown = static_cast<int8_t>(shown);
    for (const Ref<UnitBehaviourWorldUIObject>& marker : m_TargetMarkers) marker->TryShow(shown);
}

bool UnitWorldUIBehaviour::IsTargetedByMainPlayer() {
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    const uint64_t edition = BaseTargetingBehaviour::AimEdition();
    const int32_t registry = manager ? manager->InstanceId() : 0;
    const int hero = manager ? manager->MainPlayerID() : -1;
    if (edition == m_AimEdition && registry == m_AimRegistry && hero == m_AimHero) return m_Targeted;
    m_AimEdition = edition;
    m_AimRegistry = registry;
    m_AimHero = hero;
    return ReadTargetedByMainPlayer(manager.Get());
}

bool UnitWorldUIBehaviour::ReadTargetedByMainPlayer(const CombatUnitManager* manager) const {
    const Ref<TargetingBehaviour>& targeting = m_Unit->GetTargeting();
    if (!targeting || !manager) return false;
    for (const Weak<BaseTargetingBehaviour>& other : targeting->GetTargetingMe()) {
        if (other && other->GetUnit() && manager->IsMainPlayer(*other->GetUnit())) return true;
    }
    return false;
}

void UnitWorldUIBehaviour::UpdateHealth(const HitInstance& hit) {
    if (std::abs(hit.ResultDeltaHealth()) >= EPSILON) PushHealth();
    const HitTextInfo* info = m_HitRuleset ? m_HitRuleset->FindHitText(hit, false) : nullptr;
    if (!info || !info->m_HitText || !WorldUIManager::Exists()) return;
    // A crowded fight refuses most hits' texts: that is told first, as it is cheaper than asking the camera, and it
    // holds neither the template nor the manager.
    const HitText& original = *info->m_HitText;
    Ref<HitText> retiring;
    if (HitText::IsFull() || !original.StartsOnScreen(hit, *m_Unit) || !HitText::MakeRoom(retiring)) {
        return HitText::SkipScatter();
    }
    // Retiring a text runs its end: the template and the manager are held from here on.
    const Ref<HitText> held = info->m_HitText;
    const Ref<WorldUIManager> manager = WorldUIManager::Get();
    // The text that this one retires plays again as this one where the pool can play it in place as it would hand it
    // out; otherwise it ends, and the pool hands out a text. Either stands where it was until the manager's pass, which
    // follows the hits of a frame, puts it on the point that its setup gives it.
    Ref<HitText> text =
        retiring && manager ? manager->RestartPooled(retiring, held, m_Unit->GetRootTransform()) : nullptr;
    if (!text) {
        if (retiring) HitText::Retire(retiring);
        if (!manager) return;
        text = manager->GetOrCreatePooled(held, m_Unit->GetRootTransform(), WorldUIManager::Placing::ByNextPass);
    }
    if (!text) return;
    text->Setup(hit, m_Unit, *info);
    HitText::Admit(text);
}

void UnitWorldUIBehaviour::ForceUpdateHealth() {
    PushHealth();
}

void UnitWorldUIBehaviour::PushHealth() {
    const Ref<HealthBehaviour>& health = m_Unit ? m_Unit->GetHealth() : nullptr;
    if (!health) return;
    const float percent = health->GetCurrentHealth() / health->GetMaxHealth();
    const float armour = std::abs(health->GetArmour()) < EPSILON ? 0.0f : health->GetDisplayArmourPercent();
    for (const Ref<IHealthBarUIObject>& bar : m_Bars) bar->UpdateHealth(percent, armour);
}

void UnitWorldUIBehaviour::SetVisible(bool visible) {
    if (m_Visible == visible) return;
    m_Visible = visible;
    for (const Ref<UnitBehaviourWorldUIObject>& element : m_UIObjectInstances) element->SetCanShow(visible);
}

void UnitWorldUIBehaviour::SetPromoted(const std::string& iconName, const Color& foreground, const Color& background) {
    for (const Ref<UnitBehaviourWorldUIObject>& element : m_UIObjectInstances) {
        if (const Ref<HealthBarUIObject> bar = Cast<HealthBarUIObject>(element)) {
            bar->SetPromoted(iconName, foreground, background);
        }
    }
}

void UnitWorldUIBehaviour::OnDestroy() {
    for (const Ref<UnitBehaviourWorldUIObject>& element : m_UIObjectInstances) {
        if (element) element->Teardown();
    }
    m_UIObjectInstances.clear();
    m_Bars.clear();
    m_TargetMarkers.clear();
}

void UnitWorldUIBehaviour::SetVulnerable(bool show) {
    for (const Ref<UnitBehaviourWorldUIObject>& element : m_UIObjectInstances) {
        if (const Ref<VulnerableIndicatorUIObject> marker = Cast<VulnerableIndicatorUIObject>(element))
            marker->ShowVulnerableIndicator(show);
    }
}
