/*
 * Moves a bar's fill at once and lets a trail catch up with it over time. `SetPercents` picks the
 * loss or gain images, writes the fill and starts the lag's clock; `Update` runs that clock down
 * and `ShowLag` places the trails by it. Culling stops the updates, and `CatchUp` later takes the
 * missed time off the clock in one step. Fills and the visible pair are remembered rather than
 * read back from the images, so code that changes them elsewhere must keep those copies right.
 */
#include "combat/player/world_ui/health_bar.h"

#include <algorithm>
#include <cmath>

#include "combat/units/combat_unit.h"
#include "engine/base/destroyed_count.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "ui/animation/handlers/graphic_handlers.h"

namespace UI {

namespace {

constexpr float EPSILON = 1e-5f;
/// What a living unit shows at least, above the empty fill.
constexpr float SLIVER = 0.03f;

void SetAlpha(engine::Image* image, float alpha) {
    if (!image) return;
    Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

void SetFill(engine::Image* image, float fill) {
    if (image) image->SetFillAmount(fill);
}

template <class T>
T* SeenOf(const Ref<T>& held) {
    return held ? held.Get() : nullptr;
}

Color ColorOf(const Ref<engine::Image>& image) {
    return image ? image->GetColor() : Color::White;
}

void SetColor(const Ref<engine::Image>& image, const Color& color) {
    if (image) image->SetColor(color);
}

} // namespace

void HealthBar::Awake() {
    // `ResetColors` returns to these, so they must be taken before `SetColors` first changes the
    // images.
    m_InitialHealthColor = ColorOf(m_HealthBar);
    m_InitialHealthLaggyColor = ColorOf(m_HealthLaggyBar);
    m_InitialHealColor = ColorOf(m_HealBar);
    m_InitialHealLaggyColor = ColorOf(m_HealLaggyBar);
    // A lag that is already running keeps its updates.
    if (m_HealthLagTimer < 0) SetUpdating(false);
}

const HealthBar::Parts& HealthBar::See() const {
    const uint64_t destroyed = engine::DestroyedCount();
    // The count moves when something is destroyed, not when a reference is assigned, which is why
    // `Setup` voids the stamp.
    if (m_Parts.At == destroyed) return m_Parts;
    m_Parts = {SeenOf(m_HealthBar), SeenOf(m_HealthLaggyBar), SeenOf(m_HealBar), SeenOf(m_HealLaggyBar),
               SeenOf(m_Halftone),  SeenOf(m_FlashHandler),   destroyed};
    return m_Parts;
}

void HealthBar::Setup(const CombatUnit& unit, float percent) {
    // The references may have been set since the bar last looked at them.
    m_Parts.At = ~uint64_t{0};
    // Placing the trails first lets `SetPercents` find them at the fill, so with the default remap
    // a bar above the sliver starts without a lag.
    SetTrails(percent);
    if (m_HealLaggyBar && m_HealthBar) m_HealLaggyBar->SetColor(m_HealthBar->GetColor());
    // The colour copied above brings the health image's alpha with it, so the pair's alphas must
    // be written again.
    m_ShownPair = -1;
    ValidateLagCurve();
    SetPercents(percent);
    m_Enemy = unit.GetTeam() != Team::TeamA;
    if (m_FlashHandler) m_FlashHandler->SetAnimation(m_Enemy ? m_EnemyFlash : m_HealthFlash);
}

void HealthBar::ValidateLagCurve() {
    std::vector<engine::Keyframe> keys = m_HealthLagCurve.Keys();
    // A curve without keys would hold the trail where it is for ever: it runs straight instead.
    if (keys.empty()) keys = engine::Curve::Linear(0, 0, 1, 1).Keys();
    // The trail ends where the last key says: with 0.8 there, a drop from 1 to 0.5 would leave it
    // at 0.6.
    if (keys.back().Value < 1) keys.back().Value = 1;
    engine::Curve validated(std::move(keys));
    // The keys do not carry the wrap modes, so these are copied over separately.
    validated.PreWrap = m_HealthLagCurve.PreWrap;
    validated.PostWrap = m_HealthLagCurve.PostWrap;
    m_HealthLagCurve = std::move(validated);
}

void HealthBar::SetPercents(float percent) {
    // The trail's present place becomes the new lag's start, so a culled trail must be brought up
    // to date first.
    CatchUp();
    const bool empty = std::abs(percent) < EPSILON;
    // Zero skips the remap and empties the bar fully. With a remap of 0.2 to 1, half health fills
    // 0.6, and 1 % gives 0.208, which the sliver raises to 0.23.
    if (!empty) percent = std::lerp(m_RemapHealthPercent.x, m_RemapHealthPercent.y, percent);
    const Parts& parts = See();
    // Compared with the fill before it is overwritten below; an unchanged value counts as a gain.
    const bool loss = parts.Health && percent < ShownFill();
    ShowPair(loss);

    // A change during a lag starts from where the trail stands now and takes the full duration
    // again.
    m_HealthLagPercent = parts.HealthLaggy ? TrailFill() : percent;
    const float fill = empty ? 0.0f : std::max(percent, m_RemapHealthPercent.x + SLIVER);
    SetFill(parts.Health, fill);
    m_Fill = engine::Clamp01(fill);
    m_FillKept = true;
    SetFill(parts.Heal, fill);
    if (parts.Halftone) parts.Halftone->SetSize(fill);
    // Trails that stand at the fill already would only be drawn again where they are.
    if (parts.Health && TrailsStandAt(fill)) {
        m_HealthLagTimer = -1;
        SetUpdating(false);
        return;
    }
    m_HealthLagTimer = m_HealthLagDuration;
    SetUpdating(!m_Culled);
}

void HealthBar::ShowPair(bool loss) {
    // A bar hit again and again keeps the pair that it shows, and touches none of its four images for it.
    if (m_ShownPair == static_cast<int8_t>(loss)) return;
    const Parts& parts = See();
    SetAlpha(parts.Health, loss ? 1.0f : 0.0f);
    SetAlpha(parts.HealthLaggy, loss ? 1.0f : 0.0f);
    SetAlpha(parts.Heal, loss ? 0.0f : 1.0f);
    SetAlpha(parts.HealLaggy, loss ? 0.0f : 1.0f);
    m_ShownPair = static_cast<int8_t>(loss);
}

void HealthBar::SetTrails(float fill) {
    const Parts& parts = See();
    SetFill(parts.HealthLaggy, fill);
    SetFill(parts.HealLaggy, fill);
    m_TrailFillKept = engine::Clamp01(fill);
    m_TrailKept = true;
}

float HealthBar::TrailFill() const {
    if (m_TrailKept) return m_TrailFillKept;
    // Before the bar has set them the two trails may stand apart, and the health trail is the one that counts.
    const Parts& parts = See();
    if (parts.HealthLaggy) return parts.HealthLaggy->FillAmount();
    return parts.HealLaggy ? parts.HealLaggy->FillAmount() : 0.0f;
}

bool HealthBar::TrailsStandAt(float fill) const {
    const auto standsAt = [fill](const engine::Image* trail) { return !trail || trail->FillAmount() == fill; };
    const Parts& parts = See();
    if (!m_TrailKept) return standsAt(parts.HealthLaggy) && standsAt(parts.HealLaggy);
    return (!parts.HealthLaggy && !parts.HealLaggy) || m_TrailFillKept == fill;
}

float HealthBar::ShownFill() const {
    // Until the bar has written a fill of its own, the image's initial one counts.
    if (m_FillKept) return m_Fill;
    const engine::Image* const health = See().Health;
    return health ? health->FillAmount() : 0.0f;
}

void HealthBar::SetCulled(bool culled) {
    if (m_Culled == culled) return;
    if (culled) {
        m_Culled = true;
        m_CulledAt = engine::Time::Elapsed();
        SetUpdating(false);
        return;
    }
    // Must come before the flag is cleared, since `CatchUp` does nothing for a bar that is not
    // culled.
    CatchUp();
    m_Culled = false;
    SetUpdating(m_HealthLagTimer >= 0);
}

void HealthBar::CatchUp() {
    if (!m_Culled) return;
    const double now = engine::Time::Elapsed();
    // The updates that it sat out would have run the lag's clock down by the game time that passed.
    if (m_HealthLagTimer >= 0) {
        m_HealthLagTimer -= static_cast<float>(now - m_CulledAt);
        ShowLag();
    }
    // Moves on even with no lag running, so that one started while culled is charged only for the
    // time after its start.
    m_CulledAt = now;
}

void HealthBar::Update() {
    // The step that takes the clock below zero still places the trails at their end; the update
    // after it leaves the pass.
    if (m_HealthLagTimer < 0) return SetUpdating(false);
    m_HealthLagTimer -= engine::Time::DeltaTime();
    ShowLag();
}

void HealthBar::ShowLag() {
    // Runs from 0 to 1 as the clock runs out. With a duration of 1, 0.25 left and a straight
    // curve, a trail going from 1 to 0.4 stands at 0.55. A duration of zero jumps to the end.
    const float progress =
        m_HealthLagDuration > 0 ? 1 - std::clamp(m_HealthLagTimer / m_HealthLagDuration, 0.0f, 1.0f) : 1.0f;
    const float blend = m_HealthLagCurve.Evaluate(progress);
    // Without a health image the target equals the start, and the trails rest there.
    const float target = See().Health ? ShownFill() : m_HealthLagPercent;
    SetTrails(std::lerp(m_HealthLagPercent, target, blend));
}

void HealthBar::Flash() {
    if (UIFlashAnimationHandler* const flash = See().Flash) flash->Flash();
}

void HealthBar::SetColors(const Color& foreground, const Color& background) {
    // The new colours bring their own alphas, so the next `SetPercents` must hide and show the
    // pairs afresh.
    m_ShownPair = -1;
    SetColor(m_HealthBar, foreground);
    SetColor(m_HealthLaggyBar, foreground);
    SetColor(m_HealBar, foreground);
    SetColor(m_HealLaggyBar, background);
}

void HealthBar::ResetColors() {
    m_ShownPair = -1;
    SetColor(m_HealthBar, m_InitialHealthColor);
    SetColor(m_HealthLaggyBar, m_InitialHealthLaggyColor);
    SetColor(m_HealBar, m_InitialHealColor);
    SetColor(m_HealLaggyBar, m_InitialHealLaggyColor);
}

} // namespace UI

QUOR_REGISTER(UI::HealthBar) {
    QUOR_FIELDS(m_HealthBar, m_HealthLaggyBar, m_HealBar, m_HealLaggyBar, m_Halftone, m_HealthLagCurve,
                m_HealthLagDuration, m_EnemyFlash, m_HealthFlash, m_FlashHandler, m_RemapHealthPercent);
}
