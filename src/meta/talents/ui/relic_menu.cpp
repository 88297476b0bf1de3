/*
 * Drives the relic screen: a region's relic buttons, the selected relic's model and piece texts,
 * and the presentations of newly found pieces and completed relics. Opening picks a region, and
 * DisplayRegionRelics then settles the selection, where news goes before a shelved relic and that
 * before the region's first one. Whatever the choice, SelectRelic draws it according to
 * m_RelicMenuState, which TryFindNewRelicPieces sets beforehand. Ownership, levels and claims are
 * asked of TalentManager each time, so the menu itself holds just the region index, the selected
 * ID, the state and the pushed model context.
 */
#include "meta/talents/ui/relic_menu.h"

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/models/model_viewer.h"
#include "hub/bottom_overlay_menu.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "meta/talents/talent_manager.h"
#include "meta/talents/talent_message.h"
#include "meta/talents/ui/talent_menus.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/location_data.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_ENUM(RelicSelectorButton::State, IsSelected, IsNotSelected);
QUOR_ENUM(RelicMenu::RelicMenuState, Normal, RelicPieceFound, RelicComplete);

QUOR_REGISTER(RelicSelectorButton) {
    QUOR_FIELDS(m_Button, m_RelicImage, m_OwnedRelicCountText, m_TotalRelicCountText, m_GlowFX, m_IsLocked,
                m_IsNotLocked, m_IsSelected, m_IsNotSelected, TalentSet);
}

QUOR_REGISTER(RelicSetListItem) {
    QUOR_FIELDS(m_LocationRelicText, m_RelicSelectorButton, m_RelicWidgetParent);
}

QUOR_REGISTER(RelicPartMaterialSwapper) {
    QUOR_FIELDS(m_RelicPartMesh, m_RelicPartID, m_RevealMaterial);
}

QUOR_REGISTER(RelicMenu) {
    QUOR_FIELDS(m_RelicContainer, m_RelicImage, m_ViewButton, m_ForegroundButton, m_BtnClose, m_RelicButtonPanel,
                m_RegionTemplate, m_RelicSetWidgetParent, m_RelicCompletePanel, m_RelicCompleteText,
                m_RelicDetailsPanels, m_RelicNameText, m_RelicCountText, m_RelicDetailsText, m_CollectPanel,
                m_CollectButton, m_CollectTalentAbilityWidget, m_CollectRewardWidgets, m_ViewBreadcrumb,
                m_RelicSelectedController, m_RelicPieceFoundController, m_RelicCompletedController, m_RightArrowButton,
                m_LeftArrowButton);
}

namespace {

// The widget fields are filled from scene data and may be unset; these helpers let callers skip
// the check for null.
void SetText(const Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Components are switched through the scene object they sit on, so everything else on that object
// goes with them. A Ref to a SceneObject itself takes the plain overload above.
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    if (component) component->GetSceneObject()->SetActive(shown);
}

Ref<TalentManager> Talents() {
    return Director::GetOrCreate<TalentManager>();
}

// For IDs that must exist: an unknown one throws KeyNotFoundException instead of returning null,
// so callers dereference the result directly.
Ref<TalentSetData> RequireRelic(const std::string& id) {
    Ref<TalentSetData> relic;
    if (!TalentSetDB::TryGet(id, relic)) throw engine::KeyNotFoundException(Concat("Can't find TalentSetData: ", id));
    return relic;
}

// Falls back to the ID when the localized name is empty, so the title is not left blank.
std::string NameOf(const TalentSetData& relic) {
    const std::string name = relic.LocalizedName();
    return name.empty() ? relic.ID() : name;
}

// Shared by the button and the menu to answer state queries about a relic by its ID. With no relic
// selected or no breadcrumb service yet, the answer is false.
bool CustomTagState(std::string_view id, std::string_view stateName) {
    const Ref<AccountBreadcrumbs> markers = Director::Get<AccountBreadcrumbs>();
    return !id.empty() && markers && markers->GetCustomTagState(id, stateName);
}

} // namespace

// A relic's button.

void RelicSelectorButton::Awake() {
    m_IsLocked->Initialize(GetSceneObject());
    m_IsNotLocked->Initialize(GetSceneObject());
    m_StateMachine.InitializeState(State::IsSelected, m_IsSelected, GetSceneObject());
    m_StateMachine.InitializeState(State::IsNotSelected, m_IsNotSelected, GetSceneObject());
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &RelicSelectorButton::OnButtonClicked));
}

