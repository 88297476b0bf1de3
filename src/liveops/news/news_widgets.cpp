/*
 * Fills the carousel's news pages from the row they are given and reports button presses back to
 * the carousel. The base Setup keeps the info, marks the row as seen and fills the common parts;
 * the announcement and content pages run it first, then cast the row to their own kind and stop if
 * it is another. Buttons set m_Action and go through CallToAction. On destruction the base calls
 * OnDestroyInternal so that a derived page can release its own handlers.
 */
#include "liveops/news/news_widgets.h"

#include "content/sprites/sprite_util.h"
#include "engine/base/color.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "store/carousel/carousel_popup.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/util/ui_util.h"
#include "ui/widgets/relative_position_scaler.h"

QUOR_REGISTER(NewsWidget) {
    QUOR_FIELDS(m_CloseButton, m_TitleText, m_SubtitleText, m_ContentText, m_WidgetImage, m_Scaler, m_Background);
}
QUOR_REGISTER(NewsAnnouncementWidget) {
    QUOR_FIELDS(m_ImageTitle, m_ImageSubTitle, m_GoToButton, m_TimerText);
}
QUOR_REGISTER(NewsContentWidget) {
    QUOR_FIELDS(m_Image1, m_Image2, m_Image3, m_Image1Container, m_Image2Container, m_Image3Container);
}
QUOR_REGISTER(NewsUpdateWidget) {}

