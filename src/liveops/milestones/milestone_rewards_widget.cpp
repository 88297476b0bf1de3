/*
 * Shows a milestone track as a scrolling strip of reward items with progress bars, and offers the
 * next claimable reward. Setup clears the old strip and starts a routine that builds and sizes the
 * new one, waits a frame, fills the bars and scrolls to the next reward. Inventory messages and
 * refocusing later refresh the same items. The steps share m_MilestoneRewardItems, in which an
 * item's index equals its row's index in the controller's list. Scroll events record the leftmost
 * and rightmost visible items, from which the arrow buttons work out their targets.
 */
#include "liveops/milestones/milestone_rewards_widget.h"

#include "account/account_message.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/rect_transform.h"
#include "fx/lighting/post_effects.h"
#include "items/inventory_transaction.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_list_item.h"
#include "liveops/milestones/milestone_reward_data.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(MilestoneRewardsWidget) {
    QUOR_FIELDS(m_ProgressBarTemplate, m_ProgressBarButton, m_ProgressBarSpriteLoader, m_Scrollview, m_ScrollContent,
                m_ScrollableBar, m_MilestonesParent, m_MilestonesStaggeredParent, m_ProgressBarStaggeredParent,
                m_Bounds, m_EdgeMaskTemplate, m_CollectButton, m_MilestoneTemplate, m_MilestoneTopTemplate,
                m_MilestoneBottomTemplate, m_FinalMilestone, m_LeftIndicator, m_RightIndicator);
    QUOR_FIELDS(m_IsStaggered, m_MilestoneRewardOffset, m_StaggeredMilestoneRewardOffset,
                m_AnimateProgressBarController, m_LeftIndicatorRizevController, m_RightIndicatorRizevController,
                m_LeftFadeOutController, m_LeftFadeInController, m_RightFadeOutController, m_RightFadeInController);
}

namespace {

constexpr float SetupStepTime = 0.01f;
constexpr float StepTime = 0.15f;
constexpr float ScrollTime = 0.15f;

template <class T>
void ShowComponent(const Ref<T>& component, bool active) {
    if (component) component->GetSceneObject()->SetActive(active);
}

void SetWidth(const Ref<engine::RectTransform>& rect, float width) {
    if (rect) rect->SetSizeDelta({width, rect->SizeDelta().y});
}

} // namespace

void MilestoneRewardsWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_AnimateProgressBarController, m_LeftIndicatorRizevController,
                                           m_RightIndicatorRizevController, m_LeftFadeOutController,
                                           m_LeftFadeInController, m_RightFadeOutController, m_RightFadeInController});
}

// Both subscriptions last only while the widget is enabled; OnDisable has to undo each one, or a
// disabled widget would keep reacting.
void MilestoneRewardsWidget::OnEnable() {
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &MilestoneRewardsWidget::OnInventoryUpdated));
    if (m_Scrollview) m_Scrollview->Scrolled += Bind(this, &MilestoneRewardsWidget::OnScrolled);
}

void MilestoneRewardsWidget::Awake() {
    if (m_CollectButton) m_CollectButton->RegisterOnActivePressed(Bind(this, &MilestoneRewardsWidget::OnCollect));
    if (m_LeftIndicator) m_LeftIndicator->RegisterOnActivePressed(Bind(this, &MilestoneRewardsWidget::OnLeftArrow));
    if (m_RightIndicator) m_RightIndicator->RegisterOnActivePressed(Bind(this, &MilestoneRewardsWidget::OnRightArrow));
    if (m_ProgressBarButton)
        m_ProgressBarButton->RegisterOnActivePressed(Bind(this, &MilestoneRewardsWidget::OnProgressBarButton));
}

void MilestoneRewardsWidget::OnDisable() {
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &MilestoneRewardsWidget::OnInventoryUpdated));
    if (m_Scrollview) m_Scrollview->Scrolled -= Bind(this, &MilestoneRewardsWidget::OnScrolled);
}

void MilestoneRewardsWidget::Setup(const Ref<IMilestoneController>& controller) {
    // Clearing comes first because BuildItems only appends, and old items would otherwise stay in
    // front of the new ones.
    CleanUp();
    m_Controller = controller;
    if (const auto provider = Cast<IMilestonePointProvider>(controller); provider && m_ProgressBarSpriteLoader)
        m_ProgressBarSpriteLoader->SetSprite(provider->Provide().PrimaryImageRaw);
    // A set debug option overrides the layout: the exact text "true" means staggered, any other
    // value plain. Without it the field keeps its value. This has to be settled before the routine
    // starts, because BuildItems, MakeProgressBar and SizeStrip all read it.
    if (std::string text; QuorDebugOptions::StaggeredMilestones.IsStringSet(text)) m_IsStaggered = text == "true";
    StartRoutine(SetupRoutine());
}

