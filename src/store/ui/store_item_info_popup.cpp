/*
 * Shows what a store item may contain: its texts and pictures, a panel of rarity chances and a
 * scrolling list of entries. OnOpen drives it all: it removes the last list, fills the main view,
 * sets up the rarity widgets and lists the dispenser's items in the order of CompareItems. The
 * chance shown for a rarity comes from the item's rarity row, while CalculateProbability works
 * from the dispenser summary that Setup keeps. m_WidgetInstances carries the entries over to the
 * next opening, which destroys them.
 */
#include "store/ui/store_item_info_popup.h"

#include <algorithm>

#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_probability_summary.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_vis_data_widget.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/loot/item_table.h"
#include "meta/gear/gear_data.h"
#include "store/purchases/account_store.h"
#include "store/tables/store_item_data.h"
#include "store/tables/store_item_visuals.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(StoreItemInfoPopupRarityWidget) {
    QUOR_FIELD(m_RarityID).Mark(Data::Validate::String::ForeignKey<GearRarityDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_CardImage, m_NameText, m_ProbabilityText);
    QUOR_FIELD(m_ProbabilityLocTerm).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(StoreItemInfoPopup) {
    QUOR_FIELDS(m_VisDataWidget, m_ExampleWidget, m_ExampleParent, m_ExampleScrollRect, m_InfoButton, m_CloseInfoButton,
                m_RarityWidgetContainer, m_RarityWidgets);
}

namespace {

// Throws for an unknown ID, so CompareItems can use both items without testing for null.
Ref<ItemData> CatalogItem(const std::string& id) {
    Ref<ItemData> item;
    if (!KeyCatalog::TryGetFromCatalog(id, item)) throw engine::KeyNotFoundException("Can't find Key with ID: " + id);
    return item;
}

} // namespace

// The rarity widget.

void StoreItemInfoPopupRarityWidget::Setup(const Ref<ItemDispenserProbabilitySummary>& summary,
                                           const Ref<StoreItemData>& item) {
    // The rarity is resolved first because the chance below and IsItemValid both read m_Rarity.
    if (!GearRarityDB::TryGet(m_RarityID, m_Rarity))
        throw engine::KeyNotFoundException("Can't find GearRarityData with ID " + m_RarityID);
    // Kept before the early return, so CalculateProbability has its summary even for an item with
    // no rarity row.
    m_Summary = summary;
    m_Item = item;
    const Ref<StoreItemRarityVisData> rarities = item->RarityVisData();
    // OnOpen has already tested this for its own calls; without the row the texts and picture stay
    // as they were.
    if (!rarities) return;
    m_Probability = rarities->GetProbability(m_Rarity->ID());
    // The chance is a fraction and the text takes a percentage: 0.125 is passed as 12.5.
    if (m_ProbabilityText) m_ProbabilityText->SetText(LocUtil::Localize(m_ProbabilityLocTerm, m_Probability * 100.0f));
    if (m_NameText) m_NameText->SetText(m_Rarity->LocalizedName());
    SpriteUtil::SetImageSprite(m_CardImage, m_Rarity->CardImage());
}

// Picks the chances of the items that IsItemValid accepts and leaves it to ItemTable to combine
// them. Without a summary the answer is 0.
float StoreItemInfoPopupRarityWidget::CalculateProbability() const {
    if (!m_Summary) return 0;
    std::vector<float> chances;
    for (const auto& [id, chance] :
         m_Summary->FilterProbabilities(Bind(this, &StoreItemInfoPopupRarityWidget::IsItemValid)))
        chances.push_back(chance);
    return ItemTable::CalculateProbability(chances);
}

// Looks for the ID among gear first and then among gear kits; an item that is neither counts for
// no rarity. Setup must have run, since the comparison is with the rarity it resolved.
bool StoreItemInfoPopupRarityWidget::IsItemValid(const std::string& itemID) const {
    if (Ref<GearData> gear; GearDB::TryGet(itemID, gear)) return gear->Rarity() == m_Rarity;
    if (Ref<GearKitData> kit; GearKitDB::TryGet(itemID, kit)) return kit->Rarity() == m_Rarity;
    return false;
}

// The popup.

void StoreItemInfoPopup::OnInitialize() {
    // The close button is not wired either, because the info button is what opens the panel.
    if (!m_InfoButton) return;
    m_InfoButton->RegisterOnActivePressed(Bind(this, &StoreItemInfoPopup::ToggleRarities));
    if (m_CloseInfoButton) m_CloseInfoButton->RegisterOnActivePressed(Bind(this, [this] { ShowRarities(false); }));
}

void StoreItemInfoPopup::ShowRarities(bool shown) {
    if (m_RarityWidgetContainer) m_RarityWidgetContainer->SetActive(shown);
}

void StoreItemInfoPopup::ToggleRarities() {
    // Without a container this asks for false, which ShowRarities then ignores.
    ShowRarities(m_RarityWidgetContainer && !m_RarityWidgetContainer->ActiveSelf());
}

