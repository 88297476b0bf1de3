#include "combat/player/world_ui/hit_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_text_info.h"
#include "core/game_util.h"
#include "core/pools/pool_instance.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(HitText) {
    QUOR_FIELDS(m_CloudSize, m_UseHitLocation);
}

QUOR_REGISTER(HitTextDamage) {
    QUOR_FIELDS(m_DamageText);
}

namespace {

/// The texts handed out last, in a ring: the slot that the next one takes holds the oldest of them, and the game time
/// at which it was handed out. Each keeps the text's pooled instance, which is all that a hit asks of it, so that a
/// crowded fight, which asks the oldest at every hit, reads nothing of the text itself; and the text, which a new one
/// that retires it may play again.
struct LiveText {
    Ref<PoolInstance> Instance;
    uint32_t Use = 0;
    double Shown = 0;
    Ref<HitText> Text;
};
constinit std::array<LiveText, HitText::MaxLive> s_Live{};
constinit int s_Next = 0;

/// Whether the text is still in the use that it was admitted for: one that ended and was handed out again is newer.
bool StillFloats(const LiveText& entry) {
    const Ref<PoolInstance>& instance = entry.Instance;
    return instance && instance->UseID() == entry.Use && instance->IsActive();
}

/// Whether the oldest text has not yet been shown long enough to be read: the ones after it are younger still.
bool TooYoung(const LiveText& oldest) {
    return engine::Time::Elapsed() - oldest.Shown < HitText::MinShown;
}

} // namespace

bool HitText::MakeRoom(Ref<HitText>& retiring) {
    retiring = nullptr;
    LiveText& oldest = s_Live[static_cast<size_t>(s_Next)];
    if (!StillFloats(oldest)) return true;
    // Past the cap, a hit shows no text rather than take the place of one that the player has not had time to read.
    if (TooYoung(oldest)) return false;
    // A text whose object is gone would be made again by the pool: it is stopped here, as it would be by its caller.
    if (oldest.Text && oldest.Text->FXInstance() == oldest.Instance) {
        retiring = oldest.Text;
    } else {
        oldest.Instance->Stop(true);
    }
    return true;
}

void HitText::Retire(const Ref<HitText>& text) {
    if (const Ref<PoolInstance>& instance = text ? text->FXInstance() : nullptr) instance->Stop(true);
}

bool HitText::IsFull() {
    const LiveText& oldest = s_Live[static_cast<size_t>(s_Next)];
    return TooYoung(oldest) && StillFloats(oldest);
}

void HitText::Admit(const Ref<HitText>& text) {
    const Ref<PoolInstance>& instance = text ? text->FXInstance() : nullptr;
    if (!instance) return;
    s_Live[static_cast<size_t>(s_Next)] = {instance, instance->UseID(), engine::Time::Elapsed(), text};
    s_Next = (s_Next + 1) % MaxLive;
}

bool HitText::StartsOnScreen(const HitInstance& hit, const CombatUnit& unit) const {
    const Ref<engine::Camera> camera = GameUtil::GetMainCamera();
    if (!camera) return true;
    const Ref<engine::Transform>& root = unit.GetRootTransform();
    if (!root) return true;
    // Where `GetOffset` puts it, less the scatter, which the margin takes in.
    const Vector3 lift = m_Floating ? Vector3(0, unit.GetExtents().y, 0) : Vector3(0);
    const Vector3 point =
        m_UseHitLocation ? hit.GetHitLocation().Origin
                         : root->Position() + root->TransformDirection(GetOffsetRaw()) + unit.GetWorldUIOffset() + lift;
    return OnScreen(*camera, point);
}

void HitText::SkipScatter() {
    engine::Random::InsideUnitSphere();
}

void HitText::Setup(const HitInstance& hit, const Ref<CombatUnit>& unit, const HitTextInfo&) {
    UnitWorldUIObject::Setup(unit);
    m_HitLocation = hit.GetHitLocation();
    Vector3 cloud = engine::Random::InsideUnitSphere() * m_CloudSize;
    cloud.y = std::abs(cloud.y);
    cloud.z = std::abs(cloud.z);
    m_CloudOffset = cloud;
}

Vector3 HitText::GetOffset() const {
    return (m_UseHitLocation ? m_HitLocation.Origin : UnitWorldUIObject::GetOffset()) + m_CloudOffset;
}

void HitTextDamage::Setup(const HitInstance& hit, const Ref<CombatUnit>& unit, const HitTextInfo& hitTextInfo) {
    HitText::Setup(hit, unit, hitTextInfo);
    const float change = hitTextInfo.m_UseUncappedDamageDelta ? hit.UncappedDeltaHealth() : hit.ResultDeltaHealth();
    // A whole positive number: the plain conversion writes what the general formatter would, without parsing a form.
    if (m_DamageText) m_DamageText->SetText(std::to_string(DisplayedAmount(change)));
}

int HitTextDamage::DisplayedAmount(float deltaHealth) {
    const int64_t rounded = engine::RoundToInt64(deltaHealth);
    return static_cast<int>(std::clamp<int64_t>(rounded < 0 ? -rounded : rounded, 1, INT32_MAX));
}
