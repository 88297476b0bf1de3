#pragma once

namespace engine {

/// A collider's shape or trigger flag has changed (`Collider::MarkShapeChanged`): the trigger news, which keeps the
/// triggers that it found in the world, looks for them again.
void NoteColliderShapeChanged();

} // namespace engine
