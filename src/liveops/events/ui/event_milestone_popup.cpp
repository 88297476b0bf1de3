/*
 * Fills an event's milestone menu when it opens and handles the rewards on its track. Opening
 * fetches the event's milestone controller first, and the track widget, the points count and the
 * points tooltip then work from it. Dressing comes before the check of the phase, because an event
 * in Post hides part of what the dressing has just shown. A list item adapts the shared milestone
 * item: it words its title by points or by a past claim, and holds its tooltip back while a claim
 * is open.
 */
#include "liveops/events/ui/event_milestone_popup.h"

#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/components/event_milestone_reward_data.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_vis_data_widget.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_rewards_widget.h"
#include "ui/animation/rizev_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(EventMilestoneListItem) {}

QUOR_REGISTER(EventMilestonePopup) {
    QUOR_FIELDS(m_VisDataWidget, m_PersonalBestText, m_PersonalBestPointsText, m_EventPointIconPersonalBest,
                m_EventPointPersonalBestButton, m_MilestoneWidget, m_AnimatePersonalBest);
}

// A reward on the track.

Ref<ItemDispenserDisplaySummaryEntry> EventMilestoneListItem::GetDisplayEntry(const EventMilestoneRewardData& data) {
    return MilestoneListItem::GetDisplayEntry(data);
}

// The base runs first, and its display entry is then replaced by the one from the event's row. A
// row of another type leaves both the event data and the display entry null.
void EventMilestoneListItem::Setup(const Ref<IMilestoneRewardData>& data, const Ref<IMilestoneController>& controller,
                                   int32_t index, bool) {
    MilestoneListItem::Setup(data, controller, index, false);
    m_EventData = Cast<EventMilestoneRewardData>(data);
    m_DisplayEntry = m_EventData ? GetDisplayEntry(*m_EventData) : nullptr;
    // The base's dressing writes the reward's name into the title; an event's reward names its points instead.
    UpdateDescription(m_Controller && data && m_Controller->HasMilestoneBeenClaimed(*data));
}

// The start position is requested before the claim, so that it is already in place when the claim
// hands out the reward. Without a picture the claim still goes ahead.
void EventMilestoneListItem::ClaimMilestone() {
    if (m_PrimaryImage) RewardSequenceUtil::RequestStartPosition(m_PrimaryImage->GetTransform());
    if (m_Controller) m_Controller->ClaimMilestoneReward(this);
}

// The title of an open reward carries its threshold: a milestone that requires 500 points passes
// 500 to the localized text, and an item without milestone data passes 0. A claimed reward shows
// the claimed text without a number.
void EventMilestoneListItem::UpdateDescription(bool completed) {
    if (!m_TooltipTextTitle) return;
    if (completed) {
        m_TooltipTextTitle->SetText(LocUtil::Localize(m_ClaimedTooltipDescriptionLoc));
    } else {
        const int32_t points = m_MilestoneData ? m_MilestoneData->RequiredPoints() : 0;
        m_TooltipTextTitle->SetText(LocUtil::Localize(m_TooltipDescriptionLoc, points));
    }
}

void EventMilestoneListItem::ShowToolTipPopup() {
    if (m_ClaimButtonActive) return;
    int32_t index = 0;
    // The index is needed just for the call; what counts is whether the track has a claimable
    // reward at all, even one on another item.
    if (m_Controller && m_Controller->GetNextClaimableReward(index)) return;
    BaseMilestoneListItem::ShowToolTipPopup();
    // The close button is switched on after the base has opened the tooltip, and stays off when
    // one of the checks above returns.
    if (m_TooltipCloseButton) m_TooltipCloseButton->GetSceneObject()->SetActive(true);
}

void EventMilestoneListItem::HideTooltipPopup() {
    // The auto-close timer and the close button both end here, so the bubble closes too, not only its close button.
    BaseMilestoneListItem::HideTooltipPopup();
}

// The popup.

void EventMilestonePopup::Awake() {
    if (m_EventPointPersonalBestButton)
        m_EventPointPersonalBestButton->RegisterOnActivePressed(
            Bind(this, &EventMilestonePopup::OnEventPointPersonalBestButton));
    EventWithChapterBaseMenu::Awake();
}

