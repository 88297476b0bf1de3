/*
 * Loads the gear content of a loadout as one handle: the constructor starts a catalogue load for
 * each listed piece of gear, and IsDone and Unload then treat the stored handles as a group.
 */
#include "content/bundles/bundle_gear_handle.h"

#include "content/bundles/content_abm.h"
#include "engine/base/format.h"
#include "fx/models/so_gear_content.h"
#include "meta/gear/equipped_gear.h"
#include "meta/gear/gear_data.h"

BundleGearHandle::BundleGearHandle(const Loadout::EquippedGear& equippedGear, bool hiFi)
    : BaseBundleHandle(ContentABM::Instance()) {
    const Ref<ABM> manager = ContentABM::Instance();
    // Without a manager m_Entries stays empty, so IsDone is true at once.
    if (!manager) return;
    for (const auto& [slot, gear] : GetGearData(equippedGear)) {
        const std::string content = hiFi ? gear->GearHiFiContentName() : gear->GearContentName();
        // Gear that the catalogue does not list is skipped, so it neither delays IsDone nor leaves
        // an entry.
        if (!manager->CatalogHasAsset(content)) continue;
        if (auto handle = manager->LoadAssetAsyncFromCatalog<SOGearContent>(content))
            m_Entries.emplace_back(slot, std::move(handle));
    }
}

std::string BundleGearHandle::ToString() const {
    std::string text = "BundleGearHandle(";
    for (const auto& [slot, handle] : m_Entries) text += Concat(slot, ": ", handle->GetAssetName(), " ");
    return text + ")";
}

bool BundleGearHandle::IsDone() const {
    for (const auto& [slot, handle] : m_Entries) {
        if (!handle->IsDone()) return false;
    }
    return true;
}

void BundleGearHandle::Unload() {
    for (const auto& [slot, handle] : m_Entries) handle->Unload();
}
