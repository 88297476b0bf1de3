#pragma once

// The lists that the frame loop works through. Private to this folder.

#include "engine/scene/behaviour.h"

namespace engine {

/// The behaviours of each phase, in the order they were enabled.
class UpdateLists {
public:
    static void Add(Behaviour& behaviour);
    static void Remove(Behaviour& behaviour);
    /// Takes a behaviour out of one phase for good.
    static void Skip(Behaviour& behaviour, Behaviour::Phase phase);
    /// Takes a behaviour out of one phase until it is resumed.
    static void Pause(Behaviour& behaviour, Behaviour::Phase phase);
    static void Resume(Behaviour& behaviour, Behaviour::Phase phase);

    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();

private:
    static void Enter(Behaviour& behaviour, Behaviour::Phase phase);
    static void Leave(Behaviour& behaviour, Behaviour::Phase phase);
    static void Compact(Behaviour::Phase phase);
    template <void (Behaviour::*Callback)()>
    static void Run(Behaviour::Phase phase);
};

class Destruction {
public:
    static void Doom(const Ref<EngineObject>& object);
    static void Finish(const Ref<EngineObject>& object);
    /// Destroys what is due.
    static void Run();
    /// Lets go of the objects destroyed since the last call; their callbacks could be on the stack until now.
    static void DropDestroyed();
};

namespace detail {

struct RoutineRun {
    Routine Body;
    Weak<Behaviour> Owner;
    uint32_t Epoch = 0;
    bool Stopped = false;

    bool IsRunning() const;
    void Step(RoutinePromise::Caller caller);

    static RoutineHandle Start(Behaviour& owner, const Routine& body);
    static void StepAll(RoutinePromise::Caller caller);
};

} // namespace detail
} // namespace engine
