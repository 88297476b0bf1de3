#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"
#include "ui/animation/rizev_state_machine.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

class IChallengeInfo;
class ItemDispenserData;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummaryEntry;
class UberButton;

/// A row of a challenge list: its text, a bar with the current and target numbers, the rewards, and a claim button
/// whose look follows the states below. It follows the record it shows until it shows another or goes.
class ChallengeWidgetBase : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ChallengeWidgetBase);

public:
    enum class State { Default = 0, Claimable = 1, Claimed = 2 };

    bool IsClaimable() const { return m_ActiveState.State() == State::Claimable; }
    bool IsClaimed() const { return m_ActiveState.State() == State::Claimed; }
    State GetState() const { return m_ActiveState.State(); }
    /// An empty bar, "0" of the target.
    void HideProgress();
    void ShowNotClaimableTooltip() { ShowTooltip(m_NotClaimableLoc); }
    void ShowAlreadyClaimedTooltip() { ShowTooltip(m_AlreadyClaimedLoc); }
    /// The tooltip row of that ID at the claim button, closing by itself.
    void ShowTooltip(const std::string& key);
    /// The default, claimable, claimed and on-claimed animations.
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    /// What the challenge grants.
    virtual Ref<ItemDispenserData> RewardDispenser() const = 0;
    virtual void CreateItemWidgets();
    virtual void SetupWidget(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                             ItemDispenserDisplayEntryWidget& widget);
    virtual void OnClaimButtonPressedInactive();
    virtual void OnProgressChanged();
    virtual void OnClaimButtonPressedActive() {}
    virtual void OnClaimed() {}

    void Awake() override;
    void OnDestroy() override { Release(); }
    /// Shows a record, dropping the previous one's events.
    void SetupBase(const Ref<IChallengeInfo>& info);
    const Ref<IChallengeInfo>& Shown() const { return m_Info; }
    void SetClaimedLook();

    Ref<engine::Text> m_DescriptionText;
    Ref<engine::Slider> m_ProgressSlider;
    Ref<engine::Text> m_CurrentProgressText;
    Ref<engine::Text> m_TargetProgressText;
    Ref<ItemDispenserDisplayEntryWidget> m_ListItemExample;
    Ref<engine::Transform> m_ListItemParent;
    Ref<UberButton> m_ClaimButton;
    std::string m_NotClaimableLoc = "EventChallengeNotClaimable";
    std::string m_AlreadyClaimedLoc = "EventChallengeAlreadyClaimed";

    Ref<RizevController> m_DefaultController = New<RizevController>();
    Ref<RizevController> m_ClaimableController = New<RizevController>();
    Ref<RizevController> m_ClaimedController = New<RizevController>();
    Ref<RizevController> m_OnClaimedController = New<RizevController>();
    RizevStateMachine<State> m_ActiveState;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_ItemWidgets;

private:
    void Release();
    void OnInfoProgressChanged() { OnProgressChanged(); }
    void OnInfoClaimed() { OnClaimed(); }

    Ref<IChallengeInfo> m_Info;
};

/// The row of one kind of challenge record.
template <class TInfo>
class BaseChallengeWidget : public ChallengeWidgetBase {
public:
    /// Empty while it shows none, or one of another kind.
    Ref<TInfo> Info() const { return Cast<TInfo>(Shown()); }
};
