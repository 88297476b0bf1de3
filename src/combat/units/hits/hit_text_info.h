#pragma once

#include "engine/base/ref.h"

class HitText;

/// The hit text that a rule shows, and whether it shows the change the effects asked for rather than the one made.
struct HitTextInfo {
    /// The template of the text.
    Ref<HitText> m_HitText;
    bool m_UseUncappedDamageDelta = false;
};
