#include "app/config/build_settings.h"

#include "core/options/quor_debug_options.h"
#include "engine/assets/resources.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(BuildSettings) {
    QUOR_FIELDS(m_BuildNumber, SvnRevision, m_BuildEnv, m_BuildSubEnv, BuildType);
}

Ref<BuildSettings> BuildSettings::Instance() {
    if (!s_BuildSettings) s_BuildSettings = engine::Resources::Load<BuildSettings>("build_settings");
    if (!s_BuildSettings) s_BuildSettings = New<BuildSettings>();
    return s_BuildSettings;
}

int32_t BuildSettings::BuildNumber() const {
    int32_t forced = 0;
    return QuorDebugOptions::ForceBuildNumber.IsIntSet(forced) ? forced : m_BuildNumber;
}

std::string BuildSettings::BuildEnv() const {
    std::string forced;
    return QuorDebugOptions::ForceBuildEnvironment.IsStringSet(forced) ? forced : m_BuildEnv;
}

std::string BuildSettings::BuildSubEnv() const {
    std::string forced;
    return QuorDebugOptions::ForceBuildSubEnvironment.IsStringSet(forced) && forced != "none" ? forced : m_BuildSubEnv;
}
