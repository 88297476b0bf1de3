/*
 * Fills in the texts and the icon of two small reward badges, one for a bonus percentage and one
 * for an amount gained.
 */
#include "hub/reward_badges.h"

#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"

QUOR_REGISTER(BonusBadge) {
    QUOR_FIELDS(m_BonusText, m_Animation);
}

QUOR_REGISTER(KickerItem) {
    QUOR_FIELDS(m_IconImage, m_AmountText, m_KickerRizev);
}

void BonusBadge::Setup(float bonusPercent, bool skipAnimation) {
    // Rounds down to whole percents: 0.25 gives "+25%", and 0.256 gives "+25%" too.
    m_BonusText->SetText(Format("+{0}%", engine::FloorToInt(bonusPercent * 100)));
    GetSceneObject()->SetActive(true);
    // Played only after the object has been made active.
    if (!skipAnimation) m_Animation->Play();
}

void KickerItem::SetupKicker(const std::string& itemID, int amount) {
    Ref<ItemData> item;
    // An unknown item logs a warning and leaves the icon and amount as they were.
    if (!KeyCatalog::TryGetFromCatalog(itemID, item))
        return Core::DebugUtil::Warning(Format("Can't find ItemData in ItemCatalog: {0}", itemID));
    SpriteUtil::SetImageSprite(m_IconImage, item->PrimaryImageRaw());
    m_AmountText->SetText(Format("+{0}", amount));
}