// Needs an event with a milestone component, since the controller fetched here supplies the points
// at once. The animation must be bound to its text before DisplayPoints plays it, and falls back
// to the popup's own object when the layout has no points text.
void EventMilestonePopup::OnOpenInternal() {
    EventWithChapterBaseMenu::OnOpenInternal();
    const Ref<IEventUIController>& ui = MenuData();
    m_MilestoneController = ui->GetController<EventComponentMilestoneController>();
    const Ref<EventPointsData> points = m_MilestoneController->PointData();
    if (m_PersonalBestText && points) m_PersonalBestText->SetText(LocUtil::Localize(points->MileStoneLoc()));
    // The count runs on the points text, which the layout's animation writes.
    m_AnimatePersonalBest->Initialize(m_PersonalBestPointsText ? m_PersonalBestPointsText->GetSceneObject()
                                                               : GetSceneObject());
    SetupMenu();
    if (m_MilestoneWidget) m_MilestoneWidget->Setup(m_MilestoneController);
    DisplayPoints();
    // This comes after SetupMenu, which turns the description on; in the other order the
    // description would stay visible in Post. The idle animation of the highest reward is left out
    // in Post.
    if (ui->Timing().CurrentPhase() == EventPhase::Post) {
        SetMenuPostState();
    } else if (m_MilestoneWidget) {
        m_MilestoneWidget->PlayIdleOnHighestReward();
    }
}

// An event without vis data keeps the look the layout already has, while the points and the track
// are still filled in by the caller.
void EventMilestonePopup::SetupMenu() {
    const Ref<EventVisData> vis = MenuData()->VisData();
    if (!vis) return;
    if (m_VisDataWidget) {
        m_VisDataWidget->Setup(vis);
        m_VisDataWidget->SetDescriptionTextActive(true);
    }
    SpriteUtil::SetImageSprite(m_EventPointIconPersonalBest, vis->SecondaryImage());
}

void EventMilestonePopup::DisplayPoints() {
    if (!m_PersonalBestPointsText) return;
    // The text is reset before the animation starts, so that a reopened popup does not flash its
    // last total. With 1250 points the text begins at "0" and the context hands 1250 to the
    // animation as its value.
    m_PersonalBestPointsText->SetText("0");
    m_AnimatePersonalBest->Play(New<RizevValueContext>(m_MilestoneController->GetPointsAmount()));
}

void EventMilestonePopup::SetMenuPostState() {
    EventWithChapterBaseMenu::SetMenuPostState();
    if (m_VisDataWidget) m_VisDataWidget->SetDescriptionTextActive(false);
}

void EventMilestonePopup::OnRefocused() {
    EventWithChapterBaseMenu::OnRefocused();
    if (m_MilestoneWidget) m_MilestoneWidget->OnRefocused();
}

void EventMilestonePopup::OnDefocused() {
    EventWithChapterBaseMenu::OnDefocused();
    if (m_MilestoneWidget) m_MilestoneWidget->OnDefocused();
}

// Adds the points animation behind the base's controllers, so the base's entries keep their places
// in the list.
void EventMilestonePopup::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    EventWithChapterBaseMenu::AddControllers(controllers);
    controllers.push_back(m_AnimatePersonalBest);
}

// A press while a tooltip is open does nothing. The tooltip data is built on the first press that
// needs it; when that fails the field stays null, and the next press tries again.
void EventMilestonePopup::OnEventPointPersonalBestButton() {
    if (MenuManager::Instance()->IsMenuOpen<TooltipOverlayMenu>()) return;
    if (!m_EventPointTooltipData && !GetEventPointTooltipData()) return;
    TooltipData::TryOpenMenu(m_EventPointTooltipData, m_EventPointPersonalBestButton->GetTransform(), true);
}

bool EventMilestonePopup::GetEventPointTooltipData() {
    if (!m_MilestoneController) return false;
    Ref<EventPointsData> points;
    // The points ID has to resolve to an entry of the event key catalog, which supplies the name,
    // description and picture. On a miss the tooltip field is left untouched.
    if (!EventKeyCatalog::TryGetFromCatalog(m_MilestoneController->PointsDataID(), points)) return false;
    m_EventPointTooltipData =
        TooltipData::CreateSimple(points->NameLoc(), points->DescriptionLoc(), points->PrimaryImageRaw());
    return true;
}
