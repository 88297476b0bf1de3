/*
 * Drives three pieces of chapter UI: a step on the chapter map, a row of a chapter list and the
 * relic shown for a chapter. The first two take a campaign step, ask a requirement checker whether
 * it is available and show the account's best room beside the last room of its chapter. A map step
 * is set up in the order Awake, Initialize, OnOpen, because OnOpen needs both the checker and the
 * step. The relic widget instead searches the talents for one found in the step's chapter.
 * Selection in the map step and the relic widget is a pair of animations of which one is stopped
 * as the other starts.
 */
#include "run/chapters/chapter_select_widget.h"

#include "account/account_progress.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/requirements/requirement_db.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "hub/main_hub_menu.h"
#include "items/display/item_data_list_item.h"
#include "items/display/item_tooltips.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/talent_manager.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_info_popup.h"
#include "run/chapters/dungeon_utils.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/util/core_ui_util.h"

namespace {

// Images are optional in the scene setup, so a missing one is passed over.
void Show(const Ref<engine::Image>& image, bool shown) {
    if (image) image->GetSceneObject()->SetActive(shown);
}

// Switches the object above the image, so that whatever surrounds the bar disappears with it. The
// image must have a parent.
void ShowParent(const Ref<engine::Image>& image, bool shown) {
    if (image) image->GetTransform()->Parent()->GetSceneObject()->SetActive(shown);
}

/// The stored best room of the step's chapter, and its last room index; -1 as the best without account progress.
std::pair<int, int> BestRoom(const CampaignData& step) {
    // The chapter is used without a check, so the step must have a chapter row.
    const Ref<ChapterData> chapter = step.Chapter();
    const Ref<AccountProgress> progress = Director::Get<AccountProgress>();
    return {progress ? progress->GetRoomIndex(chapter->ID()) : -1, chapter->LastRoomIndex()};
}

// Each caller gets a checker of its own over the shared requirement table.
Ref<IRequirementChecker> MakeChecker() {
    return New<RequirementDataChecker>(RequirementDB::Instance());
}

} // namespace

QUOR_REGISTER(ChapterSelectWidget) {
    QUOR_FIELDS(m_TitleText, m_ProgressText, m_ProgressBar, m_ChapterProgressBar, m_VorrelProgressBar, m_VorrelIcon,
                m_ChapterSprite, m_SelectedController, m_DeselectedController, m_AvailableController,
                m_UnavailableController, m_InfoButton);
}

// Creates the checker that OnOpen uses and binds the four animations to this object, which must
// happen before one of them is played.
void ChapterSelectWidget::Awake() {
    m_RequirementChecker = MakeChecker();
    for (const auto& controller :
         {m_SelectedController, m_DeselectedController, m_AvailableController, m_UnavailableController})
        controller->Initialize(GetSceneObject());
    if (m_InfoButton) m_InfoButton->RegisterOnActivePressed(Bind(this, &ChapterSelectWidget::OnInfoClicked));
}

void ChapterSelectWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(),
                       {m_SelectedController, m_DeselectedController, m_AvailableController, m_UnavailableController});
}

void ChapterSelectWidget::Initialize(const Ref<CampaignData>& data, const Ref<ChapterMapLocator>& locator) {
    const Ref<ChapterData> chapter = data->Chapter();
    GetSceneObject()->SetName(chapter->NameText());
    // Stored before the progress is shown, since ShowChapterProgress reads the step from here.
    m_Data = data;
    m_Locator = locator;
    if (m_TitleText) m_TitleText->SetText(data->NumberRaw() + ". " + chapter->NameText());
    ShowChapterProgress();
}

