/*
 * Keeps a button's active flag and the knob's animations in step: Show starts the animation for
 * the new state and then stores the flag.
 */
#include "ui/buttons/animated_switch.h"

#include "ui/animation/rizev_controller.h"
#include "ui/buttons/uber_button.h"

void AnimatedSwitch::Initialize(const Ref<engine::SceneObject>& knob, const Delegate<void()>& onPressed) const {
    Button->RegisterOnActivePressed(onPressed);
    Button->RegisterOnInactivePressed(onPressed);
    TurnOff->Initialize(knob);
    TurnOn->Initialize(knob);
}

bool AnimatedSwitch::IsMoving() const {
    return TurnOff->IsPlaying() || TurnOn->IsPlaying();
}

void AnimatedSwitch::Show(bool on) const {
    if (Button->IsActive() == on) return;
    (on ? TurnOn : TurnOff)->Play();
    Button->SetActive(on);
}

bool AnimatedSwitch::TryFlip(bool& on) const {
    // A refused flip leaves `on` unwritten, so callers must check the result first.
    if (IsMoving()) return false;
    on = !Button->IsActive();
    Show(on);
    return true;
}