// Takes back the registration made in Awake, so the button does not keep a callback into a
// destroyed object. Object and method must stay the same in both places.
void RelicSelectorButton::OnDestroy() {
    if (m_Button) m_Button->UnregisterOnActivePressed(Bind(this, &RelicSelectorButton::OnButtonClicked));
}

void RelicSelectorButton::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_IsLocked, m_IsNotLocked, m_IsSelected, m_IsNotSelected});
}

bool RelicSelectorButton::GetState(std::string_view stateName) const {
    return CustomTagState(GetID(), stateName);
}

// Can run again on the same button to give it another relic. The total count is written here,
// while the owned count and the lock are left to OnOpen, which runs whenever the region is shown.
void RelicSelectorButton::Initialize(const Ref<TalentSetData>& relic, OnClickDelegate onRelicClicked) {
    TalentSet = relic;
    m_OnClickCallback = std::move(onRelicClicked);
    if (m_RelicImage) SpriteUtil::SetImageSprite(m_RelicImage, relic->PrimaryImageRaw());
    SetText(m_TotalRelicCountText, engine::ToString(Talents()->GetTotalSetCount(relic->ID())));
}

// Brings the button back to a neutral look: no glow and neither selection animation running.
// SelectRelic then sets the selection on the buttons. Of the two lock animations the one that no
// longer applies is stopped before the other plays, so they do not run together. A button without
// a relic stops after the reset.
void RelicSelectorButton::OnOpen() {
    SetShown(m_GlowFX, false);
    m_IsSelected->Stop();
    m_IsNotSelected->Stop();
    if (!TalentSet) return;
    SetText(m_OwnedRelicCountText, engine::ToString(Talents()->GetOwnedSetCount(TalentSet->ID())));
    (TalentSet->Locked() ? m_IsNotLocked : m_IsLocked)->Stop();
    (TalentSet->Locked() ? m_IsLocked : m_IsNotLocked)->Play();
}

void RelicSelectorButton::SelectButton() {
    engine::Log::Info(Concat("[RelicSelectorButton] Select: ", GetID()));
    m_StateMachine.SetState(State::IsSelected);
    m_Selected = true;
    SetShown(m_GlowFX, true);
}

void RelicSelectorButton::Deselect() {
    engine::Log::Info(Concat("[RelicSelectorButton] Deselect: ", GetID()));
    m_StateMachine.SetState(State::IsNotSelected);
    m_Selected = false;
    SetShown(m_GlowFX, false);
}

// Passes itself along with the relic, because the menu anchors the tooltip of a locked relic to
// the button that was pressed.
void RelicSelectorButton::OnButtonClicked() {
    if (m_OnClickCallback) m_OnClickCallback(Ref<RelicSelectorButton>(this), TalentSet);
}

// A region.

void RelicSetListItem::Awake() {
    TakeTemplate();
}

// Takes the button placed in the scene as the first entry of m_Widgets and hides it until Setup
// needs it. Both Awake and Setup call this, in either order; the check for a non-empty list makes
// the second call do nothing, so the template is neither added twice nor hidden again after Setup
// has shown it.
void RelicSetListItem::TakeTemplate() {
    if (!m_Widgets.empty() || !m_RelicSelectorButton) return;
    m_Widgets.push_back(m_RelicSelectorButton);
    m_RelicSelectorButton->GetSceneObject()->SetActive(false);
}

std::string RelicSetListItem::Location() const {
    return m_Location ? m_Location->ID() : std::string();
}

