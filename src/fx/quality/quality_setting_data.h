#pragma once

#include <string>
#include <vector>

// TODO(fx/quality): make this the row of QualitySettingDB, with its fields and look-ups.
/// A quality tier: how much the device is asked to draw.
class QualitySettingData {
public:
    enum class Shaders { Low, Normal };
    enum class Shadows { Off, On };
    enum class FrameRateCap { CappedMax, Capped30, Capped40, Capped60, Off };
    enum class Resolution { Low, Normal };
    enum class Post { Off, On, Fancy };
    enum class EnvironmentFX { Off, On };

    static constexpr const char* LowID = "Low";
    static constexpr const char* MediumID = "Medium";
    static constexpr const char* HighID = "High";
    static constexpr const char* UltraID = "Ultra";

    /// The tiers that the table must hold.
    static std::vector<std::string> VALIDATE_IDS_EXIST() { return {LowID, MediumID, HighID, UltraID}; }
};
