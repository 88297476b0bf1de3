/*
 * Builds the milestone menu from the campaigns that have a reward track and leads the player from
 * one claimable reward to the next. Opening clones one list item per campaign, collects the
 * claimable rewards of those items, then shows the claim popup on the first and scrolls to its
 * campaign; the steps depend on each other in that order. An item places its rewards along a bar
 * and animates the bar from the progress last shown to the current one, which it then stores in
 * MilestoneManager. Backgrounding or closing the menu destroys the items, so the next opening
 * starts afresh.
 */
#include "liveops/milestones/campaign_milestone_menu.h"

#include "account/account_progress.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "items/display/item_dispenser_display_summary.h"
#include "liveops/milestones/campaign_milestone_data.h"
#include "liveops/milestones/milestone_list_item.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "ui/animation/rizev_context.h"
#include "ui/menus/display_handlers.h"

QUOR_REGISTER(CampaignMilestoneListItem) {
    // The campaign ID, the state and the list of built rewards are not registered; they are filled
    // at run time by SetupCampaignItem and BuildRewardItems.
    QUOR_FIELDS(m_Background, m_BackgroundGrey, m_Header, m_Description, m_ProgressBar, m_ProgressBarFill,
                m_CompletedCampaignCheckmark, m_MilestoneRewardItem, m_Mask, m_LockedItem, m_ProgressBarLength,
                m_CampaignMilestoneCompleteController, m_AnimateProgressBarController, m_UnlockChapterController);
}
QUOR_REGISTER(MilestoneMenu) {
    QUOR_FIELDS(m_MilestoneItemParent, m_Scrollview, m_CampaignMilestoneListItemExample);
    // The four marked strings are localization keys, not display text; StateText passes them
    // through LocUtil::Localize.
    QUOR_FIELD(m_LockedDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ActiveDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ClaimableDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_CompletedDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
}

namespace {

// In seconds, as it is compared with a sum of frame times.
constexpr float ScrollTime = 0.75f;

void Show(const Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class T>
void ShowComponent(const Ref<T>& component, bool active) {
    // Switches the whole scene object, so whatever else sits on it appears and disappears with the
    // component.
    if (component) component->GetSceneObject()->SetActive(active);
}

std::string ChapterName(const Ref<ChapterData>& chapter) {
    return chapter ? chapter->NameText() : std::string();
}

/// The chapter that the campaign names in its requirements; failing one, the chapter of the campaign it requires.
std::string RequiredChapterName(const CampaignData& campaign, const Ref<CampaignData>& required) {
    if (const Ref<ChapterData> chapter = campaign.GetRequiredChapter()) return chapter->NameText();
    // With neither a required chapter nor a required campaign the name is empty, and the caller
    // still localizes its text around it.
    return required ? ChapterName(required->Chapter()) : std::string();
}

/// The chapter's last room index; a chapter without rooms counts as one room.
int32_t LastRoomIndex(const CampaignData& campaign) {
    const Ref<ChapterData> chapter = campaign.Chapter();
    // The floor of 1 matters because RewardX and AnimateProgressBar divide by this value; a last
    // index of 0 would otherwise reach them as a divisor.
    return chapter ? std::max(chapter->LastRoomIndex(), 1) : 1;
}

} // namespace

// One campaign.

void CampaignMilestoneListItem::Awake() {
    m_CampaignMilestoneCompleteController->Initialize(GetSceneObject());
    // The fill moves the bar's slider, so it plays on the bar.
    m_AnimateProgressBarController->Initialize(m_ProgressBar ? m_ProgressBar : GetSceneObject());
    m_UnlockChapterController->Initialize(GetSceneObject());
}

void CampaignMilestoneListItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    // Appends, so controllers that the caller has already gathered stay in the list.
    controllers.insert(controllers.end(), {m_CampaignMilestoneCompleteController, m_AnimateProgressBarController,
                                           m_UnlockChapterController});
}

Ref<CampaignData> CampaignMilestoneListItem::GetCampaignData() const {
    // Looked up by ID on every call rather than kept, so callers have to check for null each time.
    return CampaignDB::GetOrDefault(m_CampaignID);
}

void CampaignMilestoneListItem::UpdateDescription(const std::string& description) {
    if (m_Description) m_Description->SetText(description);
}

void CampaignMilestoneListItem::SetupCampaignItem(const std::string& campaignID, const std::string& headerText,
                                                  const std::string& descriptionText, CampaignMilestoneState state) {
    // Hides the reward template first. A complete campaign skips BuildRewardItems, which would
    // otherwise be the one to hide it.
    ShowComponent(m_MilestoneRewardItem, false);
    // Must be set before the rewards and the bar are built, since both find their campaign through
    // this ID.
    m_CampaignID = campaignID;
    m_State = state;
    const bool complete = state == CampaignMilestoneState::Complete;
    const bool locked = state == CampaignMilestoneState::Locked;
    Show(m_ProgressBar, !complete);
    Show(m_CompletedCampaignCheckmark, complete);
    ShowComponent(m_Background, true);
    // The grey banner is an extra layer for locked campaigns; the normal one stays on in every
    // state.
    ShowComponent(m_BackgroundGrey, locked);
    // A complete campaign has neither bar nor reward items, so its reward list stays empty. A
    // locked one still gets both.
    if (!complete) {
        BuildRewardItems();
        AnimateProgressBar();
    }
    Show(m_LockedItem, locked);
    if (m_Header) m_Header->SetText(headerText);
    const Ref<CampaignData> campaign = GetCampaignData();
    // Without a campaign row or a banner name the images keep the sprites they already have.
    if (campaign && !campaign->CampaignBanner().empty()) {
        if (m_Background) SpriteLoaderBehaviour::LoadSprite(m_Background, campaign->CampaignBanner());
        if (m_BackgroundGrey) SpriteLoaderBehaviour::LoadSprite(m_BackgroundGrey, campaign->CampaignBanner());
    }
    UpdateDescription(descriptionText);
}

float CampaignMilestoneListItem::RewardX(float barLength, int32_t lastRoomIndex, int32_t stageIndex, float ownX) {
    // The share is measured from the left end, then shifted by half the bar because positions
    // count from its middle. With a bar of 600, a last room of 20 and an own x of 0, room 5 lands
    // at 30 * 5 - 300 = -150 and room 20 at 300, the right end.
    return barLength / static_cast<float>(lastRoomIndex) * static_cast<float>(stageIndex) - barLength / 2 + ownX;
}

void CampaignMilestoneListItem::BuildRewardItems() {
    const Ref<CampaignData> campaign = GetCampaignData();
    if (!campaign || !m_MilestoneRewardItem || !m_Mask) return;
    // The template is on while it is cloned and goes off again after the loop, so that it does not
    // show as a reward itself.
    ShowComponent(m_MilestoneRewardItem, true);
    for (const auto& [row, entry] : MilestoneManager::Instance()->GetMilestoneRewardsForCampaign(m_CampaignID)) {
        const Ref<MilestoneListItem> item = engine::Instantiate(m_MilestoneRewardItem, m_Mask->GetTransform());
        // A row can come without an entry; its item is then set up with a quantity of zero.
        item->Setup(entry, entry ? entry->Quantity : MinMax::Zero, row);
        // This list is only ever added to. CreateCampaignItem sets up each fresh clone once, which
        // keeps it at one entry per reward.
        m_MilestoneRewardItemsList.push_back(item);
        const Ref<engine::Transform> transform = item->GetTransform();
        const Vector3 own = transform->LocalPosition();
        const float x = RewardX(m_ProgressBarLength, LastRoomIndex(*campaign), row->StageIndex(), own.x);
        // Only x is computed: y stays as the template has it, and z is flattened to 0.
        transform->SetLocalPosition({x, own.y, 0});
        // With the default bar of 600 and an own x of 0 the last room stands at exactly 300, which
        // is not past the limit; an own x of 10 moves it to 310 and switches the tooltip's side.
        if (x > MILESTONE_X_OFFSET) item->SetupRightsideTooltip();
    }
    ShowComponent(m_MilestoneRewardItem, false);
}

void CampaignMilestoneListItem::AnimateProgressBar() {
    const Ref<CampaignData> campaign = GetCampaignData();
    if (!campaign) return;
    const auto last = static_cast<float>(LastRoomIndex(*campaign));
    // Read before the store at the end of this method, which overwrites it. With 20 as the last
    // room, a stored 4 and a current 10, the bar runs from 0.2 to 0.5.
    const int32_t previous = MilestoneManager::GetProgressionState(m_CampaignID);
    const Ref<AccountProgress> progress = Director::Get<AccountProgress>();
    const int32_t current = progress ? progress->GetRoomIndex(campaign->ChapterID()) : -1;
    m_ProgressBarFillAmount = static_cast<float>(current) / last;
    if (m_ProgressBarFill) m_ProgressBarFill->SetFillAmount(0);
    m_AnimateProgressBarController->Play(
        New<RizevFromToPercentContext>(static_cast<float>(previous) / last, m_ProgressBarFillAmount, 1.0f));
    // Remembers what has been shown, so the next bar for this campaign starts here and moves only
    // by the rooms gained since.
    MilestoneManager::SetProgressionState(m_CampaignID, current);
}

// The menu.

Ref<IGameMenuDisplayHandler> MilestoneMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void MilestoneMenu::OnOpen(const Ref<NullMenuData>&) {
    Core::DebugUtil::Log("[MilestoneMenu] Menu Opened");
    // Matches the list's resting place at the top: ShowNextClaimButton scrolls only when the index
    // changes, so a reward in the first campaign needs no scroll.
    m_ActiveClaimableCampaignIndex = 0;
    ShowComponent(m_CampaignMilestoneListItemExample, true);
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        // Campaigns without a track get no item, so an index into the menu's list is not an index
        // into CampaignDB.
        if (CampaignMilestoneDB::ContainsCollection(campaign->ID())) CreateCampaignItem(campaign->ID());
    }
    ShowComponent(m_CampaignMilestoneListItemExample, false);
    GatherClaimableRewards();
    ShowNextClaimButton();
}

