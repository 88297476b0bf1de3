#pragma once

// TODO(fx/quality): choose and apply the quality tier here.
/// Decides how much the device is asked to draw.
class QualityManager {
public:
    /// On a device with little memory, or when the debug option asks for it.
    static bool UseLowResTextures();
};
