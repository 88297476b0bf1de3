#include "run/chapters/chapter_info_popup.h"

#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/location_data.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_message.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

void SetText(const Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

/// Another menu than the popup itself or a tooltip closes it.
bool ClosesInfo(const GameMenu& opened, const GameMenu& info) {
    return &opened != &info && !dynamic_cast<const TooltipOverlayMenu*>(&opened) && info.IsOpenOrBackgrounded();
}

} // namespace

QUOR_REGISTER(ChapterInfoRelicListItem) {
    QUOR_FIELDS(m_RelicImage, m_RelicPieceCountText, m_RelicPieceTotalText, m_Button);
}

void ChapterInfoView::Show(const ChapterData& chapter, const std::string& imageName) const {
    SetText(Title, chapter.NameText());
    SetText(Subtitle, chapter.InfoImageTitle());
    SetText(BodyText, chapter.InfoBodyText());
    if (Image) SpriteUtil::SetImageSprite(Image, imageName);
    const int index = CampaignDB::CampaignIndexForChapter(chapter);
    if (index < 0) return Core::DebugUtil::DevException("Can't find Campaign Data: " + chapter.ID());
    const Ref<CampaignData> step = CampaignDB::GetAtIndex(index);
    const Ref<LocationData> location = step->Location();
    if (location) {
        SetText(LocationNameText, location->LocalizedName());
        SetText(LocationDescriptionText, location->LocalizedDescription());
        SetText(LocationInfoText, location->LocalizedChapterInfoPopupText());
    }
    if (ChapterImage) step->GetPrimaryImage(ChapterImage);
    // TODO(meta): one relic row for each talent set of the step's location, from the talent manager.
    Core::DebugUtil::LogOnce("[ChapterInfo] There are no talent sets yet, so the info shows no relic rows");
    if (ListItemExample) ListItemExample->GetSceneObject()->SetActive(false);
}

void ChapterInfoView::Clear() const {
    if (!Widgets) return;
    for (const auto& widget : *Widgets) engine::Destroy(widget->GetSceneObject());
    Widgets->clear();
}

QUOR_REGISTER(ChapterInfoPopup) {
    QUOR_FIELDS(m_Title, m_Subtitle, m_BodyText, m_Image, m_ChapterImage, m_LocationNameText, m_LocationDescriptionText,
                m_LocationInfoText, m_ListItemExample, m_ListItemParent, m_BackgroundButton, m_OpenInfoController,
                m_CloseInfoController);
}

ChapterInfoView ChapterInfoPopup::View() {
    return {m_Title,
            m_Subtitle,
            m_BodyText,
            m_Image,
            m_ChapterImage,
            m_LocationNameText,
            m_LocationDescriptionText,
            m_LocationInfoText,
            m_ListItemExample,
            m_ListItemParent,
            &m_Widgets};
}

void ChapterInfoPopup::Awake() {
    PopupMenuT::Awake();
    m_OpenInfoController->Initialize(GetSceneObject());
    m_CloseInfoController->Initialize(GetSceneObject());
    m_CloseInfoController->RegisterActionOnEnd(Bind(this, &ChapterInfoPopup::CloseMenu));
    if (m_BackgroundButton) m_BackgroundButton->RegisterOnActivePressed(Bind(this, &ChapterInfoPopup::CloseClicked));
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &ChapterInfoPopup::OnMenuOpened));
}

void ChapterInfoPopup::OnDestroy() {
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &ChapterInfoPopup::OnMenuOpened));
}

void ChapterInfoPopup::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    PopupMenuT::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_OpenInfoController, m_CloseInfoController});
}

void ChapterInfoPopup::OnOpen(const Ref<ChapterInfoData>& data) {
    m_OpenInfoController->Play();
    View().Show(*data->Chapter(), data->ImageName());
}

void ChapterInfoPopup::CloseClicked() {
    if (!m_CloseInfoController->IsPlaying()) m_CloseInfoController->Play();
}

void ChapterInfoPopup::OnMenuOpened(const GameMenu& menu) {
    if (ClosesInfo(menu, *this)) CloseClicked();
}

void ChapterInfoPopup::OnClosed() {
    View().Clear();
}

Ref<IGameMenuDisplayHandler> ChapterInfoPopup::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

QUOR_REGISTER(DungeonInfoPopup) {
    QUOR_FIELDS(m_Title, m_Subtitle, m_BodyText, m_Image, m_LocationNameText, m_LocationDescriptionText,
                m_LocationInfoText, m_ListItemExample, m_ListItemParent, m_BackgroundButton, m_OpenInfoController,
                m_CloseInfoController);
}

ChapterInfoView DungeonInfoPopup::View() {
    return {m_Title,
            m_Subtitle,
            m_BodyText,
            m_Image,
            nullptr,
            m_LocationNameText,
            m_LocationDescriptionText,
            m_LocationInfoText,
            m_ListItemExample,
            m_ListItemParent,
            &m_Widgets};
}

void DungeonInfoPopup::Awake() {
    OverlayMenuT::Awake();
    m_OpenInfoController->Initialize(GetSceneObject());
    m_CloseInfoController->Initialize(GetSceneObject());
    m_CloseInfoController->RegisterActionOnEnd(Bind(this, &DungeonInfoPopup::CloseMenu));
    if (m_BackgroundButton) m_BackgroundButton->RegisterOnActivePressed(Bind(this, &DungeonInfoPopup::CloseClicked));
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &DungeonInfoPopup::OnMenuOpened));
}

void DungeonInfoPopup::OnDestroy() {
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &DungeonInfoPopup::OnMenuOpened));
}

void DungeonInfoPopup::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    OverlayMenuT::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_OpenInfoController, m_CloseInfoController});
}

void DungeonInfoPopup::OnOpen(const Ref<DungeonInfoData>& data) {
    m_OpenInfoController->Play();
    View().Show(*data->Chapter(), data->ImageName());
}

void DungeonInfoPopup::CloseClicked() {
    if (!m_CloseInfoController->IsPlaying()) m_CloseInfoController->Play();
}

void DungeonInfoPopup::OnMenuOpened(const GameMenu& menu) {
    if (ClosesInfo(menu, *this)) CloseClicked();
}

void DungeonInfoPopup::OnClosed() {
    View().Clear();
}