// Fits the buttons to the location's relics and reuses those already made. With one button and
// three relics, two copies are created; a later setup with two relics hides the third button
// instead of destroying it. A location without a relic collection throws before any field is
// changed.
void RelicSetListItem::Setup(const Ref<LocationData>& location, RelicSelectorButton::OnClickDelegate onRelicClicked) {
    Ref<TalentSetDB::Collection> relics;
    if (!TalentSetDB::TryGetCollection(location->ID(), relics))
        throw engine::KeyNotFoundException(Concat("Can't find talent sets at location: ", location->ID()));
    m_Location = location;
    RefreshLocationText();
    // Must be stored before the loop below, since SetupRelicWidget hands this delegate to each
    // button.
    m_OnRelicClicked = std::move(onRelicClicked);
    // A region may be set up before it first wakes.
    TakeTemplate();
    if (m_Widgets.empty()) return;
    // The template is the first button; copies follow as the location needs them.
    for (int i = 0; i < CountOf(relics->List()); ++i) {
        if (i >= CountOf(m_Widgets)) m_Widgets.push_back(engine::Instantiate(m_Widgets.front(), m_RelicWidgetParent));
        m_Widgets[i]->GetSceneObject()->SetActive(true);
        SetupRelicWidget(relics->List()[i], m_Widgets[i]);
    }
    // Buttons beyond the relic count are hidden but stay in m_Widgets, which is why ShowRegionList
    // checks whether a button is active.
    for (int i = CountOf(relics->List()); i < CountOf(m_Widgets); ++i) m_Widgets[i]->GetSceneObject()->SetActive(false);
}

void RelicSetListItem::SetupRelicWidget(const Ref<TalentSetData>& relic, const Ref<RelicSelectorButton>& button) {
    button->Initialize(relic, m_OnRelicClicked);
}

void RelicSetListItem::RefreshLocationText() {
    if (m_Location) SetText(m_LocationRelicText, m_Location->LocalizedRelicDescription());
}

// The part reveal.

void RelicPartMaterialSwapper::Update() {
    // Uses Get rather than GetOrCreate, so a model shown without the manager leaves its parts as
    // they are and does not create the service.
    const Ref<TalentManager> talents = Director::Get<TalentManager>();
    if (!talents || !m_RevealMaterial) return;
    const int count = std::min(CountOf(m_RelicPartMesh), CountOf(m_RelicPartID));
    for (int i = 0; i < count; ++i) {
        const Ref<engine::Renderer>& part = m_RelicPartMesh[i];
        if (part && talents->OwnsTalent(m_RelicPartID[i]) && part->SharedMaterial() != m_RevealMaterial)
            part->SetSharedMaterial(m_RevealMaterial);
    }
}

// The menu.

bool RelicMenu::GetState(std::string_view stateName) const {
    return CustomTagState(m_SelectedRelicID, stateName);
}

Ref<IGameMenuDisplayHandler> RelicMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void RelicMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    FullscreenMenuT::AddControllers(controllers);
    controllers.insert(controllers.end(),
                       {m_RelicSelectedController, m_RelicPieceFoundController, m_RelicCompletedController});
}

// Builds one region widget per non-empty location, in the order the database returns them. That
// order is the region index used by the arrows and by m_CurrentRegionIndex. The template stays
// hidden and out of m_RelicSetWidgets; without it the list stays empty, which OnOpen and the arrow
// handlers allow for.
void RelicMenu::Awake() {
    const auto bind = [](const Ref<UberButton>& button, UberButton::Action action) {
        if (button) button->RegisterOnActivePressed(action);
    };
    bind(m_ViewButton, Bind(this, &RelicMenu::OnViewClicked));
    bind(m_ForegroundButton, Bind(this, &RelicMenu::OnForegroundClicked));
    // The close button shares the handler of the foreground button: it ends the presentation of a
    // found piece and does not close the menu.
    bind(m_BtnClose, Bind(this, &RelicMenu::OnForegroundClicked));
    bind(m_CollectButton, Bind(this, &RelicMenu::OnCollectRewardClicked));
    bind(m_RightArrowButton, Bind(this, &RelicMenu::OnRightArrowClicked));
    bind(m_LeftArrowButton, Bind(this, &RelicMenu::OnLeftArrowClicked));
    for (const auto& controller : {m_RelicSelectedController, m_RelicPieceFoundController, m_RelicCompletedController})
        controller->Initialize(GetSceneObject());
    if (m_RegionTemplate) m_RegionTemplate->GetSceneObject()->SetActive(false);
    for (const Ref<LocationData>& location : LocationDB::GetAllNonEmptyLocations()) {
        if (!m_RegionTemplate) break;
        const Ref<RelicSetListItem> region = engine::Instantiate(m_RegionTemplate, m_RelicSetWidgetParent);
        m_RelicSetWidgets.push_back(region);
        SetupLocationWidget(location, region);
    }
    FullscreenMenuT::Awake();
}