Routine MilestoneRewardsWidget::SetupRoutine() {
    BuildItems();
    for (const Ref<RizevController>& controller :
         {m_AnimateProgressBarController, m_LeftIndicatorRizevController, m_RightIndicatorRizevController,
          m_LeftFadeOutController, m_LeftFadeInController, m_RightFadeOutController, m_RightFadeInController})
        controller->Initialize(GetSceneObject());
    PlayIdles();
    if (m_EdgeMaskTemplate) {
        m_EdgeMaskTemplate->GetSceneObject()->SetActive(true);
        m_EdgeMaskTemplate->SetEnabled(true);
    }
    SizeStrip();
    // The items find their places in the next layout, and the scrolling asks where they are.
    co_await NextFrame{};
    // Ten reached rows wait 0.01 seconds each here, 0.1 in all, where StepTime would take 1.5. The
    // claim popup and the scrolling follow only when the fill has ended.
    co_await FillRoutine(SetupStepTime);
    ShowNextClaimButton();
}

// Makes one bar and one item per row, in row order, so that an index from the controller finds its
// item directly. Templates are switched on while they are copied and hidden again afterwards. The
// last row is handled apart, with the final template.
void MilestoneRewardsWidget::BuildItems() {
    const bool staggered = m_IsStaggered;
    if (staggered) {
        if (m_MilestonesStaggeredParent) m_MilestonesStaggeredParent->GetSceneObject()->SetActive(true);
        ShowComponent(m_MilestoneTopTemplate, true);
        ShowComponent(m_MilestoneBottomTemplate, true);
    } else {
        if (m_MilestonesParent) m_MilestonesParent->GetSceneObject()->SetActive(true);
        ShowComponent(m_MilestoneTemplate, true);
    }
    if (m_ProgressBarTemplate) m_ProgressBarTemplate->SetActive(true);
    const std::vector<Ref<IMilestoneRewardData>> rows = m_Controller->GetMilestoneRewardData();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (i + 1 == rows.size()) {
            // Without a final template the last row has no item.
            if (!m_FinalMilestone) break;
            const Ref<engine::SceneObject> bar = MakeProgressBar();
            ShowComponent(m_FinalMilestone, true);
            // The final item hangs from the scroll view itself, not from the strip's parent, and
            // takes its position from the template instead of from a place in the row.
            const Ref<MilestoneListItem> final = engine::Instantiate(m_FinalMilestone, m_Scrollview->GetTransform());
            final->Setup(rows[i], m_Controller, index, staggered);
            final->GetTransform()->SetPosition(m_FinalMilestone->GetTransform()->Position());
            m_MilestoneRewardItems.push_back(final);
            m_FinalMilestoneItem = final;
            final->SetProgressBar(bar);
            ShowComponent(m_FinalMilestone, false);
            break;
        }
        // Either staggered template may be missing; the plain one, and the plain parent, stand in for it.
        const Ref<MilestoneListItem>& staggeredPick =
            index % 2 == 0 ? m_MilestoneTopTemplate : m_MilestoneBottomTemplate;
        // Even rows take the top template and odd rows the bottom one, so rows 0, 1 and 2 go top,
        // bottom, top.
        const Ref<MilestoneListItem>& pick = staggered && staggeredPick ? staggeredPick : m_MilestoneTemplate;
        const Ref<engine::Transform>& parent =
            staggered && m_MilestonesStaggeredParent ? m_MilestonesStaggeredParent : m_MilestonesParent;
        const Ref<engine::SceneObject> bar = MakeProgressBar();
        const Ref<MilestoneListItem> item = engine::Instantiate(pick, parent);
        item->Setup(rows[i], m_Controller, index, staggered);
        item->SetProgressBar(bar);
        m_MilestoneRewardItems.push_back(item);
    }
    for (const Ref<MilestoneListItem>& shown : {m_MilestoneTemplate, m_MilestoneTopTemplate, m_MilestoneBottomTemplate})
        ShowComponent(shown, false);
    if (m_ProgressBarTemplate) m_ProgressBarTemplate->SetActive(false);
}

