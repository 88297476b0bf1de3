/*
 * Fills a widget from one item's visual data. `Setup` keeps the data, pushes sprites, texts and
 * filters into the parts of the widget, swaps the effect and hands the button a new tooltip over
 * the same data. It can be called again to show another item, and the effect of the previous one
 * is then destroyed.
 */
#include "items/display/item_vis_data_widget.h"

#include "content/bundles/content_abm.h"
#include "content/sprites/sprite_util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "fx/filters/so_graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/display/item_tooltips.h"
#include "items/display/store_fx_provider.h"
#include "items/keys/item_vis_data.h"
#include "ui/tooltips/tooltip_button.h"

QUOR_REGISTER(ItemVisDataWidget) {
    QUOR_FIELDS(m_PrimaryImage, m_SecondaryImage, m_NameText, m_DescriptionText, m_PrimaryGraphicControllers,
                m_SecondaryGraphicControllers, m_AdditionalFXParent, m_TooltipButton);
}

namespace {

// Empty slots in the list are skipped, while a null filter is still passed on to the controllers.
void ApplyFilter(const Ref<SOGraphicFilter>& filter, const std::vector<Ref<UIGraphicFilterController>>& controllers) {
    for (const auto& controller : controllers) {
        if (controller) controller->ChangeFilter(filter);
    }
}

} // namespace

void ItemVisDataWidget::Setup(const Ref<IItemVisData>& data) {
    // `data` must not be null. It is stored before the rest because `ReplaceEffect` reads
    // `m_Data`.
    m_Data = data;
    SpriteUtil::SetImageSprite(m_PrimaryImage, data->PrimaryImageRaw());
    SpriteUtil::SetImageSprite(m_SecondaryImage, data->SecondaryImage());
    if (m_NameText) m_NameText->SetText(data->LocalizedName());
    if (m_DescriptionText) m_DescriptionText->SetText(data->LocalizedDescription());
    ApplyFilter(data->GetPrimaryGraphicFilter(), m_PrimaryGraphicControllers);
    ApplyFilter(data->GetSecondaryGraphicFilter(), m_SecondaryGraphicControllers);
    ReplaceEffect();
    if (m_TooltipButton) m_TooltipButton->SetTooltipData(New<VisDataToolTip>(data));
}

void ItemVisDataWidget::ReplaceEffect() {
    // Clearing the member ahead of the early return below leaves no reference to a destroyed
    // effect when the new item has none.
    if (const auto previous = std::exchange(m_FxInstance, nullptr)) Destroy(previous);

    const auto provider = Cast<IStoreFXProvider>(m_Data);
    // Data that is no `IStoreFXProvider` gives a null cast and is treated like an empty name: no
    // effect, no warning.
    if (!provider || provider->AdditionalFXPrefabName().empty()) return;
    const std::string& name = provider->AdditionalFXPrefabName();
    if (!m_AdditionalFXParent) {
        engine::Log::Warning(Concat("Received a provider for FX '", name, "' but m_AdditionalFXParent is null!"));
    } else if (const auto effect = ContentABM::Instance()->LoadAsset<engine::SceneObject>(name)) {
        m_FxInstance = Instantiate(effect, m_AdditionalFXParent);
    }
}
