#pragma once

#include "engine/scene/asset.h"

/// The hit text that a rule shows, and whether it shows the change the effects asked for rather than the one made.
struct HitTextInfo {
    // TODO(combat/player): SOHitText, the asset of a floating hit text, in place of any data asset.
    Ref<engine::DataAsset> m_HitText;
    bool m_UseUncappedDamageDelta = false;
};
