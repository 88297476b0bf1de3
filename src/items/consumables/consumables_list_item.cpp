/*
 * Shows one consumable as a row and turns its clicks into calls on the popup. Setup fills the row
 * and decides whether it is available; the button then selects, deselects, leads to the store or
 * shows a tooltip. The popup holds the real selection, and m_IsSelected mirrors it for this row,
 * so the two have to change together.
 */
#include "items/consumables/consumables_list_item.h"

#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/consumables/consumable_data.h"
#include "items/consumables/consumables_popup.h"
#include "store/purchases/store_service.h"
#include "ui/buttons/uber_button.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(ConsumablesListItem) {
    QUOR_FIELDS(m_TitleText, m_DescriptionText, m_ConsumablesAvailableText, m_ConsumableIcon, m_ConsumableButton,
                m_AddButton, m_AvailableController, m_UnavailableController, m_SelectedController,
                m_UnSelectedController);
}

bool ConsumablesListItem::CanBuyFromStore(const ConsumableData& consumable) {
    if (consumable.StoreItemID().empty()) return false;
    // Without a store service the answer is false, so the row still works but offers no purchase.
    const Ref<StoreService> store = StoreServiceOrAnnounce("no consumable can be bought from its popup");
    Ref<StoreItemData> item;
    return store && store->TryGetStoreItem(consumable.StoreItemID(), item) && store->IsItemPurchasable(*item);
}

void ConsumablesListItem::Awake() {
    for (const auto& controller :
         {m_AvailableController, m_UnavailableController, m_SelectedController, m_UnSelectedController})
        controller->Initialize(GetSceneObject());
    if (m_ConsumableButton)
        m_ConsumableButton->RegisterOnActivePressed(Bind(this, &ConsumablesListItem::OnConsumableButtonClicked));
    if (m_AddButton) m_AddButton->RegisterOnActivePressed(Bind(this, &ConsumablesListItem::OnAddButtonClicked));
}

void ConsumablesListItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    // Appends to the caller's list and leaves what is already in it.
    controllers.insert(controllers.end(),
                       {m_AvailableController, m_UnavailableController, m_SelectedController, m_UnSelectedController});
}

void ConsumablesListItem::Setup(const Ref<ConsumableData>& consumable, int32_t count,
                                const Ref<ConsumablesPopup>& popup) {
    m_Data = consumable;
    if (m_TitleText) m_TitleText->SetText(consumable->LocalizedName());
    if (m_DescriptionText) m_DescriptionText->SetText(consumable->LocalizedDescription());
    SpriteUtil::SetImageSprite(m_ConsumableIcon, consumable->PrimaryImageRaw());
    m_Popup = popup;
    m_ConsumableAvailableCount = count;
    if (m_ConsumablesAvailableText) m_ConsumablesAvailableText->SetText(Format("x{0}", count));
    // The add button depends on the store alone, so it can also show on a row that has some held.
    if (m_AddButton) m_AddButton->GetSceneObject()->SetActive(CanBuyFromStore(*consumable));
    // A count of 0 shows "x0" and plays the unavailable controller; from 1 on the row can be
    // selected.
    m_Available = count >= 1;
    (m_Available ? m_AvailableController : m_UnavailableController)->Play();
    (m_IsSelected ? m_SelectedController : m_UnSelectedController)->Play();
}

void ConsumablesListItem::OnConsumableButtonClicked() {
    if (!m_Data || !m_Popup) return;
    // With none held, a click acts as the add button if the store can sell the item, and otherwise
    // only explains itself with a tooltip.
    if (!m_Available) {
        if (CanBuyFromStore(*m_Data)) return OnAddButtonClicked();
        return ShowTooltip("ConsumableNotPurchasable");
    }
    if (!m_IsSelected) {
        // The popup refuses a second consumable of the same type. The flag and the animation
        // change only after it has accepted, so a refused row still looks unselected.
        if (!m_Popup->TryAddConsumable(m_Data->ConsumableType(), m_Data)) return ShowTooltip("ConsumablesWarning");
        m_IsSelected = true;
        m_SelectedController->Play();
        return;
    }
    // The popup drops its entry first, which frees the type for another row.
    m_Popup->RemoveConsumable(m_Data->ConsumableType(), m_Data);
    m_UnSelectedController->Play();
    m_IsSelected = false;
}

void ConsumablesListItem::OnAddButtonClicked() {
    if (m_Popup && m_Data) m_Popup->OnAddButtonClicked(m_Data);
}

void ConsumablesListItem::ShowTooltip(std::string_view tooltipID) const {
    TooltipData::TryOpenMenu(TooltipDB::Get(tooltipID), GetTransform(), false);
}