std::optional<std::string> MilestoneMenu::StateText(const CampaignData* campaign, CampaignMilestoneState state,
                                                    bool previousFallback) const {
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    switch (state) {
        case CampaignMilestoneState::Locked: {
            // A missing campaign row still yields a text, with an empty chapter name.
            if (!campaign) return LocUtil::Localize(m_LockedDescriptionLoc, std::string());
            const Ref<CampaignData> required = milestones->GetRequiredCampaign(*campaign);
            // When opening the menu, a locked campaign without a required campaign goes on to the
            // fallback below. A later refresh stops here and accepts whatever name
            // RequiredChapterName finds.
            if (required || !previousFallback)
                return LocUtil::Localize(m_LockedDescriptionLoc, RequiredChapterName(*campaign, required));
            const auto& campaigns = CampaignDB::GetValues();
            // Numbers start at 1 and the list at 0, so the campaign before number 3 is at index 1.
            // Number 1 gives -1 and ends in the error below. This relies on the table being
            // ordered by number.
            const int previous = campaign->Number() - 2;
            if (previous < 0 || previous >= static_cast<int>(campaigns.size())) {
                Core::DebugUtil::DevException(
                    Format("Error! No previous campaign data found using {0}", campaign->ID()));
                return std::nullopt;
            }
            return LocUtil::Localize(m_LockedDescriptionLoc, ChapterName(campaigns[previous]->Chapter()));
        }
        case CampaignMilestoneState::Active: {
            const std::string id = campaign ? campaign->ID() : std::string();
            const Ref<CampaignMilestoneData> next = milestones->GetNextReward(id);
            // The text takes the room index of the next reward first and the campaign number
            // second; either is 0 when its source is missing.
            return LocUtil::Localize(m_ActiveDescriptionLoc, std::to_string(next ? next->StageIndex() : 0),
                                     std::to_string(campaign ? campaign->Number() : 0));
        }
        case CampaignMilestoneState::Complete: return LocUtil::Localize(m_CompletedDescriptionLoc);
        case CampaignMilestoneState::Claimable: return LocUtil::Localize(m_ClaimableDescriptionLoc);
    }
    // Reached only by a state that none of the cases name; it gives an empty text, not the nullopt
    // that would drop the item.
    return std::string();
}

