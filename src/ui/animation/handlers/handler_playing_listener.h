#pragma once

#include "engine/base/ref.h"

namespace UI {

/// Told when an animation handler that it listens to starts or stops playing, so that one who asks every frame
/// whether any of its handlers plays can keep a count instead of asking each of them. A destroyed handler counts as
/// stopped.
class IHandlerPlayingListener : public virtual Object {
public:
    virtual void OnHandlerPlayingChanged(bool playing) = 0;
};

} // namespace UI
