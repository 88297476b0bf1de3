#include "app/config/hub_configuration.h"

#include "app/config/mh_config.h"
#include "engine/assets/resources.h"
#include "engine/base/format.h"
#include "engine/gfx/texture.h"

using namespace MasterHarnvik::Configs;

QUOR_REGISTER(Enviroment) {
    QUOR_FIELDS(id, icon);
}

QUOR_REGISTER(HubConfiguration) {
    QUOR_FIELDS(m_Environments, m_CurrentEnvironment, m_SubEnvironments, m_CurrentSubEnvironment);
}

Ref<HubConfiguration> HubConfiguration::Instance() {
    if (!s_Instance) s_Instance = engine::Resources::Load<HubConfiguration>(Concat(MHConfigSO::PATH, ASSETNAME));
    return s_Instance;
}
