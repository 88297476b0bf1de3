#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/bundles/asset_bundle_util.h"
#include "engine/base/containers.h"
#include "engine/scene/asset.h"

/// Which bundles travel inside the application package, by platform and manager, and how large they may be. The packer
/// writes it from the `shipped` flags of the bundles. What the static queries give lasts as long as the asset.
class StreamingBundlesConfig : public engine::DataAsset {
    QUOR_TYPE(StreamingBundlesConfig);

public:
    using Platform = AssetBundleUtil::Platform;

    static constexpr std::string_view ASSET_NAME = "StreamingBundlesConfig";

    /// The shipped bundles of one manager.
    class BuildConfig {
        QUOR_TYPE(BuildConfig);

    public:
        const std::string& BuildName() const { return m_BuildName; }
        const std::vector<std::string>& BundleNames() const { return m_StreamingBundles; }
        bool AllBundles() const { return m_StreamingBundles.empty(); }
        int BundleCount() const { return CountOf(m_StreamingBundles); }
        bool Contains(std::string_view bundle) const { return m_Set.empty() || m_Set.contains(bundle); }
        void Initialize() { m_Set = {m_StreamingBundles.begin(), m_StreamingBundles.end()}; }

    private:
        std::string m_BuildName;
        std::vector<std::string> m_StreamingBundles;
        OrderedSet<std::string> m_Set;
    };

    /// The managers' entries for some platforms.
    class PlatformConfig {
        QUOR_TYPE(PlatformConfig);

    public:
        bool IsAvailable(Platform platform) const { return HasFlag(m_Platform, platform); }
        bool TryGet(std::string_view buildName, const BuildConfig*& config) const;
        const std::vector<BuildConfig>& Configs() const { return m_Configs; }
        /// Throws `ArgumentException` for a build name that appears twice.
        void Initialize();

    private:
        Platform m_Platform = Platform::Windows;
        std::vector<BuildConfig> m_Configs;
        /// Positions in `m_Configs`.
        OrderedMap<std::string, size_t> m_Dict;
    };

    /// The budget of one bundle.
    class BundleBuildSize {
        QUOR_TYPE(BundleBuildSize);

    public:
        const std::string& Name() const { return m_BundleName; }
        float MaxSizeMB() const { return m_MaxSizeMB; }
        int64_t MaxSizeBytes() const { return BudgetInBytes(m_MaxSizeMB); }
        std::string GetDebugString() const;

    private:
        std::string m_BundleName;
        float m_MaxSizeMB = 1;
    };

    /// The budget of all shipped bundles on some platforms.
    class PlatformBuildSize {
        QUOR_TYPE(PlatformBuildSize);

    public:
        float MaxSizeMB() const { return m_MaxBuildSizeMB; }
        int64_t MaxSizeBytes() const { return BudgetInBytes(m_MaxBuildSizeMB); }
        const std::vector<BundleBuildSize>& MaxBundleSizes() const { return m_MaxBundleSizes; }
        bool IsAvailable() const { return HasFlag(m_Platform, AssetBundleUtil::GetPlatform()); }

    private:
        Platform m_Platform = Platform::Windows;
        float m_MaxBuildSizeMB = 30;
        std::vector<BundleBuildSize> m_MaxBundleSizes;
    };

    /// False when the application has none.
    static bool TryGet(Ref<StreamingBundlesConfig>& config);
    static bool HasConfigs(Platform platform, std::string_view buildName);
    static bool ContainsBundle(Platform platform, std::string_view buildName, std::string_view bundleName);
    static std::vector<const BuildConfig*> GetBuildConfigs(Platform platform, std::string_view buildName);
    static std::vector<const BuildConfig*> GetPlatformConfigs(Platform platform);
    static bool TryGetSizeLimit(PlatformBuildSize& limit);
    /// With room for whatever still rounds to the budget at one decimal.
    static int64_t BudgetInBytes(float megabytes);

    void Initialize();
    void OnLoaded() override { Initialize(); }

private:
    static std::vector<const PlatformConfig*> Covering(Platform platform);

    static inline Ref<StreamingBundlesConfig> s_Singleton;

    std::vector<PlatformConfig> m_Platforms;
    std::vector<PlatformBuildSize> m_SizeLimits;
};
