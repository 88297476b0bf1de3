#pragma once

#include "engine/base/event.h"

namespace engine {

/// Work that the engine does between frames, in the order it was asked for, whether or not anybody polls it.
class AsyncOperation : public virtual Object {
public:
    /// Runs `work` before the next frame. An exception is logged, and the operation still ends.
    static Ref<AsyncOperation> Schedule(Delegate<void()> work);

    bool IsDone() const { return m_Done; }
    float Progress() const { return m_Done ? 1.0f : 0.0f; }

    Event<> Completed;

protected:
    void Start(Delegate<void()> work);

private:
    friend void RunAsyncOperations();

    Delegate<void()> m_Work;
    bool m_Done = false;
};

} // namespace engine
