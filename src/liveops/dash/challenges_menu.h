/*
 * Declares the challenges menu, its parts and the popup that lists the weekly chest's contents.
 * ChallengesMenu holds one WeeklyDashWidget and a list of DailyDashListItem rows copied from a
 * template; the widget holds the popup for the previous week. Setup calls run downwards from the
 * menu, and the purchase popup reports back through the delegate it was given. Widgets register
 * their button handlers in Awake and hand their animation controllers out through AddControllers.
 */
#pragma once

#include <vector>

#include "core/localization/timer_text.h"
#include "liveops/dash/dash_message.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class SceneObject;
class Slider;
class Text;
class Transform;
} // namespace engine

class ClearWeekResult;
class CostButton;
class DailyRewardResult;
class DashChallengeData;
class InventoryTransaction;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummary;
class UberButton;
class WeeklyRewardResult;
struct StorePurchaseResult;

/// A row of the challenges menu: one of today's challenges, its progress, its rewards and its claim button.
class DailyDashListItem : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(DailyDashListItem);

public:
    void Setup(const Ref<DashChallengeData>& challenge);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    // Null until Setup has run.
    const Ref<DashChallengeData>& Challenge() const { return m_Challenge; }

private:
    void Awake() override;
    void OnClaim();
    void OnClaimInactive();
    void OnClaimResult(const Ref<DailyRewardResult>& result);

    Ref<engine::Text> m_Description;
    Ref<engine::Slider> m_ProgressSlider;
    Ref<engine::Text> m_CurrentProgress;
    Ref<engine::Text> m_Target;
    Ref<ItemDispenserDisplayEntryWidget> m_RewardTemplate;
    Ref<engine::Transform> m_RewardParent;
    // Upper limit for reward widgets on a row; further entries are not shown.
    int m_MaxItemsToShow = 4;
    Ref<UberButton> m_ClaimButton;
    // Created with the object, so it exists before Awake initializes it and AddControllers hands
    // it out. The other controllers in these classes follow the same pattern.
    Ref<RizevController> m_ReadyToClaim = New<RizevController>();

    Ref<DashChallengeData> m_Challenge;
    // Fetched by Setup; the row shows later progress only after another Setup.
    Ref<DashInfo::DailyInfo::ProgressInfo> m_Info;
    // Copies of m_RewardTemplate that belong to this row. Setup destroys them before it makes new
    // ones.
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_Rewards;
};

/// Offers the previous week's chest for the points that it lacks, or lets the week go.
class PurchasePreviousWeeklyDashPopup : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(PurchasePreviousWeeklyDashPopup);

public:
    void Setup(Delegate<void()> onClose);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    // Stays 0 until an offer has been made, and is 0 as well when there is no exchange data.
    int32_t NeededHardCurrency() const { return m_NeededHardCurrency; }

private:
    void Awake() override;
    void OnGiveUp();
    void OnPurchasePressed();
    // Takes null when no store exchange came before.
    Routine PurchaseFlow(Ref<InventoryTransaction> transaction);
    void OnExchangeComplete(const Ref<StorePurchaseResult>& result);
    Routine AfterExchange(Ref<InventoryTransaction> transaction);
    void OnPurchaseResult(const Ref<WeeklyRewardResult>& result);
    void OnCleared(const Ref<ClearWeekResult>& result);
    void OnCloseEnd();

    Ref<RizevController> m_OpenController = New<RizevController>();
    Ref<RizevController> m_CloseController = New<RizevController>();
    std::vector<Ref<UberButton>> m_CloseButtons;
    Ref<UberButton> m_InfoButton;
    Ref<engine::Image> m_ChestImage;
    Ref<engine::Image> m_CurrencyImage;
    Ref<engine::Text> m_Description;
    Ref<engine::Slider> m_ProgressSlider;
    Ref<engine::Text> m_ProgressText;
    Ref<engine::Text> m_TargetText;
    Ref<CostButton> m_PurchaseButton;

    // Stored only when an offer is actually shown, and called after the close animation has ended
    // and the popup is hidden.
    Delegate<void()> m_OnClose;
    int32_t m_NeededHardCurrency = 0;
};

/// The weekly chest: the week's points towards its target, and its claim, or the previous week's offer.
class WeeklyDashWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(WeeklyDashWidget);

