#pragma once

#include <string>
#include <vector>

#include "liveops/events/ui/event_with_chapter_base_menu.h"
#include "liveops/milestones/milestone_list_item.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class EventComponentMilestoneController;
class EventMilestoneRewardData;
class EventVisDataWidget;
class ITooltipData;
class MilestoneRewardsWidget;
class UberButton;

/// A reward of an event's milestone track. Its tooltip stays shut while any reward of the track can be claimed, so
/// that a tap leads the player to the claim instead.
class EventMilestoneListItem : public MilestoneListItem {
    QUOR_TYPE(EventMilestoneListItem);

public:
    /// The first entry of the row's dispenser; none when it shows nothing.
    static Ref<ItemDispenserDisplaySummaryEntry> GetDisplayEntry(const EventMilestoneRewardData& data);

    /// The fly-in starts at the reward's picture.
    void ClaimMilestone() override;
    void UpdateDescription(bool completed) override;
    void ShowToolTipPopup() override;
    /// Closes the tooltip, its close button with it.
    void HideTooltipPopup() override;
    /// Never staggered, whatever `isStaggered` says.
    void Setup(const Ref<IMilestoneRewardData>& data, const Ref<IMilestoneController>& controller, int32_t index,
               bool isStaggered) override;
    /// The tooltip's close button; the claim bubble stays.
    using BaseMilestoneListItem::CloseTooltip;

    const Ref<EventMilestoneRewardData>& EventData() const { return m_EventData; }

private:
    Ref<EventMilestoneRewardData> m_EventData;
};

/// An event's milestone menu: the points reached, the event's looks, its reward track and the play button of the
/// event's chapter, whose runs earn the points.
class EventMilestonePopup : public EventWithChapterBaseMenu {
    QUOR_TYPE(EventMilestonePopup);

public:
    void SetupMenu();
    /// Counts the points up from 0 through the layout's animation.
    void DisplayPoints();
    void OnEventPointPersonalBestButton();
    /// The points item's tooltip, built once; false when the points are not an event key.
    bool GetEventPointTooltipData();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    const Ref<EventComponentMilestoneController>& MilestoneController() const { return m_MilestoneController; }
    const Ref<ITooltipData>& EventPointTooltipData() const { return m_EventPointTooltipData; }

protected:
    void Awake() override;
    void OnOpenInternal() override;
    void SetMenuPostState() override;
    void OnRefocused() override;
    void OnDefocused() override;

private:
    Ref<EventVisDataWidget> m_VisDataWidget;
    Ref<engine::Text> m_PersonalBestText;
    Ref<engine::Text> m_PersonalBestPointsText;
    Ref<engine::Image> m_EventPointIconPersonalBest;
    Ref<UberButton> m_EventPointPersonalBestButton;
    Ref<MilestoneRewardsWidget> m_MilestoneWidget;
    Ref<RizevController> m_AnimatePersonalBest = New<RizevController>();
    Ref<ITooltipData> m_EventPointTooltipData;
    Ref<EventComponentMilestoneController> m_MilestoneController;
};