Ref<engine::SceneObject> MilestoneRewardsWidget::MakeProgressBar() {
    const Ref<engine::SceneObject> bar = engine::Instantiate(
        m_ProgressBarTemplate,
        m_IsStaggered && m_ProgressBarStaggeredParent ? m_ProgressBarStaggeredParent : m_MilestonesParent);
    SetWidth(Cast<engine::RectTransform>(bar->GetTransform()),
             m_IsStaggered ? m_StaggeredMilestoneRewardOffset : m_MilestoneRewardOffset);
    m_ProgressBarContainers.push_back(bar);
    return bar;
}

// Each item takes one segment, plus 95 in the plain layout, and the final item counts too. With an
// offset of 200 and 5 items, the plain content is (95 + 200) * 5 = 1475 wide and the bar 1570;
// staggered, the same offset gives 1000 for both.
void MilestoneRewardsWidget::SizeStrip() {
    const float extra = m_IsStaggered ? 0.0f : 95.0f;
    const float segment = m_IsStaggered ? m_StaggeredMilestoneRewardOffset : m_MilestoneRewardOffset;
    const float width = (extra + segment) * static_cast<float>(m_MilestoneRewardItems.size());
    SetWidth(m_ScrollContent, width);
    SetWidth(m_ScrollableBar, extra + width);
}

// Fills the bars one after another, waiting stepTime after each full one, and stops at the first
// row not reached. With thresholds 5, 10 and 20 and 14 points, the first two bars fill and the
// third goes to (14 - 10) / (20 - 10) = 0.4.
Routine MilestoneRewardsWidget::FillRoutine(float stepTime) {
    if (!m_Controller) co_return;
    const auto points = static_cast<float>(m_Controller->GetPointsAmount());
    int32_t previous = 0;
    // The list is indexed anew after each wait, so if CleanUp has emptied it meanwhile, the loop
    // ends instead of following a dead iterator.
    for (size_t i = 0; i < m_MilestoneRewardItems.size(); ++i) {
        const Ref<MilestoneListItem> item = m_MilestoneRewardItems[i];
        const int32_t threshold = item->MilestoneData()->RequiredPoints();
        if (points >= static_cast<float>(threshold)) {
            item->PlayProgressBarAnimation(1, stepTime);
            co_await WaitRealSeconds(stepTime);
            previous = threshold;
            continue;
        }
        // A segment spans from the row before's threshold to its own; equal thresholds never get here.
        item->PlayProgressBarAnimation(
            (points - static_cast<float>(previous)) / static_cast<float>(threshold - previous), stepTime);
        co_return;
    }
}

void MilestoneRewardsWidget::PlayIdles() {
    for (const Ref<MilestoneListItem>& item : m_MilestoneRewardItems) {
        const IMilestoneRewardData& row = *item->MilestoneData();
        // The claimable idle takes precedence; the rarity idle is for rewards that are neither
        // claimable now nor claimed already.
        if (m_Controller->CanMilestoneRewardBeClaimed(row, 0)) {
            item->PlayClaimableIdle();
        } else if (!m_Controller->HasMilestoneBeenClaimed(row) && row.HasRarityFX()) {
            item->PlayHighestRewardIdle();
        }
    }
}

void MilestoneRewardsWidget::PlayIdleOnHighestReward() {
    // The shown final reward glows; its template is hidden and has no animation to play.
    if (m_FinalMilestoneItem) m_FinalMilestoneItem->PlayHighestRewardIdle();
}

Ref<MilestoneListItem> MilestoneRewardsWidget::NextClaimableItem() const {
    if (!m_Controller) return nullptr;
    int32_t index = -1;
    if (!m_Controller->GetNextClaimableReward(index)) return nullptr;
    // The last row has no item when there is no final template.
    return index >= 0 && index < static_cast<int32_t>(m_MilestoneRewardItems.size()) ? m_MilestoneRewardItems[index]
                                                                                     : nullptr;
}

