/*
 * Fills the two info popups and runs them from opening to closing. Opening starts the open
 * animation and has Show write the chapter's texts, then those of its campaign step and location,
 * and add a row for each relic set found there. Closing by the background button, or because
 * another menu opened, goes through CloseClicked, which only starts the close animation; the end
 * of that animation calls CloseMenu. OnClosed then destroys the rows, so that the next opening
 * starts with an empty list.
 */
#include "run/chapters/chapter_info_popup.h"

#include "account/quor_account.h"
#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/talent_manager.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/location_data.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_message.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

// A text that the layout leaves unset is skipped, so a popup need not have all of them.
void SetText(const Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

} // namespace

QUOR_REGISTER(ChapterInfoRelicListItem) {
    QUOR_FIELDS(m_RelicImage, m_RelicPieceCountText, m_RelicPieceTotalText, m_Button, m_TalentSet);
}

void ChapterInfoRelicListItem::Awake() {
    if (m_Button) {
        m_Button->RegisterOnActivePressed(Bind(this, &ChapterInfoRelicListItem::OnClicked),
                                          UberButton::PressCallbackType::OnAnimStart);
    }
}

// The set must not be null, as its picture and ID are read at once. Both counts are turned into
// text here and do not follow later changes of the account.
void ChapterInfoRelicListItem::Setup(const Ref<TalentSetData>& talentSet) {
    m_TalentSet = talentSet;
    if (m_RelicImage) SpriteUtil::SetImageSprite(m_RelicImage, talentSet->PrimaryImageRaw());
    const Ref<TalentManager> talents = Director::GetOrCreate<TalentManager>();
    SetText(m_RelicPieceCountText, engine::ToString(talents->GetOwnedSetCount(talentSet->ID())));
    SetText(m_RelicPieceTotalText, engine::ToString(talents->GetTotalSetCount(talentSet->ID())));
}

void ChapterInfoRelicListItem::OnClicked() {
    if (!m_TalentSet) return;
    TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(GetTransform(), m_TalentSet, false));
}

template <class TMenu, class TData>
void ChapterInfoMenuT<TMenu, TData>::Awake() {
    TMenu::Awake();
    m_OpenInfoController->Initialize(this->GetSceneObject());
    m_CloseInfoController->Initialize(this->GetSceneObject());
    // CloseMenu hangs on the end of the animation alone: a close controller that never finishes
    // would leave the menu open.
    m_CloseInfoController->RegisterActionOnEnd(Bind(this, &ChapterInfoMenuT::CloseMenu));
    if (m_BackgroundButton) m_BackgroundButton->RegisterOnActivePressed(Bind(this, &ChapterInfoMenuT::CloseClicked));
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &ChapterInfoMenuT::OnMenuOpened));
}

template <class TMenu, class TData>
void ChapterInfoMenuT<TMenu, TData>::OnDestroy() {
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &ChapterInfoMenuT::OnMenuOpened));
}

template <class TMenu, class TData>
void ChapterInfoMenuT<TMenu, TData>::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    TMenu::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_OpenInfoController, m_CloseInfoController});
}

template <class TMenu, class TData>
void ChapterInfoMenuT<TMenu, TData>::OnOpen(const Ref<TData>& data) {
    m_OpenInfoController->Play();
    Show(*data->Chapter(), data->ImageName());
}

