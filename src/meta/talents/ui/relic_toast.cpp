/*
 * Gives a relic toast its texts from the talent data, or empty ones without it, and adds the
 * piece's picture to the widget.
 */
#include "meta/talents/ui/relic_toast.h"

#include "content/sprites/sprite_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "meta/talents/talent_data.h"

QUOR_REGISTER(RelicToast) {}

QUOR_REGISTER(RelicToastWidget) {
    QUOR_FIELDS(m_PrimaryImage);
}

std::string RelicToast::LocalizedTitle() const {
    return m_TalentData ? m_TalentData->LocalizedName() : std::string();
}

std::string RelicToast::LocalizedDescription() const {
    return m_TalentData ? m_TalentData->LocalizedDescription() : std::string();
}

void RelicToastWidget::OnSetup() {
    // `RelicToast` derives virtually from `IToastData`, which rules out a `static_cast` downwards.
    // Checking before the base setup means a wrong toast type throws with nothing drawn.
    const auto* relic = dynamic_cast<const RelicToast*>(m_ToastData.Get());
    if (!relic) throw engine::InvalidCastException("RelicToastWidget only supports RelicToast");
    ToastWidget::OnSetup();
    if (m_PrimaryImage && relic->TalentData())
        SpriteUtil::SetImageSprite(m_PrimaryImage, relic->TalentData()->PrimaryImageRaw());
}