void RelicMenu::SetupLocationWidget(const Ref<LocationData>& location, const Ref<RelicSetListItem>& item) {
    item->Setup(location, Bind(this, &RelicMenu::OnRelicClicked));
}

// Chooses the region to start with. The region of the campaign's current chapter goes first; the
// index taken from the shelved relic serves as the fallback when there is no chapter or no widget
// for its region, and index 0 when nothing is shelved. The shelf is not emptied here, because
// DisplayRegionRelics still reads the relic from it.
void RelicMenu::OnOpen(const Ref<NullMenuData>&) {
    m_CurrentRegionIndex = 0;
    std::string shelved;
    if (RelicShelf::Shelf::TryRetrieve(RelicShelf::Type::SelectedID, shelved) && !shelved.empty()) {
        const Ref<TalentSetData> relic = RequireRelic(shelved);
        for (int i = 0; i < CountOf(m_RelicSetWidgets); ++i) {
            if (m_RelicSetWidgets[i]->Location() != relic->LocationID()) continue;
            m_CurrentRegionIndex = i;
            break;
        }
    }
    if (m_RelicSetWidgets.empty()) return ShowNoRelic();
    // The index is checked against both ends before the lookup. With 12 campaigns, an index of 12
    // or -1 gives no step, hence no chapter, and the fallback region is used.
    const int stepIndex = QuorAccount::Progress()->GetCurrentCampaignIndex();
    const Ref<CampaignData> step =
        stepIndex >= 0 && stepIndex < CampaignDB::GetCount() ? CampaignDB::GetAtIndex(stepIndex) : nullptr;
    const Ref<ChapterData> chapter = step ? ChapterDataDB::GetOrDefault(step->ChapterID()) : nullptr;
    if (chapter) {
        DisplayRegionRelics(chapter->Region());
    } else {
        DisplayRegionRelics(m_CurrentRegionIndex);
    }
}

// Resolves a location ID to its widget index. An ID that no widget carries keeps the current
// region instead of failing.
void RelicMenu::DisplayRegionRelics(const std::string& region) {
    for (int i = 0; i < CountOf(m_RelicSetWidgets); ++i) {
        if (m_RelicSetWidgets[i]->Location() == region) return DisplayRegionRelics(i);
    }
    DisplayRegionRelics(m_CurrentRegionIndex);
}

// Shows a region and selects a relic in order of priority: news from any relic, then the shelved
// relic, then the first relic that ShowRegionList found. The list has to come first, because it
// overwrites m_SelectedRelicID, which the search may then replace. An index outside the list
// throws, so callers wrap theirs beforehand.
void RelicMenu::DisplayRegionRelics(int index) {
    if (index < 0 || index >= CountOf(m_RelicSetWidgets))
        throw engine::OutOfRangeException(Concat("There is no region ", index));
    ShowRegionList(index);
    std::string shelved;
    if (TryFindNewRelicPieces()) {
        // The relic with news may lie in another place than the one shown: its place's list comes up with it, so
        // that the relic at the top is one of those below it.
        const std::string news = m_SelectedRelicID;
        const std::string& place = RequireRelic(news)->LocationID();
        for (int i = 0; i < CountOf(m_RelicSetWidgets); ++i) {
            if (i == index || m_RelicSetWidgets[i]->Location() != place) continue;
            // This call resets m_SelectedRelicID to the first relic of that region, so the relic
            // with news was copied beforehand and is selected from the copy.
            ShowRegionList(i);
            break;
        }
        SelectRelic(news);
    } else if (RelicShelf::Shelf::TryRetrieve(RelicShelf::Type::SelectedID, shelved) && !shelved.empty()) {
        SelectRelic(shelved);
        // Emptied once used, so that later arrow presses select the first relic of the region they
        // reach. When news was shown instead, the shelf is left untouched for the next display.
        RelicShelf::Shelf::Unshelve(RelicShelf::Type::SelectedID);
    } else if (m_SelectedRelicID.empty()) {
        ShowNoRelic();
    } else {
        SelectRelic(m_SelectedRelicID);
    }
    // Runs after the selection, because SelectRelic may just have marked a piece as presented and
    // the arrows should no longer announce it.
    UpdateArrowBreadcrumbs();
}