// Refreshes the claimed status of all items first, then opens the claim popup on the next
// claimable one and scrolls to it. With nothing claimable it scrolls to the first unclaimed
// reward, and with everything claimed the strip stays where it is.
void MilestoneRewardsWidget::ShowNextClaimButton() {
    const Ref<MilestoneListItem> next = NextClaimableItem();
    for (const Ref<MilestoneListItem>& item : m_MilestoneRewardItems) item->CheckClaimedStatus();
    ShowComponent(m_CollectButton, next != nullptr);
    if (next) {
        next->ShowClaimButtonPopup();
        return ScrollToMilestone(next->MilestoneRect());
    }
    if (!m_Controller) return;
    for (const Ref<MilestoneListItem>& item : m_MilestoneRewardItems) {
        if (!m_Controller->HasMilestoneBeenClaimed(*item->MilestoneData()))
            return ScrollToMilestone(item->MilestoneRect());
    }
}

// The reward is looked up again at the press, because the claimable one may have changed since the
// button was shown.
void MilestoneRewardsWidget::OnCollect() {
    if (const Ref<MilestoneListItem> next = NextClaimableItem()) next->OnClaimButton();
}

void MilestoneRewardsWidget::OnProgressBarButton() {
    if (MenuManager::Instance()->IsMenuOpen<TooltipOverlayMenu>()) return;
    const auto provider = Cast<IMilestonePointProvider>(m_Controller);
    // The tooltip data is built at the first press and kept; CleanUp drops it so that the next
    // controller's points are described afresh.
    if (!m_TooltipMenuData && provider) {
        const MilestonePoint point = provider->Provide();
        m_TooltipMenuData = New<TooltipMenuData>(
            m_ProgressBarButton->GetTransform(),
            TooltipData::CreateSimple(point.NameLoc, point.DescriptionLoc, point.PrimaryImageRaw), true);
    }
    // A track that does not describe its points has no tooltip to show.
    if (m_TooltipMenuData) MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(m_TooltipMenuData);
}

void MilestoneRewardsWidget::ScrollToMilestone(const Ref<engine::RectTransform>& milestoneRect) {
    if (!milestoneRect || !m_ScrollContent || !m_Scrollview) return;
    // Moves the content by the item's distance from the view's middle, so that the item comes to the middle; the
    // content's ends stay at the view's edges.
    const Ref<engine::Transform> view = m_Scrollview->GetTransform();
    // The content moves against the item's offset in the view's own space: an item 300 to the
    // right takes the content from -100 to -400.
    const float itemX = view->InverseTransformPoint(milestoneRect->Position()).x;
    const Vector2 from = m_ScrollContent->AnchoredPosition();
    const Ref<engine::RectTransform> viewport = m_Scrollview->Viewport();
    const float overhang = m_ScrollContent->Size().x - (viewport ? viewport->Size().x : 0.0f);
    // With content 1475 wide and a viewport of 800 the overhang is 675, so x stays between -675
    // and 0, and a target of -800 stops at -675. The inner max covers content narrower than the
    // viewport, whose negative overhang would put the lower bound above the upper one, which
    // std::clamp does not allow.
    const float x = std::clamp(from.x - itemX, -std::max(overhang, 0.0f), 0.0f);
    // A running scroll is stopped first, or two routines would set the position in turn.
    m_Scroll.Stop();
    m_Scroll = StartRoutine(ScrollRoutine({x, from.y}));
}

// Moves linearly from the position at the start to the target: after 0.05 of the 0.15 seconds it
// is a third of the way. The loop ends before it applies the full fraction, so the last assignment
// is what lands exactly on the target.
Routine MilestoneRewardsWidget::ScrollRoutine(Vector2 target) {
    const Vector2 start = m_ScrollContent->AnchoredPosition();
    float elapsed = 0;
    while (elapsed < ScrollTime) {
        m_ScrollContent->SetAnchoredPosition(glm::mix(start, target, std::clamp(elapsed / ScrollTime, 0.0f, 1.0f)));
        elapsed += engine::Time::DeltaTime();
        co_await NextFrame{};
    }
    m_ScrollContent->SetAnchoredPosition(target);
}

// Clamping lets the arrows aim past either end. The empty list has to return first, as it would
// give an upper bound of -1, below the lower one.
void MilestoneRewardsWidget::ScrollToIndex(int32_t index) {
    if (m_MilestoneRewardItems.empty()) return;
    index = std::clamp(index, 0, static_cast<int32_t>(m_MilestoneRewardItems.size()) - 1);
    ScrollToMilestone(m_MilestoneRewardItems[index]->MilestoneRect());
}

