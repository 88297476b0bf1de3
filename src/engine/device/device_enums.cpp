#include "engine/device/system_info.h"
#include "engine/reflect/register.h"

QUOR_ENUM(engine::BatteryStatus, Unknown, Charging, Discharging, NotCharging, Full);
QUOR_ENUM(engine::SystemLanguage, Unknown, English, Arabic, ChineseSimplified, ChineseTraditional, Czech, Danish, Dutch,
          Finnish, French, German, Greek, Hebrew, Hindi, Hungarian, Indonesian, Italian, Japanese, Korean, Norwegian,
          Polish, Portuguese, Romanian, Russian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese);
