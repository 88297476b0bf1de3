#include "fx/quality/quality_manager.h"

#include "core/options/quor_debug_options.h"
#include "data/values/global_tunables.h"
#include "engine/device/system_info.h"

bool QualityManager::UseLowResTextures() {
    return engine::SystemInfo::SystemMemoryMB() < GlobalTunableDB::LowResAtlasMemoryThreshold() ||
           QuorDebugOptions::UILowResAtlas.IsSet();
}