// Shows the best room as text and bar, for example "7/20" with the bar at 0.35. Without a best
// room above 0 the text gives the chapter's length instead and the bar is hidden.
void ChapterSelectWidget::ShowChapterProgress() {
    Show(m_VorrelIcon, false);
    Show(m_VorrelProgressBar, false);
    Show(m_ChapterProgressBar, true);
    // The chapter and Vorrel images serve as sources for the sprite of the one bar that is filled,
    // so switching the kind of progress swaps its sprite.
    if (m_ProgressBar && m_ChapterProgressBar) m_ProgressBar->SetSprite(m_ChapterProgressBar->GetSprite());
    const auto [best, last] = BestRoom(*m_Data);
    // Covers both 0 and the -1 that BestRoom gives without account progress.
    if (best > 0) {
        if (m_ProgressText) m_ProgressText->SetText(Format("{0}/{1}", best, last));
        ShowParent(m_ProgressBar, true);
        if (m_ProgressBar) m_ProgressBar->SetFillAmount(static_cast<float>(best) / static_cast<float>(last));
        return;
    }
    if (m_ProgressText)
        m_ProgressText->SetText(Format("{0}: {1}", LocUtil::Localize("Menu_ChapterSelect_ChapterLength"), last));
    ShowParent(m_ProgressBar, false);
}

// The counterpart of ShowChapterProgress for dungeon floors: it reverses the same three images, so
// either can be called after the other. With 2 of 8 floors done it shows "2/8" and fills 0.25.
void ChapterSelectWidget::ShowVorrelProgress() {
    Show(m_VorrelIcon, true);
    Show(m_VorrelProgressBar, true);
    Show(m_ChapterProgressBar, false);
    if (m_ProgressBar && m_VorrelProgressBar) m_ProgressBar->SetSprite(m_VorrelProgressBar->GetSprite());
    const int done = DungeonUtils::GetCompletedDungeonFloors(m_Data);
    const int floors = DungeonUtils::GetDungeonFloorCount(m_Data);
    if (done < 1) {
        if (m_ProgressText) m_ProgressText->SetText(LocUtil::Localize("Menu_MainHub_Dungeon_Progress", floors));
        ShowParent(m_ProgressBar, false);
        return;
    }
    if (m_ProgressText) m_ProgressText->SetText(Format("{0}/{1}", done, floors));
    ShowParent(m_ProgressBar, true);
    if (m_ProgressBar) m_ProgressBar->SetFillAmount(static_cast<float>(done) / static_cast<float>(floors));
}

// Runs at each opening, so availability is worked out anew; until the first opening Available()
// reports true.
void ChapterSelectWidget::OnOpen(bool selected) {
    if (m_ChapterSprite) m_ChapterSprite->SetSprite(m_Data->Chapter()->SpriteName());
    m_Available = m_RequirementChecker->MeetsRequirements(m_Data);
    (m_Available ? m_AvailableController : m_UnavailableController)->Play();
    // Goes past the comparison in SetSelected: m_Selected starts as false, so opening unselected
    // would otherwise play no animation.
    ApplySelected(selected);
}

// Releases the picture that OnOpen set; the next OnOpen sets it again.
void ChapterSelectWidget::OnClose() {
    if (m_ChapterSprite) m_ChapterSprite->UnloadSprite();
}

void ChapterSelectWidget::SetSelected(bool selected) {
    if (selected != m_Selected) ApplySelected(selected);
}

// Applies the state even if it is unchanged. The opposite animation is stopped first, so that the
// two do not run against each other on the same object.
void ChapterSelectWidget::ApplySelected(bool selected) {
    m_Selected = selected;
    (selected ? m_DeselectedController : m_SelectedController)->Stop();
    (selected ? m_SelectedController : m_DeselectedController)->Play();
}

void ChapterSelectWidget::OnInfoClicked() {
    MenuManager::Instance()->OpenMenu<ChapterInfoPopup>(New<ChapterInfoData>(m_Data->Chapter()));
}

QUOR_REGISTER(ChapterListItem) {
    QUOR_FIELDS(m_TitleText, m_ProgressText, m_SelectedLayer);
}

