#pragma once

#include <vector>

#include "core/localization/timer_text.h"
#include "liveops/login/daily_login_message.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class ParticleSystem;
class SceneObject;
class Text;
class Transform;
} // namespace engine

class CalendarData;
class CalendarMenuData;
class DailyLoginMenu;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummary;
class ItemDispenserResult;
class UberButton;
struct LoginRewardClaimResponse;

/// The reward slots of one panel of a day's tile: three lists side by side, one entry of each per slot. The image is
/// the slot itself, the widget the item in it, the text its amount.
struct DailyLoginRewardSlots {
    std::vector<Ref<engine::Image>> m_RewardImages;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_RewardWidgets;
    std::vector<Ref<engine::Text>> m_AmountTexts;

    int Count() const;
};

/// One day of the calendar: what it gives, and whether it is to come, earned, claimed or out of reach.
class DailyLoginListItem : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(DailyLoginListItem);

public:
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    enum class RewardState { Available = 0, Claimable = 1, Claimed = 2, Unclaimable = 3 };

    void Initialize(const Ref<CalendarData>& row, RewardState state, bool isRewardCrate);
    void InitializeAvailable();
    void InitializeClaimable();
    void InitializeClaimed();
    /// Shows the claimable state again, for the day that is now the next one.
    void MakeClaimable();
    void OnRewardClaimComplete();
    RewardState GetRewardState() const { return m_RewardState; }
    /// Empty without a row.
    std::string GetDispenserID() const;
    bool IsAdPopupRequired() const;
    /// Two slots wide.
    bool IsMultipleRewardItem() const { return m_AvailableSlots.m_RewardImages.size() > 1; }
    /// Whether the dispenser's slot is drawn at random from its loot table.
    static bool IsItemRandom(const std::string& dispenserID, int slot);
    int Day() const;
    void SetMenu(const Ref<DailyLoginMenu>& menu) { m_Menu = menu; }

private:
    void Awake() override;
    void FillSlots(const DailyLoginRewardSlots& slots, bool isAvailablePanel);
    void FillSlot(const DailyLoginRewardSlots& slots, int index, const std::string& itemID, int64_t count,
                  const ItemDispenserResult& pull, const ItemDispenserDisplaySummary* display, bool isAvailablePanel);
    bool IsNextClaimable() const;
    void OnMaskClicked();
    void OnRewardPressed(const Ref<ItemDispenserDisplayEntryWidget>& widget);

    Ref<CalendarData> m_Data;
    RewardState m_RewardState = RewardState::Available;
    bool m_IsRewardCrate = false;
    std::string m_NextRewardLoc = "Menu_Calendar_Lbl_NextReward";
    std::string m_ClaimableDayLoc = "Menu_Calendar_Btn_Claim";
    Ref<engine::SceneObject> m_AvailablePanel;
    Ref<engine::Text> m_AvailableTitle;
    DailyLoginRewardSlots m_AvailableSlots;
    Ref<engine::ParticleSystem> m_AvailableParticles;
    Ref<engine::SceneObject> m_ClaimablePanel;
    Ref<engine::SceneObject> m_ClaimableEffect;
    Ref<engine::SceneObject> m_ClaimableSpecialEffect;
    Ref<engine::Text> m_ClaimableTitle;
    Ref<UberButton> m_NextClaimableButton;
    DailyLoginRewardSlots m_ClaimableSlots;
    Ref<engine::SceneObject> m_ClaimedPanel;
    Ref<engine::SceneObject> m_CheckMark;
    Ref<RizevController> m_ClaimStateController = New<RizevController>();
    Ref<RizevController> m_CollectedStateController = New<RizevController>();
    Ref<RizevController> m_EarnedStateController = New<RizevController>();
    Ref<UberButton> m_MaskButton;
    Weak<DailyLoginMenu> m_Menu;
};

/// The calendar's only tab: the grid of days, the claim status and the two countdowns.
class DailyLoginMenu : public engine::Behaviour {
    QUOR_TYPE(DailyLoginMenu);

public:
    static constexpr int kSlotsPerRow = 4;

    void Init(const Ref<CalendarMenuData>& record);
    void CleanUpListItems();
    void OnRewardClaimPressed();
    void OnRewardClaimComplete(const Ref<LoginRewardClaimResponse>& reply, bool isAdReward);
    /// The first claimable tile, in list order.
    Ref<DailyLoginListItem> GetNextClaimableReward() const;
    const std::vector<Ref<DailyLoginListItem>>& Tiles() const { return m_DailyItemList; }
    bool IsPendingAction() const { return m_PendingAction; }

private:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void InitializeItem(const Ref<CalendarData>& day, const Ref<engine::Transform>& panel);
    void PlaceInRow(const Ref<DailyLoginListItem>& tile, const Ref<engine::Transform>& panel);
    void ShowClaimStatus();
    void OnRewardClaimPressedInactive();
    /// After a plain claim's rewards, the offer of the day once more for an ad, when the day has one.
    void TryShowAdPopup();
    void OnHowTo();
    void OnRefreshCalendarState(const DailyLoginMessage::RefreshCalendarState& data);

    Ref<DailyLoginListItem> m_SingleRewardItem;
    Ref<DailyLoginListItem> m_DoubleRewardItem;
    Ref<DailyLoginListItem> m_MultiRewardItem;
    Ref<engine::Transform> m_RowTemplate;
    Ref<engine::Transform> m_WeekPanel;
    Ref<engine::Transform> m_MonthPanel;
    Ref<engine::SceneObject> m_Details;
    Ref<UberButton> m_ClaimButton;
    Ref<engine::SceneObject> m_ClaimButtonText;
    Ref<engine::SceneObject> m_ClaimButtonTimer;
    Ref<engine::Text> m_ClaimButtonTimerText;
    Ref<engine::Text> m_TimerText;
    Ref<UberButton> m_HowToButton;

    std::vector<Ref<DailyLoginListItem>> m_DailyItemList;
    std::vector<Ref<engine::Transform>> m_LayoutRows;
    Ref<engine::Transform> m_CurrentRow;
    int m_RowSlotsFilled = 0;
    int64_t m_CalendarEndTime = 0;
    bool m_PendingAction = false;
    Ref<DailyLoginListItem> m_AdRewardListItem;
    std::string m_LastTransactionID;
    TimerTextHelper m_ClaimTimer;
};

/// The login calendar: one tab of reward tiles.
class CalendarMenu : public PopupMenuT<CalendarMenuData> {
    QUOR_TYPE(CalendarMenu);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    void OnRewardClaimComplete(const Ref<LoginRewardClaimResponse>& reply, bool isAdReward);
    const Ref<DailyLoginMenu>& DailyLoginTab() const { return m_DailyLoginTab; }

private:
    void OnInitialize() override;
    void OnOpen(const Ref<CalendarMenuData>& data) override;
    void OnClosed() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void OpenDailyTab();

    Ref<DailyLoginMenu> m_DailyLoginTab;
    Ref<UberButton> m_DailyTabButton;
    Ref<engine::SceneObject> m_TabBar;
};
