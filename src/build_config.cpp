#include "core/build_config.h"

// The only file that is compiled differently for each program; see quor_program in cmake/targets.cmake.
Core::BuildConfig& Core::BuildConfig::Current() {
    static BuildConfig config{
        .IsRelease = QUOR_RELEASE, .IsEditor = QUOR_EDITOR, .Flavour = BuildFlavour::QUOR_FLAVOUR};
    return config;
}