// Makes one region visible, refreshes its buttons and provisionally selects the first active
// button that has a relic. The selection stays empty if there is none, which DisplayRegionRelics
// takes as the case for ShowNoRelic. The index must be valid; it is not checked here.
void RelicMenu::ShowRegionList(int index) {
    m_CurrentRegionIndex = index;
    m_SelectedRelicID.clear();
    for (int i = 0; i < CountOf(m_RelicSetWidgets); ++i) m_RelicSetWidgets[i]->GetSceneObject()->SetActive(i == index);
    const Ref<RelicSetListItem>& region = m_RelicSetWidgets[index];
    region->RefreshLocationText();
    for (const Ref<RelicSelectorButton>& button : region->GetWidgets()) {
        if (!button->GetSceneObject()->ActiveSelf() || !button->TalentSet) continue;
        button->OnOpen();
        if (m_SelectedRelicID.empty()) m_SelectedRelicID = button->GetID();
    }
}

void RelicMenu::ShowNextRegion() {
    if (m_RelicSetWidgets.empty()) return;
    // Wraps around: with three regions, going on from index 2 gives 3, which FloorMod turns into
    // 0.
    DisplayRegionRelics(engine::FloorMod(m_CurrentRegionIndex + 1, CountOf(m_RelicSetWidgets)));
}

void RelicMenu::ShowPreviousRegion() {
    if (m_RelicSetWidgets.empty()) return;
    // Going back from index 0 gives -1, and FloorMod turns that into the last index, 2 with three
    // regions. A plain % would keep the -1, and DisplayRegionRelics would throw.
    DisplayRegionRelics(engine::FloorMod(m_CurrentRegionIndex - 1, CountOf(m_RelicSetWidgets)));
}

std::vector<std::string> RelicMenu::GetTalentSetIDs() const {
    std::vector<std::string> ids;
    for (const Ref<TalentSetData>& relic : TalentSetDB::GetValues()) ids.push_back(relic->ID());
    return ids;
}

// A piece counts as news while it is held, still marked new and its animation has not been shown.
// The search, the animation choice and the arrow markers all rely on this one test, so a change
// here affects all three.
bool RelicMenu::IsUnpresentedPiece(const TalentData& piece) const {
    return Talents()->OwnsTalent(piece.ID()) && TalentManager::IsTalentNew(piece) &&
           !TalentManager::IsNewPieceAnimationSeen(piece);
}

// Sets both the state and the selection for the first relic with news, in database order. Within a
// relic a claimable reward goes before a new piece, but an earlier relic's piece goes before a
// later relic's reward. Without news the state is back to Normal and m_SelectedRelicID is left
// alone.
bool RelicMenu::TryFindNewRelicPieces() {
    m_RelicMenuState = RelicMenuState::Normal;
    const Ref<TalentManager> talents = Talents();
    for (const std::string& id : GetTalentSetIDs()) {
        if (talents->CanTalentSetCompleteRewardBeClaimed(id)) {
            m_RelicMenuState = RelicMenuState::RelicComplete;
            m_SelectedRelicID = id;
            return true;
        }
        for (const Ref<TalentData>& piece : talents->GetAllTalentsForSet(id)) {
            if (!IsUnpresentedPiece(*piece)) continue;
            m_RelicMenuState = RelicMenuState::RelicPieceFound;
            m_SelectedRelicID = id;
            return true;
        }
    }
    return false;
}

// Names the animation after the last unpresented piece, counting from 1. In a relic of five pieces
// with the second and fourth unpresented, the result is "Acquired4"; if all five are held, it is
// "Completed". With nothing left to present it is "Intro", even for a full relic.
std::string RelicMenu::GetAnimationForRelic(const std::string& setID) const {
    const Ref<TalentManager> talents = Talents();
    int last = 0;
    int position = 0;
    for (const Ref<TalentData>& piece : talents->GetAllTalentsForSet(setID)) {
        ++position;
        if (IsUnpresentedPiece(*piece)) last = position;
    }
    if (last == 0) return "Intro";
    if (talents->GetOwnedSetCount(setID) == talents->GetTotalSetCount(setID)) return "Completed";
    return Concat("Acquired", last);
}

