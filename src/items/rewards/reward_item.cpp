/*
 * Fills one reward tile with an icon, an amount and a rarity filter, and plays its intro or outro.
 * The Init overloads feed each other: the pair is split into ID and amount, the ID is looked up in
 * the catalog, and the found item is drawn. Awake has to come first, since it collects the
 * graphics that Init recolours and binds the animations that PlayAnimation plays.
 */
#include "items/rewards/reward_item.h"

#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"

QUOR_REGISTER(RewardItem) {
    QUOR_FIELDS(m_ItemIcon, m_QuantityText, m_SummaryIntro, m_SummaryOutro);
}

void RewardItem::Awake() {
    m_RarityGraphics = GetComponentsInChildren<UIGraphicFilterController>(true);
    m_CanvasGroup = GetComponent<engine::CanvasGroup>();
    for (const Ref<RizevController>& animation : {m_SummaryIntro, m_SummaryOutro})
        animation->Initialize(GetSceneObject());
}

void RewardItem::Init(const std::pair<std::string, int32_t>& pair, bool showQuantity) {
    Init(pair.first, pair.second, showQuantity);
}

void RewardItem::Init(const std::string& itemID, int32_t amount, bool showQuantity) {
    Ref<ItemData> item;
    if (!KeyCatalog::TryGetFromCatalog(itemID, item)) {
        return Core::DebugUtil::Error("Can't find ItemData with ID ", itemID);
    }
    Init(*item, amount, ItemData::GetPrimaryOrDefaultGraphicFilter(itemID), showQuantity);
}

void RewardItem::Init(const ItemData& item, int32_t amount, const Ref<SOGraphicFilter>& graphicFilter,
                      bool showQuantity) {
    SpriteUtil::SetImageSprite(m_ItemIcon, item.PrimaryImageRaw());
    if (m_QuantityText) {
        // The text is written even when showQuantity is false, so the hidden object still holds
        // the current amount.
        m_QuantityText->SetText(std::to_string(amount));
        m_QuantityText->GetSceneObject()->SetActive(showQuantity);
    }
    for (const Ref<UIGraphicFilterController>& graphic : m_RarityGraphics) graphic->ChangeFilter(graphicFilter);
}

Routine RewardItem::PlayAnimation(AnimationType type, float waitTime) {
    co_await WaitSeconds(waitTime);
    // The lambda below captures this local by reference; that works because it lives in the
    // coroutine's frame until the wait ends.
    const Ref<RizevController> animation = type == AnimationType::Intro ? m_SummaryIntro : m_SummaryOutro;
    animation->Play();
    co_await WaitWhile([&] { return animation->IsPlaying(); });
}
