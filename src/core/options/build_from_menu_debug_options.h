#pragma once

#include "core/options/debug_option.h"

/// Switches for making a build, which the options page never shows.
struct BuildFromMenuDebugOptions : DebugOptionList<BuildFromMenuDebugOptions> {
    static inline Toggle TavorinBuild, PublisherBuild, AabBuild, ProdBuild, AnalyticsAutoOptIn, DisableFPS;
    static inline String OutputName, OutputDirector;

    static void Declare();
};
