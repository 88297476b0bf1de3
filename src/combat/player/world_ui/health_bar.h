#pragma once

#include "engine/base/color.h"
#include "engine/base/curve.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Scrollbar;
} // namespace engine

class CombatUnit;

namespace UI {

struct UIColorAnimation;
class UIFlashAnimationHandler;

/// One bar of health or armour. A loss drops the bar at once and a trail follows it down; a gain fills the heal bar
/// at once and the trail, in the health colour, rises to it. A living unit always shows a sliver. It takes part in the
/// update pass only while its trail moves.
class HealthBar : public engine::Behaviour {
    QUOR_TYPE(HealthBar);

public:
    void Setup(const CombatUnit& unit, float percent);
    void SetPercents(float percent);
    void Flash();
    /// While culled, the trail's clock runs on but it is neither moved nor updated: it comes back where it would be.
    void SetCulled(bool culled);

    void SetZeroFillAmount(float fill) { m_RemapHealthPercent.x = fill; }
    void SetFullFillAmount(float fill) { m_RemapHealthPercent.y = fill; }
    void SetColors(const Color& foreground, const Color& background);
    void ResetColors();

    const Ref<engine::Image>& GetHealthImage() const { return m_HealthBar; }
    const Ref<engine::Image>& GetHealthLaggyImage() const { return m_HealthLaggyBar; }
    const Ref<engine::Image>& GetHealImage() const { return m_HealBar; }
    const Ref<engine::Image>& GetHealLaggyImage() const { return m_HealLaggyBar; }
    bool IsEnemy() const { return m_Enemy; }

private:
    void Awake() override;
    void Update() override;
    void ValidateLagCurve();
    /// Sets the trails where the lag's clock says.
    void ShowLag();
    /// Brings a culled trail's clock up to now.
    void CatchUp();
    /// Shows the loss pair (the fill and its trail) or the gain pair (the heal and its trail), and hides the other.
    void ShowPair(bool loss);
    /// Sets both trails, which always stand together once the bar has set them.
    void SetTrails(float fill);
    float TrailFill() const;
    bool TrailsStandAt(float fill) const;
    float ShownFill() const;

    /// Its images, halftone and flash as last seen alive, each null when unset or gone: taken again from the references
    /// only once `engine::DestroyedCount` has moved, so that a hit or a step of the trail reads none of their
    /// lifetimes.
    struct Parts {
        engine::Image* Health = nullptr;
        engine::Image* HealthLaggy = nullptr;
        engine::Image* Heal = nullptr;
        engine::Image* HealLaggy = nullptr;
        engine::Scrollbar* Halftone = nullptr;
        UIFlashAnimationHandler* Flash = nullptr;
        uint64_t At = ~uint64_t{0};
    };
    /// `m_Parts`, taken again first if it may have changed.
    const Parts& See() const;

    // What a hit reads and writes lies first, together; what only the trail's update, a cull or a change of colours
    // reads follows.
    mutable Parts m_Parts;
    /// The fill at 0 % and at 100 %.
    Vector2 m_RemapHealthPercent{0, 1};
    float m_HealthLagDuration = 1;
    /// What the bar last wrote into its images, so that a change of health reads none of those that it leaves alone:
    /// the pair shown (-1 until the bar has set the alphas itself, and after a change of colours), and the fills of
    /// the health image and of the trails, each valid once the bar has set it.
    int8_t m_ShownPair = -1;
    bool m_FillKept = false;
    bool m_TrailKept = false;
    bool m_Culled = false;
    float m_Fill = 0;
    float m_TrailFillKept = 0;
    float m_HealthLagPercent = 1;
    float m_HealthLagTimer = -1;

    engine::Curve m_HealthLagCurve = engine::Curve::Linear(0, 0, 1, 1);
    bool m_Enemy = false;
    /// The game's clock when the lag's clock was last brought up to date while culled.
    double m_CulledAt = 0;
    Ref<engine::Image> m_HealthBar;
    Ref<engine::Image> m_HealthLaggyBar;
    Ref<engine::Image> m_HealBar;
    Ref<engine::Image> m_HealLaggyBar;
    Ref<engine::Scrollbar> m_Halftone;
    Ref<UIFlashAnimationHandler> m_FlashHandler;
    Ref<UIColorAnimation> m_EnemyFlash;
    Ref<UIColorAnimation> m_HealthFlash;
    Color m_InitialHealthColor = Color::White;
    Color m_InitialHealthLaggyColor = Color::White;
    Color m_InitialHealColor = Color::White;
    Color m_InitialHealLaggyColor = Color::White;
};

} // namespace UI
