#pragma once

#include <string>

#include "engine/base/delegate.h"
#include "engine/base/object.h"

/// The ad network's rewarded videos, as the platform gives them.
class IRewardedAdController : public virtual Object {
public:
    using Action = Delegate<void()>;

    virtual bool IsRewardedVideoAvailable() const = 0;
    /// Calls exactly one of the two on the main thread, perhaps frames later: `onWatched` once the whole video has been
    /// watched, `onFailed` when it could not be shown or was closed early.
    virtual void ShowRewardedVideo(const std::string& placement, const Action& onWatched, const Action& onFailed) = 0;
};
