#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/bundles/bundle_handles.h"
#include "run/battle_context.h"

class SOGearContent;

/// The content assets of a loadout's worn gear, loading or loaded, by slot row ID.
class BundleGearHandle : public BaseBundleHandle {
public:
    using Entry = std::pair<std::string, Ref<BundleAssetHandle<SOGearContent>>>;

    /// Asks for the content of each worn piece that the content catalogue knows; the high-detail content when `hiFi`.
    BundleGearHandle(const Loadout::EquippedGear& equippedGear, bool hiFi);

    std::string ToString() const override;
    /// Every content asset has loaded, or failed.
    bool IsDone() const override;
    void Unload() override;
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
};

namespace ContentABM {

/// Starts loading the content of each worn piece that the catalogue knows, the high-detail one when `hiFi`.
Ref<BundleGearHandle> LoadGearAsync(const Loadout::EquippedGear& gear, bool hiFi);

} // namespace ContentABM