void MilestoneMenu::CreateCampaignItem(const std::string& campaignID) {
    const Ref<CampaignData> campaign = CampaignDB::GetOrDefault(campaignID);
    // The raw ID stands in as header when the campaign row is missing, so the track still shows up
    // in the menu.
    std::string header = campaignID;
    if (campaign) {
        header = Concat(campaign->Number(), ". ", ChapterName(campaign->Chapter()));
    } else {
        Core::DebugUtil::Error(
            Concat("[ERROR] CreateCampaignMilestoneItem, cannot find campaignData for: ", campaignID));
    }
    const CampaignMilestoneState state = MilestoneManager::Instance()->GetCampaignMilestoneState(campaignID);
    const std::optional<std::string> text = StateText(campaign.Get(), state, true);
    // Leaves before anything is cloned, so a campaign without a text adds no half-built item.
    if (!text) return;
    const Ref<CampaignMilestoneListItem> item =
        engine::Instantiate(m_CampaignMilestoneListItemExample, m_MilestoneItemParent->GetTransform());
    item->SetupCampaignItem(campaignID, header, *text, state);
    item->GetTransform()->SetLocalScale({1, 1, 1});
    // Comes after the setup, so the manager receives an item whose ID, state and rewards are
    // already in place.
    MilestoneManager::Instance()->UpdateCompletedMilestones(*item);
    // The order of this list is also the order on screen that ScrollToActiveCampaign counts in.
    m_CampaignMilestonesList.push_back(item);
}

