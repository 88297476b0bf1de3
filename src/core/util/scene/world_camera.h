#pragma once

#include "engine/base/ref.h"

namespace engine {
class Camera;
}

/// The camera of the game's own that shows the world while it lives, as the folders below the game see it:
/// `GameUtil::GetMainCamera` prefers it to the scene's main camera. It installs itself when it wakes and goes when it
/// is destroyed; it is held weakly.
class IWorldCamera : public virtual Object {
public:
    /// May be empty.
    virtual Ref<engine::Camera> WorldCamera() const = 0;

    static void Install(IWorldCamera& camera);
    /// Only the one installed is removed.
    static void Uninstall(IWorldCamera& camera);
    /// Empty while none is installed.
    static Ref<IWorldCamera> Installed();
};
