#pragma once

#include <string_view>
#include <vector>

#include "core/services/mono_director.h"
#include "ui/animation/rizev_controller.h"

class RizevController;
class SORoomEndcapTrigger;
namespace engine {
class Animator;
}

/// Something in the room that reacts to named room triggers while it is enabled.
class RoomTriggerable : public MonoDirectorBehaviour {
    QUOR_TYPE(RoomTriggerable);

public:
    /// Tells every enabled triggerable.
    static void Trigger(std::string_view trigger);

    virtual void OnTrigger(std::string_view trigger) = 0;
};

/// Passes every room trigger on to the animators of its object and below it, as an animator trigger of that name.
class RoomTriggerableAnimator : public RoomTriggerable {
    QUOR_TYPE(RoomTriggerableAnimator);

public:
    void OnTrigger(std::string_view trigger) override;

private:
    /// Found on first use.
    std::vector<Ref<engine::Animator>> m_Animators;
    bool m_Collected = false;
};

/// Plays the UI animation of each record whose trigger is broadcast.
class RoomTriggerableRizev : public RoomTriggerable, public IRizevControllerSource {
    QUOR_TYPE(RoomTriggerableRizev);

public:
    struct RizevTriggerable {
        QUOR_TYPE(RoomTriggerableRizev::RizevTriggerable);

    public:
        Ref<SORoomEndcapTrigger> Trigger;
        Ref<RizevController> Controller = New<RizevController>();
    };

    void OnTrigger(std::string_view trigger) override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;

    std::vector<RizevTriggerable> m_RizevTriggerables;
};
