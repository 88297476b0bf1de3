#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/ref.h"

/// The list of the intro bundles in the application package.
class StreamingBundlesManifest : public virtual Object {
    QUOR_TYPE(StreamingBundlesManifest);

public:
    using BundlesByManager = OrderedMap<std::string, std::vector<std::string>>;

    static constexpr const char* MANIFEST_NAME = "intro_bundle_manifest.json";
    static constexpr float DEFAULT_MAX_IOS_SIZE = 60;
    static constexpr float DEFAULT_MAX_ANDROID_SIZE = 50;

    /// Throws for a text that is no such list.
    static Ref<StreamingBundlesManifest> FromJson(std::string_view text);

    /// For the running platform, manager by manager; a name may repeat.
    std::vector<std::string> GetBundleNames() const;
    /// Any name but exactly "Android" or "iOS" gives those of Windows.
    const BundlesByManager& GetPlatformBundles(std::string_view platformName) const;
    const BundlesByManager& GetBundlesByManagerForPlatform(std::string_view platformName) const {
        return GetPlatformBundles(platformName);
    }
    const BundlesByManager& GetCurrentPlatformBundles() const;
    const BundlesByManager& GetBundlesByManager() const { return GetCurrentPlatformBundles(); }

    /// In mebibytes, for the running platform.
    float MaxBundleBuildSize() const;
    bool FailOversizeBuilds() const { return m_FailOversizeBuilds; }

private:
    BundlesByManager m_iOS;
    BundlesByManager m_Android;
    BundlesByManager m_Windows;
    float m_MaxIosSize = DEFAULT_MAX_IOS_SIZE;
    float m_MaxAndroidSize = DEFAULT_MAX_ANDROID_SIZE;
    bool m_FailOversizeBuilds = false;
};