void MilestoneRewardsWidget::OnScrolled(Vector2) {
    if (!m_CollectButton || !m_CollectButton->GetSceneObject()->ActiveSelf()) {
        for (const Ref<MilestoneListItem>& item : m_MilestoneRewardItems) item->HideAllTooltips();
    }
    m_LeftIndicatorRizevController->Play();
    m_RightIndicatorRizevController->Play();
    const auto count = static_cast<int32_t>(m_MilestoneRewardItems.size());
    // Items are visited in ascending order, so the last hit stands as the rightmost. With no item
    // inside the bounds, rightmost stays 0 and leftmost stays at count.
    int32_t rightmost = 0;
    int32_t leftmost = count;
    const Ref<engine::Camera> camera =
        m_Bounds && m_Bounds->GetCanvas() ? m_Bounds->GetCanvas()->EventCamera() : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const Ref<MilestoneListItem>& item = m_MilestoneRewardItems[i];
        const Vector3 position = item->GetTransform()->Position();
        const Vector2 screen = camera ? Vector2(camera->WorldToScreenPoint(position)) : Vector2(position);
        // The final item is skipped, since it hangs from the scroll view and does not move with
        // the strip. With 6 items including a final one, the strip's last item is index 4, the
        // count - 2 at which the right indicator fades out below.
        const bool final = i == count - 1 && m_FinalMilestone;
        if (!m_Bounds || !m_Bounds->ContainsScreenPoint(screen, camera) || final) continue;
        Core::DebugUtil::Log(Concat("Milestone Rewards Widget: Scrollview overlap with ", item->MilestoneData()->ID()));
        leftmost = std::min(leftmost, i);
        rightmost = i;
    }
    m_LeftmostMilestoneIndex = leftmost;
    m_RightmostMilestoneIndex = rightmost;
    (leftmost != 0 ? m_LeftFadeInController : m_LeftFadeOutController)->Play();
    (rightmost == count - 2 ? m_RightFadeOutController : m_RightFadeInController)->Play();
}

// Steps on from the rightmost visible item, so the target normally lies beyond what is shown.
void MilestoneRewardsWidget::OnRightArrow() {
    const int32_t step = m_IsStaggered ? MILESTONES_STAGGERED_SCROLL_COUNT : MILESTONES_SCROLL_COUNT;
    ScrollToIndex(m_RightmostMilestoneIndex + step);
}

void MilestoneRewardsWidget::OnLeftArrow() {
    const int32_t step = m_IsStaggered ? MILESTONES_STAGGERED_SCROLL_COUNT : MILESTONES_SCROLL_COUNT;
    const int32_t index = m_LeftmostMilestoneIndex - step;
    ScrollToIndex(index >= 1 ? index : 0);
}

void MilestoneRewardsWidget::OnRefocused() {
    if (!m_Controller) return;
    ShowNextClaimButton();
    const auto points = static_cast<float>(m_Controller->GetPointsAmount());
    // The bars fill again only when the points have grown since the last fill made here, so
    // returning to the widget with unchanged points does not replay the animation.
    if (m_Points < points) {
        m_Points = points;
        StartRoutine(FillRoutine(StepTime));
    }
}

void MilestoneRewardsWidget::OnDefocused() {
    for (const Ref<MilestoneListItem>& item : m_MilestoneRewardItems) item->HideAllTooltips();
}

void MilestoneRewardsWidget::OnInventoryUpdated(const Ref<InventoryTransaction>&) {
    // The message can arrive while the widget is enabled but not yet set up, when there is no
    // controller.
    if (!m_Controller) return;
    ShowNextClaimButton();
    StartRoutine(FillRoutine(StepTime));
}

// The objects are destroyed before the lists are cleared, since the lists are how the widget finds
// them. The edge mask that SetupRoutine switches on is switched off again here.
void MilestoneRewardsWidget::CleanUp() {
    m_ProgressBarValue = 0;
    m_TooltipMenuData = nullptr;
    for (const Ref<MilestoneListItem>& item : m_MilestoneRewardItems) engine::Destroy(item->GetSceneObject());
    for (const Ref<engine::SceneObject>& bar : m_ProgressBarContainers) engine::Destroy(bar);
    m_MilestoneRewardItems.clear();
    m_FinalMilestoneItem = nullptr;
    m_ProgressBarContainers.clear();
    if (m_EdgeMaskTemplate) {
        m_EdgeMaskTemplate->SetEnabled(false);
        m_EdgeMaskTemplate->GetSceneObject()->SetActive(false);
    }
}
