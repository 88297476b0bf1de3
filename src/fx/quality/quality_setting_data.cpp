#include "fx/quality/quality_setting_data.h"

#include "engine/reflect/register.h"

QUOR_ENUM(QualitySettingData::Shaders, Low, Normal);
QUOR_ENUM(QualitySettingData::Shadows, Off, On);
QUOR_ENUM(QualitySettingData::FrameRateCap, CappedMax, Capped30, Capped40, Capped60, Off);
QUOR_ENUM(QualitySettingData::Resolution, Low, Normal);
QUOR_ENUM(QualitySettingData::Post, Off, On, Fancy);
QUOR_ENUM(QualitySettingData::EnvironmentFX, Off, On);
