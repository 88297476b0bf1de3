#pragma once

#include <string>

#include "engine/base/event.h"
#include "engine/base/ref.h"

/// One challenge as its owner keeps it at run time: a task's or an event's challenge, or an achievement's current
/// tier. `Progress` is what the server last confirmed; what the client counted since is the owner's pending delta.
class IChallengeInfo : public virtual Object {
public:
    /// The challenge row's ID, or for an achievement its current tier's.
    virtual std::string ID() const = 0;
    virtual int Target() const = 0;
    virtual int Progress() const = 0;
    virtual bool Claimed() const = 0;
    /// The task, the event or the achievement's set the challenge belongs to; local progress is kept under it.
    virtual std::string FeatureId() const = 0;

    /// May pass 1 while the progress is above the target.
    virtual float NormalizedProgress() const {
        return Target() > 0 ? static_cast<float>(Progress()) / static_cast<float>(Target()) : 0.0f;
    }
    virtual bool IsClaimable() const { return !Claimed() && Progress() >= Target(); }

    Event<> OnProgressChanged;
    Event<> OnClaimed;
};
