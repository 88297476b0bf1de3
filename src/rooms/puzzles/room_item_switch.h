#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"

namespace engine {
class Transform;
}

namespace Rooms {

/// Anything that can drive a switchable item: a stand-alone switch, another switchable, a pillar's node button.
class IRoomItemSwitch : public virtual Object {
    QUOR_TYPE(IRoomItemSwitch);

public:
    virtual bool SwitchedOn() const = 0;
    virtual const Ref<engine::Transform>& SwitchTransform() const = 0;
};

} // namespace Rooms
