/*
 * Fills one list entry with an item's images, texts, quantity and rarity filter, and forwards
 * clicks to the callback given at setup. Awake connects the buttons and collects the filter
 * controllers, which ShowRarity needs, so it has to run before Setup for the filter to take
 * effect. Both Setup overloads turn their quantity into text and meet in Show. CompareTo sorts
 * entries by the kind of item they show.
 */
#include "items/display/item_data_list_item.h"

#include "content/sprites/sprite_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/keys/currency_data.h"
#include "items/keys/material_data.h"
#include "meta/gear/gear_data.h"
#include "meta/talents/talent_data.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(ItemDataListItem) {
    QUOR_FIELDS(m_PrimaryImage, m_SecondaryImage, m_BackgroundImage, m_NameText, m_DescriptionText, m_QuantityText,
                m_Button, m_UberButton, m_QuantityTextFormat, m_DefaultGraphicsFilter);
}

namespace {

// The order of declaration is the sort order, because CompareTo subtracts these values. Moving an
// enumerator reorders the lists.
enum class Position { Gear, Talent, TalentCurrency, OutfitMaterial, Currency, Material, Other };

// Two IDs are lifted out of their kind: the talent currency sorts right after talents, and the
// outfit material comes ahead of ordinary currencies.
Position PositionOf(const Ref<ItemData>& item) {
    if (Cast<GearData>(item)) return Position::Gear;
    if (Cast<TalentData>(item)) return Position::Talent;
    if (Cast<CurrencyData>(item)) {
        return item->ID() == CurrencyData::TalentID ? Position::TalentCurrency : Position::Currency;
    }
    if (Cast<MaterialData>(item)) {
        return item->ID() == MaterialData::OutfitID ? Position::OutfitMaterial : Position::Material;
    }
    return Position::Other;
}

} // namespace

void ItemDataListItem::Awake() {
    const UberButton::Action clicked = Bind(this, &ItemDataListItem::OnButtonClicked);
    if (m_Button) m_Button->Clicked += clicked;
    if (m_UberButton) m_UberButton->RegisterOnActivePressed(clicked, UberButton::PressCallbackType::OnAnimEnd);
    // Runs before the controllers are collected, so graphics that this hook adds beneath the entry
    // are found as well.
    OnAwake();
    m_RarityGraphics = GetComponentsInChildren<UIGraphicFilterController>(true);
}

void ItemDataListItem::Setup(const Ref<ItemData>& itemData, int quantity, const OnClickDelegate& onClick) {
    Show(itemData, engine::ToString(quantity), onClick);
}

void ItemDataListItem::Setup(const Ref<ItemData>& itemData, MinMax quantity, const OnClickDelegate& onClick) {
    Show(itemData, quantity.ToString(), onClick);
}

void ItemDataListItem::Show(const Ref<ItemData>& itemData, const std::string& quantity,
                            const OnClickDelegate& onClick) {
    // The item is stored first, because ShowImages and ShowRarity read the member and not the
    // parameter.
    m_ItemData = itemData;
    m_OnClickCallback = onClick;
    ShowImages();
    if (m_NameText) m_NameText->SetText(itemData->LocalizedName());
    if (m_DescriptionText) m_DescriptionText->SetText(itemData->LocalizedDescription());
    if (m_QuantityText) {
        // With a format such as "x{0}", a quantity of 5 reads "x5". An empty format shows the bare
        // quantity.
        m_QuantityText->SetText(m_QuantityTextFormat.empty() ? quantity : Format(m_QuantityTextFormat, quantity));
    }
    ShowRarity();
    OnSetup();
}

void ItemDataListItem::ShowImages() {
    SpriteUtil::SetImageSprite(m_PrimaryImage, m_ItemData->PrimaryImageRaw());
    SpriteUtil::SetImageSprite(m_SecondaryImage, m_ItemData->SecondaryImage());
    // The background object is switched on only for an item that has a background; otherwise it is
    // left as it is.
    if (!m_BackgroundImage || !m_ItemData->BackgroundImage()) return;
    m_BackgroundImage->GetSceneObject()->SetActive(true);
    SpriteUtil::SetImageSprite(m_BackgroundImage, m_ItemData->BackgroundImageRaw());
}

void ItemDataListItem::ShowRarity() {
    const Ref<GearData> gear = Cast<GearData>(m_ItemData);
    const Ref<GearRarityData> rarity = gear ? gear->Rarity() : nullptr;
    // The gear's rarity comes first, then the default filter of this entry, then the item's own.
    // Gear without a rarity falls through like any other item.
    const std::string& filter = rarity                            ? rarity->GraphicFilterID()
                                : m_DefaultGraphicsFilter.empty() ? m_ItemData->PrimaryGraphicFilter()
                                                                  : m_DefaultGraphicsFilter;
    for (const auto& controller : m_RarityGraphics) controller->ChangeFilter(filter);
}

void ItemDataListItem::OnButtonClicked() {
    // A copy, as the callback may set this entry up again.
    if (const OnClickDelegate onClick = m_OnClickCallback) onClick(this);
}

// Negative when this entry goes first: gear (0) against an ordinary currency (4) gives -4. Items
// of the same kind give 0, so only a stable sort keeps their order. Both entries must have been
// set up.
int ItemDataListItem::CompareTo(const ItemDataListItem& other) const {
    return static_cast<int>(PositionOf(m_ItemData)) - static_cast<int>(PositionOf(other.m_ItemData));
}

// The canvas group is optional, and the scale is reset with or without it.
void ItemDataListItem::FixScaleAndAlpha() {
    if (const auto group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
    GetTransform()->SetLocalScale(Vector3(1, 1, 1));
}
