#pragma once

#include "engine/scene/asset.h"

#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace MasterHarnvik::Configs {

/// One sub-environment. The icon is for tooling, and takes no part in equality.
struct Enviroment {
    std::string id;
    Ref<engine::Texture> icon;

    bool operator==(const Enviroment& other) const { return id == other.id; }
};

/// Names the environments and sub-environments that exist, and those that this build runs in.
class HubConfiguration : public engine::DataAsset {
    QUOR_TYPE(HubConfiguration);

public:
    static constexpr std::string_view ASSETNAME = "/HubConfiguration";

    /// Empty when the built-in resources have none.
    static Ref<HubConfiguration> Instance();

    const std::vector<std::string>& Environments() const { return m_Environments; }
    const std::string& CurrentEnvironment() const { return m_CurrentEnvironment; }
    const std::vector<Enviroment>& SubEnvironments() const { return m_SubEnvironments; }
    /// Empty selects the base values of every record.
    const std::string& CurrentSubEnvironment() const { return m_CurrentSubEnvironment; }

private:
    static inline constinit Ref<HubConfiguration> s_Instance;

    std::vector<std::string> m_Environments;
    std::string m_CurrentEnvironment;
    std::vector<Enviroment> m_SubEnvironments;
    std::string m_CurrentSubEnvironment;
};

} // namespace MasterHarnvik::Configs