namespace {

// Templates may leave out a text element, so a null one is skipped.
void SetText(const Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

} // namespace

// Reads m_Info, so TakeInfo must have run. A known source other than the carousel button always
// shows the button. Otherwise the popup decides, taken from the parent menu or else from the open
// menus; if none is found the button stays hidden.
bool NewsWidget::ShowsCloseButton() const {
    if (m_Info->Context && m_Info->Context->Source() != CarouselInfoSource::OnButtonClick) return true;
    // Inside the popup the tab bar's own close button serves, unless the bar is hidden.
    Ref<CarouselPopup> popup = Cast<CarouselPopup>(m_Info->ParentMenu);
    if (!popup && MenuManager::Exists()) MenuManager::Instance()->TryGetOpenMenu(popup);
    return popup && !popup->IsTabContainerActive();
}

void NewsWidget::Setup(const CarouselWidgetInfo& info) {
    TakeInfo(info);
    m_NewsData = Cast<NewsData>(info.Info);
    if (!m_NewsData) return;
    // From here on the row's GlobalDisplayPriority gives its own column instead of the tunable for
    // unseen news. The check avoids writing the pref again.
    if (!m_NewsData->IsSeen()) m_NewsData->MarkSeen();
    if (m_CloseButton) {
        const bool shown = ShowsCloseButton();
        m_CloseButton->GetSceneObject()->SetActive(shown);
        if (shown) m_CloseButton->RegisterOnActivePressed(Bind(this, &NewsWidget::OnCloseButton));
    }
    SetText(m_TitleText, m_NewsData->TitleLoc());
    SetText(m_SubtitleText, m_NewsData->SubTitleLoc());
    SetText(m_ContentText, m_NewsData->ContentLoc());
    if (m_Scaler && info.ParentMenu) m_Scaler->SetRelativeTransform(info.ParentMenu->CenterTarget());
    // One call both starts loading the sprite and tells whether there is one, so the image object
    // is hidden for a row without a picture.
    if (m_WidgetImage) m_WidgetImage->GetSceneObject()->SetActive(m_NewsData->TryGetNewsImage(m_WidgetImage));
    // A colour text that does not parse leaves the template's own background colour.
    if (engine::Color color; m_Background && engine::Color::TryParse(m_NewsData->BackgroundColor(), color))
        m_Background->SetColor(color);
}

// Does nothing if the page was never given its info or nobody listens for the button.
void NewsWidget::CallToAction(CarouselWidgetCallToActionInfo::CallToActionResponse response) {
    if (!m_Info || !m_Info->OnCallToActionButtonClicked) return;
    m_Info->OnCallToActionButtonClicked({.Widget = this, .Response = response});
}

void NewsWidget::OnCloseButton() {
    // Set before the callback, which receives this widget and can already read the action.
    m_Action = CarouselAction::reject;
    CallToAction(CarouselWidgetCallToActionInfo::CallToActionResponse::CloseWindow);
}

void NewsWidget::OnDestroy() {
    if (m_Info && m_CloseButton && m_Info->Context && m_Info->Context->Source() != CarouselInfoSource::OnButtonClick)
        m_CloseButton->UnregisterOnActivePressed(Bind(this, &NewsWidget::OnCloseButton));
    OnDestroyInternal();
}

void NewsAnnouncementWidget::Setup(const CarouselWidgetInfo& info) {
    NewsWidget::Setup(info);
    m_Announcement = Cast<NewsAnnouncementData>(info.Info);
    if (!m_Announcement) return;
    // The button appears only if the row's menu name finds a menu type, and the handler is
    // registered under the same condition.
    const bool goTo = m_Announcement->GoToMenu() != nullptr;
    if (m_GoToButton) {
        m_GoToButton->GetSceneObject()->SetActive(goTo);
        if (goTo) m_GoToButton->RegisterOnActivePressed(Bind(this, &NewsAnnouncementWidget::OnGoToButton));
    }
    SetText(m_ImageTitle, m_Announcement->ImageTitleLoc());
    SetText(m_ImageSubTitle, m_Announcement->ImageSubTitleLoc());
}

void NewsAnnouncementWidget::Update() {
    if (!m_Announcement || !m_TimerText) return;
    // The timer is made on the first update that has both an announcement and a text element,
    // since it needs that element. The remaining time is passed on as it is and turns negative
    // after the expiry.
    if (!m_Timer) m_Timer.emplace(m_TimerText);
    m_Timer->Update(m_Announcement->GetSecondsRemaining());
}

// The menu is looked up again on the press. Without one, a tooltip appears at the button and the
// page stays open. Otherwise the page asks to be closed first and the menu is queued after it; the
// type is held in a local, so nothing of the widget is read after the close request.
void NewsAnnouncementWidget::OnGoToButton() {
    m_Action = CarouselAction::accept;
    const engine::Type* menu = m_Announcement ? m_Announcement->GoToMenu() : nullptr;
    if (!menu) {
        TooltipData::TryOpenMenu(SimpleTooltip::CreateSimple("Currently unavailable", "Try again later"),
                                 m_GoToButton->GetTransform(), true);
        return;
    }
    CallToAction(CarouselWidgetCallToActionInfo::CallToActionResponse::CloseWindow);
    MenuManager::Instance()->EnqueueMenu(*menu, MenuManager::QueuePriority::Highest);
}

void NewsAnnouncementWidget::OnDestroyInternal() {
    // For an announcement, Setup activates the button exactly when it registers the handler, so
    // the active flag tells whether there is one to remove.
    if (m_GoToButton && m_GoToButton->GetSceneObject()->ActiveSelf())
        m_GoToButton->UnregisterOnActivePressed(Bind(this, &NewsAnnouncementWidget::OnGoToButton));
}

void NewsContentWidget::Setup(const CarouselWidgetInfo& info) {
    NewsWidget::Setup(info);
    const auto row = Cast<NewsContentData>(info.Info);
    if (!row) return;
    // An empty name hides the container and starts no load. A row that names only its first
    // picture shows container 1 and hides 2 and 3.
    const auto show = [](const Ref<engine::SceneObject>& container, const Ref<engine::Image>& image,
                         const std::string& name) {
        UIUtil::SetShown(container, !name.empty());
        if (!name.empty()) SpriteUtil::SetImageSprite(image, name);
    };
    show(m_Image1Container, m_Image1, row->SubImage1Name());
    show(m_Image2Container, m_Image2, row->SubImage2Name());
    show(m_Image3Container, m_Image3, row->SubImage3Name());
}
