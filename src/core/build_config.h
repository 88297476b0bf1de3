#pragma once

namespace Core {

enum class BuildFlavour { Tavorin, Publisher };
enum class BuildPlatform { Android, IOS };

/// What a program was built as. Game code reads it at the moment of each decision, so a test may change it.
struct BuildConfig {
    bool IsRelease = false;
    /// True in the authoring tool.
    bool IsEditor = false;
    BuildFlavour Flavour = BuildFlavour::Tavorin;
    BuildPlatform Platform = BuildPlatform::Android;

    static BuildConfig& Current();
};

} // namespace Core
