#pragma once

#include <string>
#include <utility>
#include <vector>

#include "debug/cheatmenu/cheat_menu_page.h"
#include "engine/base/containers.h"

class ItemData;
class KeyCatalogData;

/// Sets the count of any key, adds one amount to every key of a kind, and grants into the running battle's rewards.
class CheatMenuInventoryPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuInventoryPage);

public:
    std::string Name() const override { return "Inventory"; }
    void DrawGUI() override;
    void OnBecameActive() override;

private:
    void DrawOverview();
    void DrawType(const KeyCatalogData& type);
    /// True when the row routed a transaction.
    bool ItemGUI(const std::string& id, int32_t srcQuantity);
    void RefillInventory();

    /// What was typed for a key and not applied yet, by key ID.
    OrderedMap<std::string, int32_t> m_Pending;
    int32_t m_AllDelta = 10;
    Ref<KeyCatalogData> m_Selected;
    /// The holdings as they were when last looked at.
    std::optional<std::vector<std::pair<Ref<ItemData>, int32_t>>> m_InventoryItems;
};
