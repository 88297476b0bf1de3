/*
 * Draws a cheat page that lists the player's holdings or, once a kind of key is picked, each row
 * of that kind's table with an editable count. Both views draw their rows through ItemGUI, which
 * parks an edited number in m_Pending until a button routes it as a transaction. The overview
 * reads a cached list that RefillInventory rebuilds on opening and after a routed change, while
 * the view of one kind asks the inventory for its counts on each pass.
 */
#include "debug/cheatmenu/pages/cheat_menu_inventory_page.h"

#include "account/account_inventory.h"
#include "core/util/gui_util.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "run/chapter_director.h"

QUOR_REGISTER(CheatMenuInventoryPage) {}

using engine::Gui;

namespace {

constexpr float GroupSpace = 10;

engine::GuiStyle BoldLabel() {
    engine::GuiStyle style = Gui::Skin().Label;
    style.TextColor = Color(1.0f, 0.85f, 0.4f);
    return style;
}

bool IsRoomActive() {
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    return chapter && chapter->RoomState() == RoomStates::Active;
}

int32_t HeldCount(const std::string& id) {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    return inventory ? inventory->GetKeyQuantity(id) : 0;
}

} // namespace

void CheatMenuInventoryPage::OnBecameActive() {
    // RefillInventory does nothing while the optional is empty, so it has to be engaged first.
    if (!m_InventoryItems) m_InventoryItems.emplace();
    RefillInventory();
}

void CheatMenuInventoryPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    if (!KeyCatalog::Exists()) return;
    if (m_Selected) {
        DrawType(*m_Selected);
    } else {
        DrawOverview();
    }
}

void CheatMenuInventoryPage::DrawOverview() {
    const engine::GuiStyle bold = BoldLabel();
    Gui::Label("Add Items of Type", &bold);
    for (const Ref<KeyCatalogData>& type : KeyCatalog::GetValues()) {
        const Ref<IDataCatalogDB> table = type->CatalogDB();
        if (table && Gui::Button(table->DataType().Name())) m_Selected = type;
    }
    Gui::Space(GroupSpace);
    Gui::Label("Your Inventory", &bold);
    if (!m_InventoryItems) return;
    for (const auto& [item, count] : *m_InventoryItems) {
        if (!ItemGUI(item->ID(), count)) continue;
        // RefillInventory clears the list that this loop walks, so the pass ends right after it;
        // the remaining rows come back on the next pass.
        RefillInventory();
        return;
    }
}

void CheatMenuInventoryPage::DrawType(const KeyCatalogData& type) {
    const Ref<IDataCatalogDB> table = type.CatalogDB();
    const std::string typeName = table ? table->DataType().Name() : type.ID();
    {
        const engine::GuiStyle bold = BoldLabel();
        const auto row = Core::GUIUtil::UsableHorizontal::Use();
        Gui::Label(Concat("Add ", typeName), &bold);
        if (Gui::Button("Back")) {
            m_Selected = nullptr;
            return;
        }
    }
    if (!table) return;
    Gui::Space(GroupSpace);
    m_AllDelta = IntField(Concat("All ", typeName), m_AllDelta);
    if (Gui::Button("Apply")) {
        Inventory delta;
        // The amount is a change for each row, not a target: with 10, a key held 3 times is to go
        // to 13.
        for (const Ref<IDataDictItem>& row : table->CatalogData()) delta.Increase(row->ID(), m_AllDelta);
        RouteTransaction(delta);
        RefillInventory();
    }
    for (const Ref<IDataDictItem>& row : table->CatalogData()) ItemGUI(row->ID(), HeldCount(row->ID()));
}

bool CheatMenuInventoryPage::ItemGUI(const std::string& id, int32_t srcQuantity) {
    const int32_t* pending = FindValue(m_Pending, id);
    if (!pending) {
        // Without a pending edit the field shows the held count. A differing number starts an
        // edit, and the buttons appear from the next pass on.
        if (const int32_t entered = IntField(id, srcQuantity); entered != srcQuantity) m_Pending[id] = entered;
        return false;
    }
    const int32_t wanted = m_Pending[id] = IntField(id, *pending);
    if (IsRoomActive() && Gui::Button("Add to BattleRewards")) {
        // The typed number goes to the battle in full, as an addition. The pending edit stays, so
        // the button can be pressed again.
        CheatMessage::Route(
            CheatMessage::Type::TransactionBattle,
            New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceData::Cheat(), id, wanted));
        return true;
    }
    if (Gui::Button("Apply to Inventory")) {
        m_Pending.erase(id);
        // Here the typed number is a target, so only the difference is sent: 12 typed over 5 held
        // routes 7, and 3 typed routes -2.
        RouteTransaction({{id, engine::WrapSub(wanted, srcQuantity)}});
        return true;
    }
    return false;
}

void CheatMenuInventoryPage::RefillInventory() {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    // Without an inventory the list keeps its earlier content.
    if (!inventory || !m_InventoryItems) return;
    m_InventoryItems->clear();
    for (const auto& [item, count] : inventory->GetItems()) {
        if (count >= 1) m_InventoryItems->emplace_back(item, count);
    }
}
