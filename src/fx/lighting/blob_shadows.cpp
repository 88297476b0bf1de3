#include "fx/lighting/blob_shadows.h"

#include "combat/projectiles/projectile2.h"
#include "combat/units/combat_unit.h"
#include "combat/units/locators/locators.h"
#include "core/util/util.h"
#include "engine/base/fetch_order.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(BlobShadowBehaviour) {
    QUOR_FIELDS(m_Shadow, m_ShadowScaleCurve, m_ShadowSizeMod);
}
QUOR_REGISTER(CharacterShadowBlobBehaviour) {
    QUOR_FIELDS(m_ShadowBlob, m_ShadowScaleCurve, m_ShadowSizeMod);
}

namespace {

/// Whether a blob at this height needs scaling again.
bool Moved(float y, float neutral, float cached) {
    return y >= neutral && !Core::Util::ApproximatelyLowPrecision(y, cached);
}

} // namespace

void BlobShadowBehaviour::OnEnable() {
    m_NeutralYValue = 0;
    const Ref<Projectile2> projectile = GetComponent<Projectile2>();
    m_MaxScale = Vector3(1) * (projectile ? projectile->Radius() : 1.0f) * m_ShadowSizeMod;
    ScaleShadow();
}

void BlobShadowBehaviour::ScaleShadow() {
    if (!m_Shadow) return;
    const Vector3 position = GetTransform()->Position();
    if (!Moved(position.y, m_NeutralYValue, m_CachedYVal)) return;
    const float a = m_ShadowScaleCurve.Evaluate(std::min(position.y - m_NeutralYValue, MAXHEIGHT) / MAXHEIGHT);
    m_Shadow->SetPositionAndRotation({position.x, 0.2f, position.z}, Quaternion());
    m_Shadow->SetLocalScale({a * m_MaxScale.x, 0.1f, a * m_MaxScale.z});
    m_CachedYVal = position.y;
}

void CharacterShadowBlobBehaviour::OnInitializeUnit(CombatUnit& unit) {
    if (std::exchange(m_Initialized, true)) return;
    m_Unit = &unit;
    m_UnitSeen.Forget();
    m_Anchor = unit.ShadowAnchor();
    m_AnchorSeen.Forget();
    m_AnchorBoneSeen.Forget();
    m_AnchorPlaceSeen.Forget();
    for (const Ref<engine::SkinnedMeshRenderer>& renderer :
         unit.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        renderer->CastShadows = false;
    m_NeutralYValue = unit.ShadowAnchorPos().y;
    m_MaxScale = Vector3(1) * unit.GetExtents().x * m_ShadowSizeMod;
    ScaleShadow();
}

namespace {
/// A unit's blob's line of what its check reads, and the first two links up the bones that its anchor hangs from.
constinit engine::FetchOrder<3> s_Order;
} // namespace

void CharacterShadowBlobBehaviour::Update() {
    const size_t turn = s_Order.Take(engine::Time::FrameCount());
    // The anchor's bone was read just now, if it was walked.
    const engine::Transform* const bone = ScaleShadow();
    s_Order.Note(turn, {&m_BlobSeen, bone ? bone->ChainFields() : nullptr, bone ? bone->AboveChainFields() : nullptr});
}

const engine::Transform* CharacterShadowBlobBehaviour::ScaleShadow() {
    engine::Transform* const blob = m_BlobSeen.Of(m_ShadowBlob);
    CombatUnit* const unit = m_UnitSeen.Of(m_Unit);
    if (!blob || !unit) return nullptr;
    // While nothing anywhere has moved since the last check, the anchor has not either.
    const uint64_t latest = engine::Transform::LatestPoseStamp();
    if (std::exchange(m_CheckedAt, latest) == latest) return nullptr;
    // As `CombatUnit::ShadowAnchorPos` reads it, from the links up the anchor's bones alone: their kept world poses,
    // which nothing else reads of most of them, are neither read nor brought up to date.
    uint64_t stamp = 0;
    float y = 0;
    const engine::Transform* bone = nullptr;
    if (LocatorTransform* const anchor = m_AnchorSeen.Of(m_Anchor)) {
        // What `LocatorTransform::PositionFromParents` does, from the anchor's parts as last seen alive; a bone that
        // is gone is asked through the anchor, which throws as it would.
        bone = m_AnchorBoneSeen.Of(anchor->TopLevelTransform());
        const SOTransformModifier* const place = m_AnchorPlaceSeen.Of(anchor->RootLocator());
        y = (!bone   ? anchor->PositionFromParents(stamp)
             : place ? place->PositionFromParents(*bone, stamp)
                     : bone->PositionFromParents(stamp))
                .y;
    } else {
        y = unit->GetPosition().y;
    }
    if (!Moved(y, m_NeutralYValue, m_CachedYVal)) return bone;
    const float a = m_ShadowScaleCurve.Evaluate(std::min(y - m_NeutralYValue, MAXHEIGHT) / MAXHEIGHT);
    blob->SetLocalScale({a * m_MaxScale.x, 0.1f, a * m_MaxScale.z});
    m_CachedYVal = y;
    return bone;
}
