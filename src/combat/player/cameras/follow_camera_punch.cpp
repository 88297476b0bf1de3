/*
 * Keeps one punch per owner and moves each towards its amount or back to zero on every Update,
 * which then shifts the camera by the strongest.
 */
#include "combat/player/cameras/follow_camera_punch.h"

#include <algorithm>
#include <cmath>

#include "core/debug/debug_draw.h"
#include "core/options/quor_debug_options.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(FollowCameraPunch) {}

namespace {
/// A blend of no length reaches its end within a frame.
float SpeedFor(float amount, float seconds) {
    return std::abs(seconds) < 1e-5f ? 9999.0f : amount / seconds;
}
} // namespace

void FollowCameraPunch::Request(const Object& owner, float amount, float blendInTime) {
    // Starts again from 0, even if the owner's earlier punch was still out. An amount of 0.5 over
    // 0.1 seconds rises by 5 per second.
    m_Punches[owner.InstanceId()] = {amount, 0, SpeedFor(amount, blendInTime)};
}

void FollowCameraPunch::Remove(const Object& owner, float blendOutTime) {
    auto found = m_Punches.find(owner.InstanceId());
    if (found == m_Punches.end()) return;
    // The speed comes from the full amount, so a punch removed halfway in fades out in half of
    // blendOutTime.
    found.value().Speed = -SpeedFor(found->second.Amount, blendOutTime);
}

void FollowCameraPunch::Update(float maxDistance, Vector3 forward, Vector3& position) {
    float strongest = 0;
    const float step = engine::Time::DeltaTime();
    for (auto it = m_Punches.begin(); it != m_Punches.end(); ++it) {
        PunchRequest& request = it.value();
        // The upper bound is kept at 0 or more because std::clamp needs ordered bounds; a negative
        // amount thus pushes nothing.
        request.Punch = std::clamp(request.Punch + request.Speed * step, 0.0f, std::max(request.Amount, 0.0f));
        strongest = std::max(strongest, request.Punch);
    }
    const Vector3 before = position;
    position += forward * strongest * maxDistance;
    if (QuorDebugOptions::CameraFollowing.IsSet()) {
        Core::DebugUtil::DrawBox(before, Color::Yellow, 0.3f);
        Core::DebugUtil::DrawBox(position, Color::Red, 0.3f);
    }
}
