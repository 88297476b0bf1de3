#include "meta/talents/ui/relic_toast.h"

#include "content/sprites/sprite_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "meta/talents/talent_data.h"

QUOR_REGISTER(RelicToast) {}

QUOR_REGISTER(RelicToastWidget) {
    QUOR_FIELDS(m_TitleText, m_PrimaryImage, m_DescriptionContainer, m_DescriptionText);
}

std::string RelicToast::LocalizedTitle() const {
    return m_TalentData ? m_TalentData->LocalizedName() : std::string();
}

std::string RelicToast::LocalizedDescription() const {
    return m_TalentData ? m_TalentData->LocalizedDescription() : std::string();
}

void RelicToastWidget::OnSetup() {
    const std::string description = m_ToastData->LocalizedDescription();
    if (m_TitleText) m_TitleText->SetText(m_ToastData->LocalizedTitle());
    if (m_DescriptionText) m_DescriptionText->SetText(description);
    if (m_DescriptionContainer) m_DescriptionContainer->SetActive(!description.empty());
    const auto* relic = dynamic_cast<const RelicToast*>(m_ToastData.Get());
    if (m_PrimaryImage && relic && relic->TalentData())
        SpriteUtil::SetImageSprite(m_PrimaryImage, relic->TalentData()->PrimaryImageRaw());
}