template <class TMenu, class TData>
void ChapterInfoMenuT<TMenu, TData>::Show(const ChapterData& chapter, const std::string& imageName) {
    // These three come from the chapter itself and are written before the campaign lookup, so they
    // are filled even when that lookup fails.
    SetText(m_Title, chapter.NameText());
    SetText(m_Subtitle, chapter.InfoImageTitle());
    SetText(m_BodyText, chapter.InfoBodyText());
    if (m_Image) {
        // A chapter without a picture of its own shows none rather than a blank square, unless the campaign's banner
        // fills that image below.
        m_Image->GetSceneObject()->SetActive(!imageName.empty() || m_Image == BannerImage());
        SpriteUtil::SetImageSprite(m_Image, imageName);
    }
    const int index = CampaignDB::CampaignIndexForChapter(chapter);
    // Without a campaign step there is no location to read, so the location texts, the banner and
    // the relic rows are all skipped.
    if (index < 0) return Core::DebugUtil::DevException("Can't find Campaign Data: " + chapter.ID());
    const Ref<CampaignData> step = CampaignDB::GetAtIndex(index);
    if (const Ref<LocationData> location = step->Location()) {
        SetText(m_LocationNameText, location->LocalizedName());
        SetText(m_LocationDescriptionText, location->LocalizedDescription());
        SetText(m_LocationInfoText, location->LocalizedChapterInfoPopupText());
    }
    // This must come after m_Image has got its sprite: where BannerImage is that same image, the
    // later write is the one that stays.
    if (const Ref<engine::Image> banner = BannerImage()) step->GetPrimaryImage(banner);
    if (!m_ListItemExample) return;
    // The example is switched on while it is copied, so that the copies start out active, and off
    // again after the loop, as it is no row itself. Three sets give three copies and a hidden
    // example.
    m_ListItemExample->GetSceneObject()->SetActive(true);
    for (const Ref<TalentSetData>& set :
         Director::GetOrCreate<TalentManager>()->GetTalentSetsAtLocation(step->Location())) {
        const Ref<ChapterInfoRelicListItem> row = engine::Instantiate(m_ListItemExample, m_ListItemParent);
        row->Setup(set);
        // Rows are only appended here. The list relies on OnClosed having emptied it since the
        // last opening.
        m_Widgets.push_back(row);
    }
    m_ListItemExample->GetSceneObject()->SetActive(false);
}

template <class TMenu, class TData>
void ChapterInfoMenuT<TMenu, TData>::CloseClicked() {
    // A second press during the close animation is ignored instead of starting it over.
    if (!m_CloseInfoController->IsPlaying()) m_CloseInfoController->Play();
}

template <class TMenu, class TData>
void ChapterInfoMenuT<TMenu, TData>::OnMenuOpened(const GameMenu& menu) {
    // The message is also sent for this menu's own opening, which must not close it. Tooltips are
    // let through because the relic rows open one themselves. The menu listens from Awake to
    // OnDestroy, also while closed, so without the last test it would play its close animation
    // when it is not on screen.
    if (&menu != this && !dynamic_cast<const TooltipOverlayMenu*>(&menu) && this->IsOpenOrBackgrounded())
        CloseClicked();
}

template <class TMenu, class TData>
void ChapterInfoMenuT<TMenu, TData>::OnClosed() {
    // The scene objects have to go before the list is cleared, since the list is what leads to
    // them.
    for (const auto& widget : m_Widgets) engine::Destroy(widget->GetSceneObject());
    m_Widgets.clear();
}

// The template's methods are defined in this source file, so each pairing of menu and data that is
// used elsewhere needs its own instantiation here, or it fails to link.
template class ChapterInfoMenuT<PopupMenuT<ChapterInfoData>, ChapterInfoData>;
template class ChapterInfoMenuT<OverlayMenuT<DungeonInfoData>, DungeonInfoData>;

// The shared template registers nothing itself, so both popups list its fields. A field added to
// the template belongs in both lists; only m_ChapterImage is this popup's own.
QUOR_REGISTER(ChapterInfoPopup) {
    QUOR_FIELDS(m_Title, m_Subtitle, m_BodyText, m_Image, m_ChapterImage, m_LocationNameText, m_LocationDescriptionText,
                m_LocationInfoText, m_ListItemExample, m_ListItemParent, m_BackgroundButton, m_OpenInfoController,
                m_CloseInfoController);
}

Ref<IGameMenuDisplayHandler> ChapterInfoPopup::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

QUOR_REGISTER(DungeonInfoPopup) {
    QUOR_FIELDS(m_Title, m_Subtitle, m_BodyText, m_Image, m_LocationNameText, m_LocationDescriptionText,
                m_LocationInfoText, m_ListItemExample, m_ListItemParent, m_BackgroundButton, m_OpenInfoController,
                m_CloseInfoController);
}