void MilestoneMenu::UpdateAllCampaignMilestoneDescriptions() {
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    for (const Ref<CampaignMilestoneListItem>& item : m_CampaignMilestonesList) {
        const Ref<CampaignData> campaign = item->GetCampaignData();
        if (!campaign) continue;
        const std::optional<std::string> text =
            StateText(campaign.Get(), milestones->GetCampaignMilestoneState(campaign->ID()), false);
        if (text) item->UpdateDescription(*text);
    }
}

void MilestoneMenu::GatherClaimableRewards() {
    // Refilled from scratch, campaign by campaign in menu order, which makes the front entry the
    // topmost claimable reward.
    m_ClaimableMilestonesList.clear();
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    for (const Ref<CampaignMilestoneListItem>& item : m_CampaignMilestonesList) {
        if (item->State() == CampaignMilestoneState::Locked) continue;
        if (const auto claimable = milestones->CheckForClaimableMilestoneRewards(item->CampaignID()))
            m_ClaimableMilestonesList.insert(m_ClaimableMilestonesList.end(), claimable->begin(), claimable->end());
    }
}

void MilestoneMenu::ShowNextClaimButton() {
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    milestones->UpdateBreadcrumbs();
    // Drops front entries that can no longer be claimed, such as the one just claimed, and stops
    // at the first that can. Entries behind it are checked when their turn comes.
    while (!m_ClaimableMilestonesList.empty() &&
           !milestones->CanMilestoneRewardBeClaimed(*m_ClaimableMilestonesList.front()))
        m_ClaimableMilestonesList.erase(m_ClaimableMilestonesList.begin());
    if (m_ClaimableMilestonesList.empty()) return;
    const std::string& front = m_ClaimableMilestonesList.front()->ID();
    for (size_t i = 0; i < m_CampaignMilestonesList.size(); ++i) {
        const Ref<CampaignMilestoneListItem>& campaign = m_CampaignMilestonesList[i];
        if (campaign->State() == CampaignMilestoneState::Locked) continue;
        for (const Ref<MilestoneListItem>& reward : campaign->MilestoneRewardItemsList()) {
            // Compared by ID, as the popup has to appear on the list item while the claimable list
            // holds data rows.
            if (reward->MilestoneData()->ID() != front) continue;
            if (static_cast<int32_t>(i) != m_ActiveClaimableCampaignIndex) {
                m_ActiveClaimableCampaignIndex = static_cast<int32_t>(i);
                // Ends a scroll still under way; two routines would both set the content's
                // position every frame.
                m_Scroll.Stop();
                m_Scroll = StartRoutine(ScrollToActiveCampaign());
            }
            reward->ShowClaimButtonPopup();
            // One popup per call: the next reward gets its turn when this method is called again.
            return;
        }
    }
}