// Redraws the screen for one relic under the current m_RelicMenuState, which callers set first if
// it should change. An unknown ID throws. Callers may pass m_SelectedRelicID itself, as the
// assignment then changes nothing.
void RelicMenu::SelectRelic(const std::string& id) {
    m_SelectedRelicID = id;
    const Ref<TalentSetData> relic = RequireRelic(id);
    const Ref<TalentManager> talents = Talents();
    SetText(m_RelicNameText, NameOf(*relic));
    SetText(m_RelicCountText, Concat(talents->GetOwnedSetCount(id), "/", talents->GetTotalSetCount(id)));
    // Must precede ShowPresentation: the animation is chosen from the pieces not yet presented,
    // and ShowPresentation marks them. The other way round, a single newly found piece would get
    // "Intro" instead of its "Acquired" animation.
    SetUpModelViewer(*relic);
    const std::vector<Ref<TalentData>> pieces = talents->GetAllTalentsForSet(id);
    // One text line per piece. With five lines and three pieces the last two lines are hidden;
    // hidden lines keep their old text, which does no harm as they are filled again before being
    // shown.
    for (int i = 0; i < CountOf(m_RelicDetailsText); ++i) {
        const Ref<engine::Text>& line = m_RelicDetailsText[i];
        if (!line) continue;
        line->GetSceneObject()->SetActive(i < CountOf(pieces));
        if (i >= CountOf(pieces)) continue;
        const TalentData& piece = *pieces[i];
        line->SetText(LocUtil::Localize(talents->OwnsTalent(piece.ID()) ? RELIC_FOUND_FORMAT : RELIC_NOT_FOUND_FORMAT,
                                        piece.LocalizedName(), piece.LocalizedDescription()));
    }
    ShowPresentation(*relic);
    // Goes through the hidden regions too, so a button selected before the region changed loses
    // its selection.
    for (const Ref<RelicSetListItem>& region : m_RelicSetWidgets) {
        for (const Ref<RelicSelectorButton>& button : region->GetWidgets()) {
            if (!button->TalentSet) continue;
            button->GetID() == id ? button->SelectButton() : button->Deselect();
        }
    }
}

// Switches the panels to match the state and records what is being presented. Normal shows the
// relic buttons, the arrows and the view button; a found piece shows the foreground and close
// buttons; a completed relic shows the completion and collect panels. The bottom bar is closed for
// both presentations.
void RelicMenu::ShowPresentation(const TalentSetData& relic) {
    const Ref<TalentManager> talents = Talents();
    const Ref<MenuManager> menus = MenuManager::Instance();
    m_ShowReadout = false;
    const bool complete = m_RelicMenuState == RelicMenuState::RelicComplete;
    const bool found = m_RelicMenuState == RelicMenuState::RelicPieceFound;
    if (complete || found) menus->CloseMenu<BottomOverlayMenu>();
    if (complete) {
        Ref<TopOverlayMenu> top;
        if (menus->TryGetMenu(top)) top->ForceUpdate(*this);
        SetText(m_RelicCompleteText, LocUtil::Localize(TALENT_RELIC_COMPLETE));
        talents->MarkAllNewPiecesSeen(relic);
    } else if (found) {
        // The loop keeps the last match, the same piece whose position GetAnimationForRelic used,
        // so the piece marked is the one whose animation plays. Earlier unpresented pieces are not
        // marked here and can still be found by a later search.
        Ref<TalentData> presented;
        for (const Ref<TalentData>& piece : talents->GetAllTalentsForSet(relic.ID())) {
            if (IsUnpresentedPiece(*piece)) presented = piece;
        }
        if (presented) TalentManager::MarkNewPieceAnimationSeen(*presented);
    }
    SetShown(m_RelicButtonPanel, !complete && !found);
    SetShown(m_RelicDetailsPanels, true);
    SetShown(m_RightArrowButton, !complete && !found);
    SetShown(m_LeftArrowButton, !complete && !found);
    SetShown(m_RelicCompletePanel, complete);
    SetShown(m_ViewButton, !complete && !found);
    SetShown(m_ForegroundButton, found);
    SetShown(m_BtnClose, found);
    SetShown(m_CollectPanel, complete);
    if (!complete && m_ViewBreadcrumb) m_ViewBreadcrumb->ForceUpdate();
    if (complete) {
        m_RelicCompletedController->Play();
        // The widget is set up with a Ref, while this method has only a plain reference, hence the
        // lookup by ID.
        if (m_CollectTalentAbilityWidget) m_CollectTalentAbilityWidget->Setup(RequireRelic(relic.ID()));
        const Ref<ItemDispenserDisplaySummary> summary =
            ItemDispenserDB::GetForSummary(relic.ReferenceCompleteDispenserID())
                ->GetSummary(false)
                ->CreateDisplaySummary();
        // Reward widgets are a fixed set: with four widgets and two entries the last two are
        // hidden. Entries beyond the number of widgets are not displayed.
        for (int i = 0; i < CountOf(m_CollectRewardWidgets); ++i) {
            const Ref<ItemDispenserDisplayEntryWidget>& widget = m_CollectRewardWidgets[i];
            if (!widget) continue;
            widget->GetSceneObject()->SetActive(i < summary->Count());
            if (i < summary->Count()) CollectRewardWidgetSetup(summary->GetEntry(i), widget);
        }
    } else {
        (found ? m_RelicPieceFoundController : m_RelicSelectedController)->Play();
    }
}

