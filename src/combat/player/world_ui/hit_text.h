#pragma once

#include "combat/player/world_ui/unit_world_ui_object.h"
#include "combat/units/hits/hit_location.h"

namespace engine {
class Text;
}

class HitInstance;
struct HitTextInfo;

/// A word or number that floats up from a hit, as a pooled effect that ends with its template's animations. It keeps
/// copies of what it shows, taken at `Setup`, since the hit record goes back to its pool as soon as the hit is over.
class HitText : public UnitWorldUIObject {
    QUOR_TYPE(HitText);

public:
    /// The most hit texts that float at once, as a phone's screen shows them: a new one past it retires the oldest that
    /// still floats, once that one has been shown for `MinShown`; until then a hit past it shows no text.
    static constexpr int MaxLive = 40;
    /// How long, in game seconds, a text floats before a newer one may retire it: long enough to be read, so that a
    /// crowded fight does not swap every number for another at each frame.
    static constexpr double MinShown = 0.25;

    /// Before a text is handed out: finds the oldest text that still floats when `MaxLive` do, which the new one
    /// retires, and hands it out in `retiring` (empty when there is room without it): the caller plays it again as the
    /// new text (`WorldUIManager::RestartPooled`) or `Retire`s it, so that the pool can hand it out again. False when
    /// that one has floated less than `MinShown`: the hit then shows no text.
    static bool MakeRoom(Ref<HitText>& retiring);
    /// Ends a text that `MakeRoom` handed out, at once.
    static void Retire(const Ref<HitText>& text);
    /// Whether `MakeRoom` would refuse a text now, without retiring any.
    static bool IsFull();
    /// Counts a text that the pool has just handed out towards `MaxLive`.
    static void Admit(const Ref<HitText>& text);
    /// Whether a text of this template over the hit would start on the main camera's screen (true without a camera).
    /// One that would not is never made: the hit draws its scatter all the same, so that the game's random numbers
    /// run the same whether or not its text shows.
    bool StartsOnScreen(const HitInstance& hit, const CombatUnit& unit) const;
    static void SkipScatter();
    virtual void Setup(const HitInstance& hit, const Ref<CombatUnit>& unit, const HitTextInfo& hitTextInfo);
    Vector3 GetOffset() const override;
    /// A text that floats off screen ends there.
    bool EndsOffScreen() const override { return true; }
    /// Its switch is the world UI object's.
    bool SwitchesQuietly() const override { return true; }
    Vector3 CloudOffset() const { return m_CloudOffset; }

private:
    // What `GetOffset` reads, which the world UI's pass asks in every frame, lies first, after the unit.
    /// At the point that the hit landed on, rather than over the unit.
    bool m_UseHitLocation = false;
    Vector3 m_CloudOffset{0};
    HitLocation m_HitLocation;
    /// The radius of the scatter.
    float m_CloudSize = 1;
};

/// A hit text that shows how much health the hit took or gave, never 0.
class HitTextDamage : public HitText {
    QUOR_TYPE(HitTextDamage);

public:
    void Setup(const HitInstance& hit, const Ref<CombatUnit>& unit, const HitTextInfo& hitTextInfo) override;
    /// The number that a change of health shows.
    static int DisplayedAmount(float deltaHealth);
    const Ref<engine::Text>& DamageText() const { return m_DamageText; }

private:
    Ref<engine::Text> m_DamageText;
};
