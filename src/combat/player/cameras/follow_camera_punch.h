#pragma once

#include <cstdint>

#include "engine/base/containers.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

/// Pushes the follow camera forward along its view while punches are requested. Punches do not add up: the strongest
/// of them wins. Each owner holds at most one request.
class FollowCameraPunch : public virtual Object {
    QUOR_TYPE(FollowCameraPunch);

public:
    struct PunchRequest {
        /// The fraction of a full punch.
        float Amount = 0;
        /// From 0 to `Amount`.
        float Punch = 0;
        /// Per second; negative while it fades out.
        float Speed = 0;
    };

    /// Replaces the owner's earlier request.
    void Request(const Object& owner, float amount, float blendInTime);
    /// The request stays and fades to 0.
    void Remove(const Object& owner, float blendOutTime);
    void Update(float maxDistance, Vector3 forward, Vector3& position);

private:
    // Keyed by the owner's instance id, which is never reused.
    engine::OrderedMap<int32_t, PunchRequest> m_Punches;
};