// SetChapter must have been called before, as the step is read at once. Availability is fixed here
// and not refreshed until the next call.
void ChapterListItem::Initialize() {
    m_RequirementChecker = MakeChecker();
    m_Available = m_RequirementChecker->MeetsRequirements(m_Data);
    Core::UIUtil::SetGreyscale(*GetSceneObject(), !m_Available);
    if (m_TitleText) m_TitleText->SetText(m_Data->Chapter()->NameText());
    const auto [best, last] = BestRoom(*m_Data);
    if (m_ProgressText)
        m_ProgressText->SetText(best > 0 ? Format("Best: {0}/{1}", best, last) : Format("Length: {0}", last));
}

// A greyed row ignores the tap. The hub is given the ID of the campaign step, not that of its
// chapter.
void ChapterListItem::OnClick() {
    if (m_Available) MenuManager::Instance()->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>(m_Data->ID()));
}

void ChapterListItem::SetSelected(bool selected) {
    if (m_SelectedLayer) m_SelectedLayer->SetActive(selected);
}

QUOR_REGISTER(ChapterRelicsWidget) {
    QUOR_FIELDS(m_ItemExample, m_ItemHolder, m_Checkmark, m_Fade, m_SelectedController, m_DeselectedController);
}

void ChapterRelicsWidget::Awake() {
    m_SelectedController->Initialize(GetSceneObject());
    m_DeselectedController->Initialize(GetSceneObject());
}

void ChapterRelicsWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_SelectedController, m_DeselectedController});
}

// Goes through all talents and shows the item of those found in the campaign's chapter. It may be
// called again for another campaign, since the relic row is created once and then reused.
void ChapterRelicsWidget::Initialize(const Ref<CampaignData>& campaign, bool checkOwned) {
    const Ref<TalentManager> talents = Director::Get<TalentManager>();
    bool matched = false;
    for (const Ref<TalentData>& talent : TalentDB::GetValues()) {
        Ref<ChapterData> chapter;
        Ref<ItemData> item;
        // The order matters: the chapter is filled in by the first test and read by the second. A
        // talent without a catalog item does not count as a match.
        if (!talent->TryGetFoundInChapterData(chapter) || chapter->ID() != campaign->ChapterID() ||
            !KeyCatalog::TryGetFromCatalog(talent->ID(), item))
            continue;
        matched = true;
        if (checkOwned) {
            // Without a talent manager the talent counts as not owned. When checkOwned is false,
            // the checkmark and fade keep the state they had.
            const bool owned = talents && talents->OwnsTalent(talent->ID());
            if (m_Checkmark) m_Checkmark->SetActive(owned);
            if (m_Fade) m_Fade->SetActive(owned);
        }
        if (!m_Relic && m_ItemExample) m_Relic = engine::Instantiate(m_ItemExample, m_ItemHolder);
        // The match is already noted, so the widget stays visible even if no row could be made.
        if (!m_Relic) continue;
        // With several talents of one chapter, the row shows the last.
        m_Relic->Setup(item, 1, Bind(this, &ChapterRelicsWidget::OnClick));
        // An earlier call without a match may have hidden the reused row.
        m_Relic->GetSceneObject()->SetActive(true);
        SetSelected(false);
    }
    // The example is just the template for the row and must not show beside it.
    if (m_ItemExample) m_ItemExample->GetSceneObject()->SetActive(false);
    if (!matched && m_Relic) m_Relic->GetSceneObject()->SetActive(false);
    // Without a matching talent the whole widget hides.
    GetSceneObject()->SetActive(matched);
}

// m_Selected starts as false, so a first call with false plays nothing.
void ChapterRelicsWidget::SetSelected(bool selected) {
    if (selected == m_Selected) return;
    m_Selected = selected;
    (selected ? m_DeselectedController : m_SelectedController)->Stop();
    (selected ? m_SelectedController : m_DeselectedController)->Play();
}

void ChapterRelicsWidget::OnClick(const Ref<ItemDataListItem>& row) {
    // The tooltip places itself by its target's place on the canvas, so the row itself is the anchor everywhere: a
    // point of the battle scene under the row would put it where the canvas has nothing.
    if (row && row->GetItemData())
        TooltipData::TryOpenMenu(New<VisDataToolTip>(row->GetItemData()), row->GetTransform(), true);
}