void RelicMenu::CollectRewardWidgetSetup(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                                         const Ref<ItemDispenserDisplayEntryWidget>& widget) {
    widget->Setup(entry, UberButton::PressCallbackType::OnAnimEnd);
}

void RelicMenu::ShowNoRelic() {
    m_ShowReadout = false;
    SetText(m_RelicNameText, {});
    SetText(m_RelicCountText, {});
}

// Replaces the pushed model with the relic's own. The old context is popped before the new one is
// pushed, so this menu has at most one on the viewer. The animation name is handed over now but
// started by OnModelViewerLoaded.
void RelicMenu::SetUpModelViewer(const TalentSetData& relic) {
    SetShown(m_RelicContainer, false);
    if (relic.Relic3DModel().empty()) return;
    const std::string animation = GetAnimationForRelic(relic.ID());
    PopModelContext();
    m_ModelContext = New<RelicModelViewerContext>(m_RelicImage);
    m_ModelContext->SetModelAssetName(relic.Relic3DModel());
    m_ModelContext->SetAnimationOrNodeName(animation);
    Director::GetOrCreate<ModelViewer>()->Push(m_ModelContext, Bind(this, &RelicMenu::OnModelViewerLoaded));
}

void RelicMenu::OnModelViewerLoaded() {
    // The context may be gone by the time the viewer reports back, for instance after the menu
    // went to the background.
    if (m_ModelContext) m_ModelContext->UpdateAnimation();
}

// May be called repeatedly: backgrounding and closing both do, and the second call finds nothing
// to pop. The exchange clears the member before Pop runs, so a call back into this method during
// Pop does nothing.
void RelicMenu::PopModelContext() {
    if (!m_ModelContext) return;
    Director::GetOrCreate<ModelViewer>()->Pop(std::exchange(m_ModelContext, nullptr));
}

// Marks each arrow for the region it leads to, with the same wrap-around as the arrow handlers.
// New pieces take precedence over available upgrades. With a single region both arrows refer to
// the region on screen.
void RelicMenu::UpdateArrowBreadcrumbs() {
    const int count = CountOf(m_RelicSetWidgets);
    if (count == 0 || !Director::Get<AccountBreadcrumbs>()) return;
    const auto mark = [this](const char* id, int region) {
        const Ref<Breadcrumb> marker = Breadcrumb::GetOrCreate(id);
        if (RegionHasNewRelicPieces(region)) {
            marker->SetIsNew(true);
        } else {
            marker->SetIsAvailable(RegionHasUpgradeableRelicPieces(region));
        }
    };
    mark(RIGHT_ARROW_BREADCRUMB_ID, engine::FloorMod(m_CurrentRegionIndex + 1, count));
    mark(LEFT_ARROW_BREADCRUMB_ID, engine::FloorMod(m_CurrentRegionIndex - 1, count));
}

