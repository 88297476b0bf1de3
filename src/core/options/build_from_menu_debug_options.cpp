/*
 * Declares the switches of a build, each hidden by `Never`.
 */
#include "core/options/build_from_menu_debug_options.h"

#include "core/options/declare_options.h"

QUOR_DEBUG_OPTIONS(BuildFromMenuDebugOptions) {
    constexpr std::string_view group = DebugOption::Group::Build;
    // The name doubles as the key of the saved value, so a renamed option loses what was saved.
    TavorinBuild.Declare(group, "-tavorinBuild", {.ShowIf = Never});
    PublisherBuild.Declare(group, "-publisher_build", {.ShowIf = Never});
    AabBuild.Declare(group, "-aabBuild", {.ShowIf = Never});
    ProdBuild.Declare(group, "-prodBuild", {.ShowIf = Never});
    // Reads as on in a release build whatever is saved; elsewhere it starts on until a saved value
    // differs.
    AnalyticsAutoOptIn.Declare(group, "-analytics_auto_opt_in", {.Default = On, .Release = AlwaysOn, .ShowIf = Never});
    DisableFPS.Declare(group, "-disableFPS", {.ShowIf = Never});
    OutputName.Declare(group, "OutputName", {.ShowIf = Never});
    OutputDirector.Declare(group, "OutputDir", {.ShowIf = Never});
}
