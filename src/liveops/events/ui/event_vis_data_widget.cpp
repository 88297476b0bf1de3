/*
 * Copies one looks row into whichever texts and images the layout has, and runs the help button.
 * Setup can be called again with another row, and the last one is kept for the help button. An
 * account preference decides whether the effect on that button shows: Setup reads it and the first
 * press sets it.
 */
#include "liveops/events/ui/event_vis_data_widget.h"

#include "account/prefs/account_prefs.h"
#include "content/sprites/sprite_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "liveops/events/event_definition_data.h"
#include "tutorial/story/how_to_popup.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(EventVisDataWidget) {
    QUOR_FIELDS(m_NameText, m_DescriptionText, m_IntroDescriptionText, m_OutroDescriptionText,
                m_ExchangePostPhaseDescriptionText, m_TypeText, m_PrimaryImage, m_SecondaryImage, m_TopBanner,
                m_BottomBanner, m_RewardBackground, m_RewardFooter, m_HowToButton, m_HowToFX);
}

namespace {

void AssignIfPresent(const Ref<engine::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void TintIfPresent(const Ref<engine::Image>& image, const Color& colour) {
    if (image) image->SetColor(colour);
}

} // namespace

void EventVisDataWidget::Awake() {
    if (m_HowToButton) m_HowToButton->RegisterOnActivePressed(Bind(this, &EventVisDataWidget::OnHowToPressed));
}

void EventVisDataWidget::Setup(const Ref<EventVisData>& visData) {
    // Checked before anything is changed, so a failed call leaves the earlier row and its texts in
    // place.
    if (!visData) throw engine::ArgumentNullException("visData");
    m_VisData = visData;
    AssignIfPresent(m_NameText, visData->LocalizedName());
    AssignIfPresent(m_DescriptionText, visData->LocalizedDescription());
    AssignIfPresent(m_IntroDescriptionText, visData->LocalizedIntroDescription());
    AssignIfPresent(m_OutroDescriptionText, visData->LocalizedOutroDescription());
    AssignIfPresent(m_ExchangePostPhaseDescriptionText, visData->LocalizedExchangePostPhaseDescription());
    AssignIfPresent(m_TypeText, visData->LocalizedEventType());
    SpriteUtil::SetImageSprite(m_PrimaryImage, visData->PrimaryImage());
    SpriteUtil::SetImageSprite(m_SecondaryImage, visData->SecondaryImage());
    // Without a colour in the row the banners keep the tint they had, and the same goes for the
    // reward images below.
    if (Color background; visData->TryGetBackgroundColour(background)) {
        // Only the red, green and blue come from the row here; the alpha is fixed at 0.83984375,
        // which is 215/256. The bottom banner keeps the row's own alpha.
        TintIfPresent(m_TopBanner, Color(background.r, background.g, background.b, kTopBannerAlpha));
        TintIfPresent(m_BottomBanner, background);
    }
    if (Color reward; visData->TryGetRewardColour(reward)) {
        TintIfPresent(m_RewardBackground, reward);
        TintIfPresent(m_RewardFooter, Color(reward.r, reward.g, reward.b, kRewardFooterAlpha));
    }
    if (m_HowToFX) m_HowToFX->SetActive(!AccountPrefs::GetBool(DidSeeHowToKey));
}

void EventVisDataWidget::SetDescriptionTextActive(bool active) const {
    if (m_DescriptionText) m_DescriptionText->GetSceneObject()->SetActive(active);
}

void EventVisDataWidget::OnHowToPressed() {
    if (!m_VisData) return;
    HowToPopup::Open(m_VisData->HowToGroup());
    if (m_HowToFX) m_HowToFX->SetActive(false);
    // Written even when the layout has no effect object. Other widgets that are already set up
    // keep their effect until their next Setup, as the preference is read only there.
    AccountPrefs::SetBool(DidSeeHowToKey, true);
}
