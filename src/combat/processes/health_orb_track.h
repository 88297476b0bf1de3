#pragma once

#include "combat/projectiles/shooting/shoot_tracks.h"

/// Shoots a health orb from a dying unit when the run's accumulated orb weight is due: each death adds a weight drawn
/// from the unit's own stats and scaled by the chapter, and the orb comes once the sum reaches the threshold.
class HealthOrbTrack : public ShootAtTrack {
    QUOR_TYPE(HealthOrbTrack);

public:
    bool TryStart(const Ref<ActParams>& params) override;
};
