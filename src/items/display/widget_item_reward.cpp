/*
 * Shows an amount of one item and lets the player open its tooltip. `WidgetItemRewardData` gathers
 * icon, amount, filter and item, and also serves as the tooltip's data. `WidgetItemReward::Setup`
 * keeps that record and fills the widget from it; the background, the glow and the tooltip all
 * read the same `m_Data`. `Setup` also binds the animation controllers to the scene object, so it
 * has to come before `PlayAnimation`.
 */
#include "items/display/widget_item_reward.h"

#include "content/sprites/sprite_util.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "meta/gear/gear_data.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(WidgetItemReward) {
    QUOR_FIELDS(m_Button, m_ItemIcon, m_BackgroundImage, m_Quantity, m_SummaryIntro, m_SummaryOutro, m_SummaryGlow);
}

WidgetItemRewardData::WidgetItemRewardData(const Ref<::ItemData>& item, int amount,
                                           const Ref<SOGraphicFilter>& graphicFilter) {
    Init(item, amount, graphicFilter);
}

WidgetItemRewardData::WidgetItemRewardData(const std::string& itemID, int amount) {
    // The `::` is needed because the member `ItemData` hides the class of that name in this scope.
    Ref<::ItemData> item;
    if (KeyCatalog::TryGetFromCatalog(itemID, item)) {
        Init(item, amount, ::ItemData::GetPrimaryOrDefaultGraphicFilter(itemID));
    } else {
        engine::Log::Error("Can't find ItemData with ID " + itemID);
    }
}

// `item` is dereferenced here and must not be null; the constructor that takes an ID calls this
// only after a successful lookup.
void WidgetItemRewardData::Init(const Ref<::ItemData>& item, int amount, const Ref<SOGraphicFilter>& graphicFilter) {
    ItemData = item;
    ItemIcon = item->PrimaryImageRaw();
    GraphicFilter = graphicFilter;
    Amount = amount;
}

std::string WidgetItemRewardData::LocalizedTitle() const {
    // The item is null after a failed lookup by ID, and the tooltip texts are then empty.
    return ItemData ? ItemData->LocalizedTitle() : "";
}

std::string WidgetItemRewardData::LocalizedDescription(const TextArguments&) const {
    return ItemData ? ItemData->LocalizedDescription() : "";
}

void WidgetItemReward::Awake() {
    // `OpenTooltip` uses `m_Button` unchecked, which holds because it is registered only when
    // there is a button.
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &WidgetItemReward::OpenTooltip));
}

void WidgetItemReward::Setup(const Ref<IWidgetItemData>& data) {
    // A record of another type throws here, before anything in the widget has changed.
    m_Data = Require<WidgetItemRewardData>(data);
    // Collected anew on each call, and needed before the loop below that hands out the record's
    // filter.
    m_RarityGraphics = GetComponentsInChildren<UIGraphicFilterController>(true);
    m_CanvasGroup = GetComponent<engine::CanvasGroup>();
    for (const auto& controller : {m_SummaryIntro, m_SummaryOutro, m_SummaryGlow}) {
        controller->Initialize(GetSceneObject());
    }

    // Without an icon name the image is disabled, so no empty picture is drawn.
    m_ItemIcon->SetEnabled(!m_Data->ItemIcon.empty());
    SpriteUtil::SetImageSprite(m_ItemIcon, m_Data->ItemIcon);
    if (m_BackgroundImage) ShowBackground();
    m_Quantity.SetQuantity(m_Data->Amount);
    m_Quantity.SetActive(true);
    for (const auto& controller : m_RarityGraphics) controller->ChangeFilter(m_Data->GraphicFilter);
    const Ref<GearData> gear = Cast<GearData>(m_Data->ItemData);
    const Ref<GearRarityData> rarity = gear ? gear->Rarity() : nullptr;
    // Only gear can glow, and only from Rare upwards: a comparison result of 0 is Rare itself, a
    // negative one is a lower rarity. Gear without a rarity, or a missing Rare entry, leaves the
    // glow unplayed.
    if (rarity && GearRarityData::Rare() && rarity->CompareTo(*GearRarityData::Rare()) >= 0) m_SummaryGlow->Play();
}

void WidgetItemReward::ShowBackground() {
    // A record without an item counts as having no background, which hides the background's whole
    // object and not just its image.
    const std::string name = m_Data->ItemData ? m_Data->ItemData->BackgroundImageRaw() : "";
    m_BackgroundImage->GetSceneObject()->SetActive(!name.empty());
    SpriteUtil::SetImageSprite(m_BackgroundImage, name);
}

Routine WidgetItemReward::PlayAnimation(AnimationType type, float waitTime) {
    co_await WaitSeconds(waitTime);
    // Held in a local of the routine, so the controller stays alive and the same across the waits.
    // The lambda below may refer to it for that reason.
    const Ref<RizevController> controller = type == AnimationType::Intro ? m_SummaryIntro : m_SummaryOutro;
    controller->Play();
    co_await WaitWhile([&] { return controller->IsPlaying(); });
}

void WidgetItemReward::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_SummaryIntro, m_SummaryOutro, m_SummaryGlow});
}

void WidgetItemReward::OpenTooltip() {
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(
        New<TooltipMenuData>(m_Button->GetTransform(), m_Data, false));
}