public:
    // Draws the chest and may raise the previous week's offer, so it is for refreshes; UpdateTimer
    // touches only the countdown and suits a call per frame.
    void Setup();
    void UpdateTimer();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    // The drawing without the offer. It also serves as the popup's callback, where raising the
    // offer again would be wrong.
    void SetupInternal();
    void ShowWeek(int32_t progress, int32_t target);
    void OnInfo();
    void OnClaim();
    void OnClaimInactive();
    void OnWeeklyResult(const Ref<WeeklyRewardResult>& result);

    Ref<UberButton> m_InfoButton;
    Ref<UberButton> m_ClaimButton;
    Ref<engine::SceneObject> m_ChestContainer;
    Ref<engine::Image> m_ChestImage;
    Ref<engine::SceneObject> m_ChestCompleteContainer;
    Ref<engine::Text> m_TimerText;
    Ref<engine::Image> m_DashPointsImage;
    Ref<engine::Slider> m_ProgressSlider;
    Ref<engine::Text> m_CurrentProgress;
    Ref<engine::Text> m_Target;
    // May be null; the chest is then drawn without an offer, and the previous week can still be
    // claimed through m_ClaimButton.
    Ref<PurchasePreviousWeeklyDashPopup> m_PurchasePopup;
    Ref<RizevController> m_ProgressAdded = New<RizevController>();
    Ref<RizevController> m_ReadyToClaim = New<RizevController>();
    TimerTextHelper m_Timer;
};

/// Today's unclaimed dash challenges, the day's countdown and the weekly chest.
class ChallengesMenu : public PopupMenuT<NullMenuData> {
    QUOR_TYPE(ChallengesMenu);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    const Ref<WeeklyDashWidget>& WeeklyWidget() const { return m_WeeklyWidget; }
    // Counts the rows on display, so claimed challenges are not included.
    int ListItemCount() const { return CountOf(m_Items); }

private:
    void OnInitialize() override;
    void OnDestroy() override;
    void OnOpen(const Ref<NullMenuData>& data) override;
    void Update() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;

    void Refresh();
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    void OnDashInfoUpdated(const DashMessage::UpdateData& data);
    void OnHowTo();

    // Passed to HowToPopup when the how-to button is pressed.
    std::string m_HowToGroup = "Dash";
    Ref<UberButton> m_HowToButton;
    Ref<engine::SceneObject> m_HowToHighlight;
    std::vector<Ref<UberButton>> m_CloseButtons;
    Ref<engine::Text> m_DailyTimerText;
    // Switched on only while rows are copied from it, and never part of m_Items.
    Ref<DailyDashListItem> m_ListItemTemplate;
    Ref<engine::Transform> m_ListParent;
    Ref<engine::SceneObject> m_AllItemsComplete;
    Ref<RizevController> m_AllCollected = New<RizevController>();
    Ref<WeeklyDashWidget> m_WeeklyWidget;

    // Rebuilt by each Refresh, so don't keep a row from outside beyond the next one.
    std::vector<Ref<DailyDashListItem>> m_Items;
    TimerTextHelper m_DailyTimer;
};

/// What the weekly chest may hold.
class ChallengeCrateInfoData : public IMenuData {
public:
    // Takes localization keys for title and subtitle, not display text. The summary may be null.
    // The members are const, so the data can't change once a menu has it.
    ChallengeCrateInfoData(std::string title, std::string subtitle, Ref<ItemDispenserDisplaySummary> summary)
        : Title(std::move(title)), Subtitle(std::move(subtitle)), Summary(std::move(summary)) {}

    std::string LocalizedTitle() const;
    std::string LocalizedSubtitle() const;

    const std::string Title;
    const std::string Subtitle;
    const Ref<ItemDispenserDisplaySummary> Summary;
};

// Lists the possible contents of the weekly chest, one widget for each entry of the summary. The
// widgets are removed on closing and once more before the next opening fills the list.
class ChallengeCrateInfoPopup : public PopupMenuT<ChallengeCrateInfoData> {
    QUOR_TYPE(ChallengeCrateInfoPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }

private:
    void OnOpen(const Ref<ChallengeCrateInfoData>& data) override;
    void OnClosed() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void CleanUp();

    Ref<engine::Image> m_ChestImage;
    Ref<engine::Text> m_Title;
    Ref<engine::Text> m_Subtitle;
    Ref<ItemDispenserDisplayEntryWidget> m_EntryTemplate;
    // Holds the copies only, so that CleanUp can destroy them without touching m_EntryTemplate.
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_Entries;
};