Routine MilestoneMenu::ScrollToActiveCampaign() {
    if (!m_Scrollview) co_return;
    const Ref<engine::RectTransform> content = m_Scrollview->Content();
    float elapsed = 0;
    const Vector2 start{0, 0};
    // Every scroll starts from the top, even when the list already stands at another campaign.
    content->SetAnchoredPosition(start);
    // The hidden template is shown for one frame before its height is read as the height of a row.
    ShowComponent(m_CampaignMilestoneListItemExample, true);
    co_await NextFrame{};
    const auto templateRect = Cast<engine::RectTransform>(m_CampaignMilestoneListItemExample->GetTransform());
    const float height = templateRect ? templateRect->Size().y : 0.0f;
    // One template height per campaign above the target: a height of 200 and an index of 3 give
    // 600. Without a rect transform the height is 0 and the target is the top.
    const Vector2 target{content->AnchoredPosition().x,
                         std::max(0.0f, height * static_cast<float>(m_ActiveClaimableCampaignIndex))};
    ShowComponent(m_CampaignMilestoneListItemExample, false);
    while (elapsed < ScrollTime) {
        content->SetAnchoredPosition(glm::mix(start, target, std::clamp(elapsed / ScrollTime, 0.0f, 1.0f)));
        elapsed += engine::Time::DeltaTime();
        co_await NextFrame{};
    }
    // The last step in the loop falls short of the end, as it still had time left; this lands
    // exactly on the target.
    content->SetAnchoredPosition(target);
}

void MilestoneMenu::PlayOpen() {
    StartRoutine(PlayOpenRoutine());
}

Routine MilestoneMenu::PlayOpenRoutine() {
    co_await WaitSeconds(0.1f);
    m_Open->Play();
}

int32_t MilestoneMenu::GetActiveCampaignIndex() const {
    for (size_t i = 0; i < m_CampaignMilestonesList.size(); ++i) {
        // Uses the state from setup, and a Claimable campaign does not count as Active.
        if (m_CampaignMilestonesList[i]->State() == CampaignMilestoneState::Active) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(m_CampaignMilestonesList.size());
}

int32_t MilestoneMenu::GetCompletedCampaignsCount() const {
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    return static_cast<int32_t>(std::ranges::count_if(m_CampaignMilestonesList, [&](const auto& item) {
        // Asks the manager afresh, so claims made while the menu is open are counted.
        return milestones->AllCampaignMilestonesClaimed(item->CampaignID());
    }));
}

void MilestoneMenu::SortCampaignMilestones() {
    m_CampaignList.clear();
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    // Walks the whole table once per group. Each state belongs to a single group, so no campaign
    // is added twice. This fills m_CampaignList and leaves the items on screen in their order.
    const auto group = [&](std::initializer_list<CampaignMilestoneState> states) {
        for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
            const CampaignMilestoneState state = milestones->GetCampaignMilestoneState(campaign->ID());
            if (std::ranges::find(states, state) != states.end()) m_CampaignList.push_back(campaign);
        }
    };
    group({CampaignMilestoneState::Complete});
    group({CampaignMilestoneState::Active, CampaignMilestoneState::Claimable});
    group({CampaignMilestoneState::Locked});
}

void MilestoneMenu::OnBackgrounded() {
    Core::DebugUtil::Log("[MilestoneMenu] Menu Backgrounded");
    ClearItems();
}

void MilestoneMenu::OnClosed() {
    PopupMenuT::OnClosed();
    ClearItems();
}

void MilestoneMenu::ClearItems() {
    // Destroys the scene objects before the references are dropped. With the list empty, a second
    // call, as when the menu is backgrounded and then closed, finds nothing to destroy.
    for (const Ref<CampaignMilestoneListItem>& item : m_CampaignMilestonesList) engine::Destroy(item->GetSceneObject());
    m_CampaignMilestonesList.clear();
    // The tooltip may belong to a reward of a row just destroyed.
    m_ActiveTooltip = nullptr;
}
