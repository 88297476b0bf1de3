#pragma once

#include <string>

#include "engine/base/color.h"

/// The kinds of tree, as bits. A track or condition belongs in the trees whose mask shares a bit with its own. This
/// guides authors only; nothing reads it in play.
namespace ActContext {
inline constexpr int DEFAULT = 1;
inline constexpr int ANIM_TREE = 2;
inline constexpr int AI_TREE = 4;
inline constexpr int HIT_FX_TREE = 8;
inline constexpr int STATUS_FX_TREE = 16;
inline constexpr int MODEL_VIEW_TREE = 32;
} // namespace ActContext

/// The timeline colours of the track families.
namespace TrackColors {
inline constexpr Color ActVar{0.2f, 0.6f, 0.6f, 1};
inline constexpr Color Animation{0.2f, 0.6f, 0.2f, 1};
inline constexpr Color Camera{0.4f, 0.4f, 0.8f, 1};
inline constexpr Color Facing{0.6f, 0.6f, 0.2f, 1};
inline constexpr Color FX{0.7f, 0.3f, 0.7f, 1};
inline constexpr Color Move{0.2f, 0.5f, 0.8f, 1};
inline constexpr Color Room{0.5f, 0.4f, 0.3f, 1};
inline constexpr Color Shoot{0.9f, 0.5f, 0.1f, 1};
inline constexpr Color UI{0.6f, 0.6f, 0.6f, 1};
inline constexpr Color Hit{0.8f, 0.2f, 0.2f, 1};
} // namespace TrackColors

namespace Act {

/// On a track class: the group under which authoring tools list it.
struct TrackGroupAttribute {
    std::string GroupName;
};

} // namespace Act

namespace CoreTrackGroup {
inline constexpr const char* Debug = "Debug";
}

/// On a field: authoring tools don't show its members.
struct HideChildrenAttribute {};
