#pragma once

#include "engine/base/delegate.h"
#include "engine/base/ref.h"

namespace engine {
class SceneObject;
}

class RizevController;
class UberButton;

/// An on/off switch: a button whose active state is "on", and the two animations that move its knob. Held by value;
/// the menu owns the parts.
struct AnimatedSwitch {
    /// Both presses of the button call `onPressed`; the animations move `knob`.
    void Initialize(const Ref<engine::SceneObject>& knob, const Delegate<void()>& onPressed) const;
    bool IsMoving() const;
    /// Does nothing when it shows that state already.
    void Show(bool on) const;
    /// False, with nothing changed, while it is moving.
    bool TryFlip(bool& on) const;

    Ref<UberButton> Button;
    Ref<RizevController> TurnOff;
    Ref<RizevController> TurnOn;
};
