/*
 * Shows the ultimate meter by polling the hero's component each frame and turning its percent,
 * active and available values into fills and animations. Setup binds a unit and resets the
 * display; Update then passes on the percent, where a rise starts the catch-up timer, and the
 * availability, where a change swaps two animations. Only the animation for a fired ultimate is
 * driven by a battle message.
 */
#include "combat/abilities/ultimate_bar_ui_object.h"

#include "combat/abilities/player_ultimate_behaviour.h"
#include "combat/units/combat_unit.h"
#include "core/util/util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"
#include "run/battle_message.h"
#include "ui/toasts/toast_overlay_menu.h"

QUOR_REGISTER(UltimateBarUIObject) {
    QUOR_FIELDS(m_Root, m_Bar, m_BarLag, m_BarAvailable, m_LagDuration, m_LagCurve, m_OnBecameAvailable,
                m_OnBecameUnavailable, m_OnUsed);
}

void UltimateBarUIObject::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OnBecameAvailable);
    controllers.push_back(m_OnBecameUnavailable);
    controllers.push_back(m_OnUsed);
}

void UltimateBarUIObject::Awake() {
    for (const auto& controller : {m_OnBecameAvailable, m_OnBecameUnavailable, m_OnUsed})
        controller->Initialize(GetSceneObject());
    BattleMessage::RegisterAction(BattleMessage::Type::UltimateUsed, Bind(this, &UltimateBarUIObject::OnUltimateUsed));
}

void UltimateBarUIObject::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::UltimateUsed,
                                    Bind(this, &UltimateBarUIObject::OnUltimateUsed));
}

void UltimateBarUIObject::OnEnable() {
    // Update replays nothing while availability stays the same, so the current state's animation
    // has to be started again here.
    PlayAvailability();
}

void UltimateBarUIObject::Setup(const Ref<CombatUnit>& unit) {
    if (m_Bar) m_Bar->SetFillAmount(0);
    if (m_BarLag) m_BarLag->SetFillAmount(0);
    // Forced because the fill is already 0 and would count as unchanged. As 0 is no rise, this
    // hides the catch-up fill and clears its timer.
    SetPercentsInternal(0, true);
    m_Unit = unit;
    m_UltBehaviour = unit ? unit->GetSharedComponent<PlayerUltimateBehaviour>() : nullptr;
    if (m_BarAvailable) m_BarAvailable->SetFillAmount(0);
    // Starting from unavailable means that a unit whose ultimate is already available still gets
    // the toast and animation on the next Update.
    m_Available = false;
    PlayAvailability();
}

void UltimateBarUIObject::Update() {
    if (!m_UltBehaviour) {
        if (m_Root) m_Root->SetActive(false);
        SetAvailable(false, false);
        return;
    }
    SetPercents(m_UltBehaviour->GetPercent());
    if (m_Root) m_Root->SetActive(!m_UltBehaviour->IsUltimateActive());
    SetAvailable(m_UltBehaviour->IsUltimateAvailable(), false);
    if (!m_Bar || !m_BarLag) return;
    m_LagTimer -= engine::Time::DeltaTime();
    // Falls from 1 to 0 as the timer runs out: with a duration of 1, a quarter second after a rise
    // it is 0.75 and the curve is read at 0.25. A duration of zero reads the curve at its end.
    const float t = m_LagDuration > 0 ? engine::Clamp01(m_LagTimer / m_LagDuration) : 0;
    m_BarLag->SetFillAmount(engine::Lerp(m_ExpLagPercent, m_Bar->FillAmount(), m_LagCurve.Evaluate(1 - t)));
}

void UltimateBarUIObject::SetPercentsInternal(float percent, bool force) {
    if (!m_Bar) return;
    const float old = m_Bar->FillAmount();
    // Update calls this every frame, so an unchanged percent must not touch the timer.
    if (!force && Core::Util::Approximately(percent, old)) return;
    m_Bar->GetSceneObject()->SetActive(true);
    const bool rising = percent > old;
    if (m_BarLag) m_BarLag->GetSceneObject()->SetActive(rising);
    if (rising) {
        m_LagTimer = m_LagDuration;
        // The catch-up starts from what the lagging fill shows now, even if an earlier rise has
        // not finished.
        m_ExpLagPercent = m_BarLag ? m_BarLag->FillAmount() : old;
    } else {
        m_LagTimer = 0;
        m_ExpLagPercent = 0;
    }
    m_Bar->SetFillAmount(percent);
}

void UltimateBarUIObject::SetAvailable(bool available, bool force) {
    if (!force && available == m_Available) return;
    m_Available = available;
    if (available) ToastOverlayMenu::EnqueueToast("UltimateReady");
    PlayAvailability();
}

void UltimateBarUIObject::PlayAvailability() {
    (m_Available ? m_OnBecameAvailable : m_OnBecameUnavailable)->Play();
    (m_Available ? m_OnBecameUnavailable : m_OnBecameAvailable)->Stop();
}

void UltimateBarUIObject::OnUltimateUsed(const Ref<PlayerUltimateBehaviour>&) {
    m_OnUsed->Play();
}
