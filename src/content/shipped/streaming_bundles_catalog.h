#pragma once

#include <string>
#include <string_view>

#include "engine/base/containers.h"
#include "engine/scene/routine.h"

namespace engine {
class AssetBundleManifest;
}
class ABMBase;

/// Which of a manager's bundles are served from the application package. A shipped bundle of which the host has another
/// version is "hotfixed", and is downloaded like a missing one.
class StreamingBundlesCatalog : public virtual Object {
public:
    /// The manager must have its manifest.
    Routine Initialize(Ref<ABMBase> abm);

    bool Contains(std::string_view bundleName) const { return m_Catalog.contains(bundleName); }
    bool TryGetStreamingPath(std::string_view bundleName, std::string& path) const;
    /// Whether the restricted download mode lets the bundle through.
    bool AllowDownload(std::string_view bundleName) const {
        return !m_IsConfigured || m_HotfixedBundles.contains(bundleName);
    }
    const OrderedSet<std::string>& HotfixedBundles() const { return m_HotfixedBundles; }
    bool HasAnyBundleBeenHotfixed() const { return !m_HotfixedBundles.empty(); }

    /// Puts the hotfixed bundles on the manager's background list, once its queue knows them.
    void QueueHotfixedBundles() const;

private:
    bool IsListed(const std::string& bundleName) const;
    void HotfixAllListed();
    void Compare(const engine::AssetBundleManifest& shipped, const std::string& folder);

    Weak<ABMBase> m_ABM;
    OrderedMap<std::string, std::string> m_Catalog;
    OrderedSet<std::string> m_HotfixedBundles;
    bool m_IsConfigured = false;
};
