#pragma once

namespace engine {

class Json;

/// Turns the hand-written form of a rectangle (docs/content.md, "UI components") into `RectTransform`'s fields.
/// Throws `FormatException`.
Json ExpandRectShorthand(const Json& json);

} // namespace engine