void StoreItemInfoPopup::OnOpen(const Ref<StoreItemInfoPopupData>& data) {
    // Done before the steps below that can throw or return early, so the previous item's entries
    // are not left in the list.
    for (const auto& widget : m_WidgetInstances) {
        if (widget) engine::Destroy(widget->GetSceneObject());
    }
    m_WidgetInstances.clear();
    const Ref<StoreItemData>& item = data->Item;
    const Ref<StoreItemVisData> vis = item->ExtraVis();
    // The main view has no other source for its name and pictures, so an item without this row is
    // refused with its ID in the message.
    if (!vis)
        throw engine::InvalidOperationException(Concat("StoreItem ", item->ID(),
                                                       " does not have an ExtraVis reference. This is not supported "
                                                       "for this menu."));
    if (m_VisDataWidget) m_VisDataWidget->Setup(vis);
    const bool hasRarities = static_cast<bool>(item->RarityVisData());
    if (m_InfoButton) m_InfoButton->GetSceneObject()->SetActive(hasRarities);
    // The panel starts closed, even if it was open when the popup was last used.
    ShowRarities(false);
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    // The dispenser comes from the store; without the store the popup still shows its main view.
    if (!store) return;
    const Ref<ItemDispenserData> dispenser = store->GetDispenser(*item);
    if (hasRarities && dispenser) {
        // One summary is built and shared by all the rarity widgets.
        const auto summary = dispenser->GetSummary(true)->CreateProbabilitySummary();
        for (const auto& widget : m_RarityWidgets) {
            if (widget) widget->Setup(summary, item);
        }
    }
    // m_ExampleParent is not tested because ListItems can fall back on the scroll view's content.
    if (m_ExampleWidget && m_ExampleScrollRect && dispenser) ListItems(*item);
}

// Relies on OnOpen having tested the template widget, the scroll view, the store and the
// dispenser, as it uses all four without a check of its own.
void StoreItemInfoPopup::ListItems(const StoreItemData& item) {
    // The template is active while it is copied, and is hidden again after the loop so that it
    // does not show as an entry itself.
    m_ExampleWidget->GetSceneObject()->SetActive(true);
    ItemRanges ranges;
    Director::Get<AccountStore>()->GetDispenser(item)->GetSummary(true)->FlattenItems(ranges);
    std::vector<std::string> ids;
    for (const auto& entry : ranges) ids.push_back(entry.first);
    // The stable sort keeps items that compare as equal, such as two pieces of gear with the same
    // rarity and slot, in the order in which the ranges gave them.
    std::ranges::stable_sort(ids, [](const std::string& x, const std::string& y) { return CompareItems(x, y) < 0; });
    const Ref<engine::Transform> parent = m_ExampleParent ? Ref<engine::Transform>(m_ExampleParent)
                                                          : Ref<engine::Transform>(m_ExampleScrollRect->Content());
    for (const std::string& id : ids) {
        Ref<ItemData> row;
        if (!KeyCatalog::TryGetFromCatalog(id, row)) continue;
        // The lookup by ID cannot miss, since the IDs were taken from these same ranges.
        const auto entry = New<ItemDispenserDisplaySummaryEntry>(row, row, ranges.at(id), nullptr, nullptr);
        const auto copy = engine::Instantiate(m_ExampleWidget->GetSceneObject(), parent)
                              ->GetComponent<ItemDispenserDisplayEntryWidget>();
        copy->Setup(entry, UberButton::PressCallbackType::OnAnimStart);
        // Remembered so that the next OnOpen can destroy the copy.
        m_WidgetInstances.push_back(copy);
    }
    m_ExampleWidget->GetSceneObject()->SetActive(false);
    m_ExampleScrollRect->SetVerticalNormalizedPosition(1);
}

// A negative result puts x first. Gear comes before everything else, ordered by rarity and then by
// slot; other items are grouped by the name of their class.
int StoreItemInfoPopup::CompareItems(const std::string& x, const std::string& y) {
    const Ref<ItemData> left = CatalogItem(x);
    const Ref<ItemData> right = CatalogItem(y);
    const auto leftGear = Cast<GearData>(left);
    const auto rightGear = Cast<GearData>(right);
    if (!leftGear && !rightGear) return left->GetType().Name().compare(right->GetType().Name());
    if (!rightGear) return -1;
    if (!leftGear) return 1;
    // Within one rarity the lower slot number comes first: slots 1 and 4 give -3.
    if (leftGear->Rarity() == rightGear->Rarity())
        return static_cast<int>(leftGear->Slot()) - static_cast<int>(rightGear->Slot());
    // The sides are swapped to sort downwards, so the rarity that CompareTo ranks higher comes
    // first.
    return rightGear->Rarity()->CompareTo(*leftGear->Rarity());
}