bool RelicMenu::RegionHasNewRelicPieces(int index) const {
    if (index < 0 || index >= CountOf(m_RelicSetWidgets)) return false;
    for (const Ref<RelicSelectorButton>& button : m_RelicSetWidgets[index]->GetWidgets()) {
        if (!button->TalentSet) continue;
        for (const Ref<TalentData>& piece : Talents()->GetAllTalentsForSet(button->GetID())) {
            if (IsUnpresentedPiece(*piece)) return true;
        }
    }
    return false;
}

bool RelicMenu::RegionHasUpgradeableRelicPieces(int index) const {
    if (index < 0 || index >= CountOf(m_RelicSetWidgets)) return false;
    for (const Ref<RelicSelectorButton>& button : m_RelicSetWidgets[index]->GetWidgets()) {
        if (button->TalentSet && Talents()->TalentSetHasUpgradableTalents(button->GetID())) return true;
    }
    return false;
}

// A locked relic is not selected; it shows a tooltip at its button and the current selection
// stays.
void RelicMenu::OnRelicClicked(const Ref<RelicSelectorButton>& button, const Ref<TalentSetData>& relic) {
    if (!relic) return;
    if (!relic->Locked()) return SelectRelic(relic->ID());
    TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(button->GetTransform(), m_ToolTip, false));
}

void RelicMenu::OnViewClicked() {
    Ref<TalentSetData> relic;
    if (m_SelectedRelicID.empty() || !TalentSetDB::TryGet(m_SelectedRelicID, relic)) return;
    const Ref<TalentManager> talents = Talents();
    // Only pieces already collected have a marker to clear: making one for a piece not found yet would make the
    // service take the piece for collected when it arrives, and it would never be announced.
    for (const Ref<TalentData>& piece : talents->GetAllTalentsForSet(relic->ID())) {
        Ref<Breadcrumb> marker;
        if (Breadcrumb::TryGet(piece->ID(), marker)) marker->SetIsNew(false);
    }
    MenuManager::Instance()->OpenMenu<TalentsListMenu>(relic);
}

// Ends the presentation of a found piece. The state must be Normal before the relic is selected
// again, otherwise ShowPresentation would bring the same panels back.
void RelicMenu::OnForegroundClicked() {
    m_RelicMenuState = RelicMenuState::Normal;
    SelectRelic(m_SelectedRelicID);
}

// Asks again whether the claim is allowed, since the state may have changed since the panel came
// up. A second press while a claim is under way is turned down by TalentManager through the error
// callback.
void RelicMenu::OnCollectRewardClicked() {
    const Ref<TalentManager> talents = Talents();
    if (m_SelectedRelicID.empty() || !talents->CanTalentSetCompleteRewardBeClaimed(m_SelectedRelicID)) return;
    talents->ClaimTalentSetCompleteReward(m_SelectedRelicID, Bind(this, &RelicMenu::OnCollectRewardSuccess),
                                          Bind(this, &RelicMenu::OnCollectRewardError));
}

// Plays the reward sequence, then moves the menu on beneath it. Another relic with news is
// presented next; otherwise the claimed relic is shown in the Normal state that the search has
// just set, which hides the collect panel.
void RelicMenu::OnCollectRewardSuccess(const Inventory& rewards) {
    const std::vector<Inventory::Entry> pairs(rewards.begin(), rewards.end());
    RewardSequenceUtil::SelectAndPlaySequenceMenu(
        RewardSequenceMenuData::CreateFullscreenGrid(pairs, nullptr, nullptr));
    const std::string claimed = m_SelectedRelicID;
    if (!TryFindNewRelicPieces()) m_SelectedRelicID = claimed;
    SelectRelic(m_SelectedRelicID);
}

// The bar opens itself again for a menu of its buttons once the menu has opened, so a presentation that took over the
// screen during the opening closes it once more.
void RelicMenu::OnFinishedOpening() {
    FullscreenMenuT::OnFinishedOpening();
    if (m_RelicMenuState != RelicMenuState::Normal) MenuManager::Instance()->CloseMenu<BottomOverlayMenu>();
}

void RelicMenu::OnBackgrounded() {
    FullscreenMenuT::OnBackgrounded();
    PopModelContext();
}

// Brings back the bottom bar that a presentation may have closed, and clears the selection.
void RelicMenu::OnClosed() {
    FullscreenMenuT::OnClosed();
    MenuManager::Instance()->OpenMenu<BottomOverlayMenu>();
    PopModelContext();
    m_SelectedRelicID.clear();
}
