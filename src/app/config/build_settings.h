#pragma once

#include <string>

#include "engine/scene/asset.h"

/// Says which build this is. The build pipeline writes it as the built-in resource "build_settings".
class BuildSettings : public engine::DataAsset {
    QUOR_TYPE(BuildSettings);

public:
    // The switches of the build pipeline.
    static constexpr const char* ARG_BUILD_ENV = "-build_env";
    static constexpr const char* ARG_BUILD_TYPE = "-build_type";
    static constexpr const char* ARG_PROD_BUILD = "-prodBuild";
    static constexpr const char* ARG_PUBLISHER_BUILD = "-publisher_build";
    static constexpr const char* ARG_EXTERNAL = "-external";
    static constexpr const char* ARG_TAVORIN = "-tavorinBuild";
    static constexpr const char* ARG_BUILD_NUM = "-build_num";
    static constexpr const char* ARG_SVN_NUM = "-svn_num";
    static constexpr const char* ARG_DEFAULT_SEED = "-defaultseed";
    static constexpr const char* ARG_DISABLE_FPS = "-disableFPS";
    static constexpr const char* ARG_HLOGS = "-hlogs_disabled";
    static constexpr const char* ARG_ANALYTICS_OPT_IN = "-analytics_auto_opt_in";
    static constexpr const char* ARG_JOYSTICK = "-joystick_playtest";
    static constexpr const char* ARG_OUTPUT_DIR = "-outputDir";
    static constexpr const char* ARG_AAB_BUILD = "-aabBuild";
    static constexpr const char* ARG_PROFILE = "-profile";

    /// Without the resource, a record of the defaults.
    static Ref<BuildSettings> Instance();

    /// A debug option can override each of these three.
    int32_t BuildNumber() const;
    std::string BuildEnv() const;
    std::string BuildSubEnv() const;

    int32_t SvnRevision = 0;
    std::string BuildType = "debug";

private:
    static inline constinit Ref<BuildSettings> s_BuildSettings;

    int32_t m_BuildNumber = 0;
    std::string m_BuildEnv = "error";
    std::string m_BuildSubEnv = "error";
};
