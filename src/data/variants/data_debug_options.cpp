/*
 * Declares the option that chooses which data variants are used and fills its dropdown with the
 * names from the current data configuration.
 */
#include "data/variants/data_debug_options.h"

#include "core/options/declare_options.h"
#include "data/variants/static_data_config.h"

QUOR_DEBUG_OPTIONS(Data::DebugOptions) {
    IncludeVariants.Declare(
        DebugOption::Group::Data, "Include Variants", GetVariants(),
        {.Default = OnDevice,
         .Release = AlwaysOn,
         .Tooltip = "Runtime:\n  Disabled - ignore variants\n  Enabled - default\n  Input - force use x variant\n"
                    "Editor:\n  Disabled - don't import variants\n  Enabled - import base & all variants\n"
                    "  Input - import base & variant x"});
}

std::vector<std::string> Data::DebugOptions::GetVariants() {
    std::vector<std::string> names;
    Ref<StaticDataConfig> config;
    if (!StaticDataConfig::TryGet(config)) return names;
    // `true` adds the base, which has no folder among the variants and would otherwise be missing
    // from the choices.
    for (const auto& [name, variant] : config->BuildVariantsDictionary(true)) names.push_back(name);
    return names;
}
