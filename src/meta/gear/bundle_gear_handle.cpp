/*
 * Turns worn gear into a list of asynchronous content loads, keyed by slot. The constructor starts
 * the loads and is the only code that fills the list; polling, unloading and printing just walk it
 * afterwards. A piece without content, or whose asset the catalogue lacks, leaves no entry, so a
 * handle with nothing to load reports itself done at once.
 */
#include "meta/gear/bundle_gear_handle.h"

#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "fx/models/so_gear_content.h"
#include "meta/gear/equipped_gear.h"
#include "meta/gear/gear_data.h"

BundleGearHandle::BundleGearHandle(const Loadout::EquippedGear& equippedGear, bool hiFi)
    : BaseBundleHandle(ContentABM::Instance()) {
    const Ref<ABM> manager = ContentABM::Instance();
    if (!manager) return;
    for (const auto& [slot, gear] : GetGearData(equippedGear)) {
        const std::string content = hiFi ? gear->GearHiFiContentName() : gear->GearContentName();
        // The standard name is tested in both modes, so a piece without standard content loads
        // nothing even when `hiFi` is set. An empty high-detail name is left to the catalogue
        // test.
        if (gear->GearContentName().empty()) continue;
        // A gear row may leave out its high-detail content, and menus then show no parts for it.
        if (!manager->CatalogHasAsset(content)) {
            if (!hiFi)
                Core::DebugUtil::Error("[BundleGearHandle] GearData ", gear->ID(), " names the content asset ", content,
                                       " that no bundle holds");
            continue;
        }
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

Ref<BundleGearHandle> ContentABM::LoadGearAsync(const Loadout::EquippedGear& gear, bool hiFi) {
    return New<BundleGearHandle>(gear, hiFi);
}
