/*
 * Draws the challenges menu and runs its claims and purchases. ChallengesMenu::Refresh is the
 * centre: it reads the account's dash, sets up the weekly widget and rebuilds the rows of daily
 * challenges, on opening and again when an inventory or dash message arrives in the main menu. The
 * weekly widget in turn sets up the popup that sells the previous week's chest, and the popup
 * calls the widget back once it has closed. Claims and purchases go to AccountDash with a
 * callback, and the callbacks open the reward reveal. Button handlers consult the account again,
 * because what is on screen may be older.
 */
#include "liveops/dash/challenges_menu.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "data/values/global_tunables.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/exchange/cost_button.h"
#include "items/exchange/exchange_item_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "items/rewards/currency_sequence_menu.h"
#include "items/rewards/reward_sequence_menu.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/dash_challenge_data.h"
#include "liveops/dash/dash_rewards.h"
#include "liveops/login/daily_reward_result.h"
#include "network/rpc/service.h"
#include "store/purchases/store_purchase.h"
#include "store/ui/store_sub_menu.h"
#include "tutorial/story/how_to_popup.h"
#include "ui/animation/rizev_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"
#include "ui/tooltips/tooltip_data.h"

// The lists name the fields that reflection sees. m_Challenge, m_Info and m_Rewards are left out,
// since Setup fills them at run time.
QUOR_REGISTER(DailyDashListItem) {
    QUOR_FIELDS(m_Description, m_ProgressSlider, m_CurrentProgress, m_Target, m_RewardTemplate, m_RewardParent,
                m_MaxItemsToShow, m_ClaimButton, m_ReadyToClaim);
}
// m_OnClose and m_NeededHardCurrency stay out of the list: they are set afresh whenever Setup
// makes an offer.
QUOR_REGISTER(PurchasePreviousWeeklyDashPopup) {
    QUOR_FIELDS(m_OpenController, m_CloseController, m_CloseButtons, m_InfoButton, m_ChestImage, m_CurrencyImage,
                m_Description, m_ProgressSlider, m_ProgressText, m_TargetText, m_PurchaseButton);
}
QUOR_REGISTER(WeeklyDashWidget) {
    QUOR_FIELDS(m_InfoButton, m_ClaimButton, m_ChestContainer, m_ChestImage, m_ChestCompleteContainer, m_TimerText,
                m_DashPointsImage, m_ProgressSlider, m_CurrentProgress, m_Target, m_PurchasePopup, m_ProgressAdded,
                m_ReadyToClaim);
}
QUOR_REGISTER(ChallengesMenu) {
    // A blank group passes validation; any other text has to be a key of HowToDB.
    QUOR_FIELD(m_HowToGroup).Mark(Data::Validate::String::ForeignKey<HowToDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_HowToButton, m_HowToHighlight, m_CloseButtons, m_DailyTimerText, m_ListItemTemplate, m_ListParent,
                m_AllItemsComplete, m_AllCollected, m_WeeklyWidget);
}
QUOR_REGISTER(ChallengeCrateInfoPopup) {
    QUOR_FIELDS(m_ChestImage, m_Title, m_Subtitle, m_EntryTemplate);
}

namespace {

using WeeklyInfo = DashInfo::WeeklyInfo;

/// The widget shows four states; any other value is a fault of the caller.
WeeklyDashState Handled(WeeklyDashState state) {
    // The test relies on the order of the enum: PreviousAvailable must stay the lowest handled
    // value and CurrentClaimed the highest. A state added between them would pass unnoticed, so
    // look at SetupInternal and OnClaim when the enum changes.
    if (state < WeeklyDashState::PreviousAvailable || state > WeeklyDashState::CurrentClaimed)
        throw engine::InvalidOperationException(
            Format("Unhandled {0}: {1}", "WeeklyDashState", static_cast<int>(state)));
    return state;
}

// Fetched anew at each use; no widget here keeps the dash in a field.
Ref<AccountDash> Dash() {
    return QuorAccount::Dash();
}

// Null objects are skipped, so optional parts of a layout may stay unassigned. The helpers for
// texts and sliders below keep the same rule.
void SetActive(const Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Writes plain digits without separators: 12000 appears as 12000.
void SetNumber(const Ref<engine::Text>& text, int64_t value) {
    if (text) text->SetText(std::to_string(value));
}

// Progress beyond the target still gives a full bar: 150 of 120 arrives as 1.25 and is set as 1.
void SetSlider(const Ref<engine::Slider>& slider, float value) {
    if (slider) slider->SetNormalizedValue(std::clamp(value, 0.0f, 1.0f));
}

// Null when there is no dispenser or it has no summary, so callers test the result before they
// read its entries.
Ref<ItemDispenserDisplaySummary> DisplayOf(const Ref<ItemDispenserData>& dispenser) {
    const auto summary = dispenser ? dispenser->GetSummary(true) : nullptr;
    return summary ? summary->CreateDisplaySummary() : nullptr;
}

// Two lookups: the tunable holds an ID, and the ID finds the dispenser. DisplayOf accepts the
// outcome even if it is null.
Ref<ItemDispenserData> WeeklyDispenser() {
    return ItemDispenserDB::GetOrDefault(GlobalTunableDB::GetString(DashChallengeDB::WeeklyDashRewardDispenser));
}

// A failed result may carry no exception. Then this returns normally, so the caller still has to
// leave by itself.
void Rethrow(const std::exception_ptr& exception) {
    if (exception) std::rethrow_exception(exception);
}

Ref<IRewardSequenceModelData> ModelOf(const Ref<ItemDispenserResult>& result) {
    return result && result->Dispenser() ? Ref<IRewardSequenceModelData>(result->Dispenser()->RewardSequenceModelData())
                                         : nullptr;
}

/// The reveal of a weekly reward, from what is to be shown.
void PlayWeeklyRewards(const Inventory& shown, const Ref<ItemDispenserResult>& result) {
    // The entries come from shown and not from the result, because the purchase popup filters and
    // adds entries before the reveal. The result supplies only the sequence model.
    const std::vector<Inventory::Entry> pairs(shown.begin(), shown.end());
    MenuManager::Instance()->OpenMenu<RewardSequenceMenu>(
        RewardSequenceMenuData::CreateCurrencyOrFullScreen(pairs, ModelOf(result), nullptr, nullptr, nullptr));
}

} // namespace

// A day's challenge

void DailyDashListItem::Awake() {
    // Both kinds of press are handled: an active button claims, an inactive one opens a tooltip.
    // Setup decides which of them applies.
    m_ClaimButton->RegisterOnActivePressed(Bind(this, &DailyDashListItem::OnClaim));
    m_ClaimButton->RegisterOnInactivePressed(Bind(this, &DailyDashListItem::OnClaimInactive));
    m_ReadyToClaim->Initialize(GetSceneObject());
}

void DailyDashListItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_ReadyToClaim);
}

// May run again on the same row, since old reward widgets are destroyed before new ones are made.
// The dash must know the challenge's progress; otherwise this throws before any text or slider is
// changed.
void DailyDashListItem::Setup(const Ref<DashChallengeData>& challenge) {
    m_Challenge = challenge;
    if (!Dash()->TryGetDailyProgressInfo(*challenge, m_Info)) {
        throw engine::InvalidOperationException("Can't find ProgressInfo for Challenge: " + challenge->ID());
    }
    m_Description->SetText(LocUtil::Localize(challenge->DescriptionLoc(), m_Info->Target));
    SetSlider(m_ProgressSlider, m_Info->NormalizedProgress());
    SetNumber(m_CurrentProgress, m_Info->CappedProgress());
    SetNumber(m_Target, m_Info->Target);

    // Destroying and clearing belong together. If the list were not cleared, it would keep
    // destroyed widgets, and they would count towards the limit below.
    for (const auto& reward : m_Rewards) engine::Destroy(reward->GetSceneObject());
    m_Rewards.clear();
    m_RewardTemplate->GetSceneObject()->SetActive(true);
    if (const auto display = DisplayOf(challenge->RewardDispenser())) {
        for (const auto& entry : display->GetEntries()) {
            // Tested before each copy: with a limit of 4 and six entries, four widgets are made
            // and the loop ends at the fifth entry. The rest are left off the row only; the reveal
            // in OnClaimResult takes its list from the dispenser result.
            if (CountOf(m_Rewards) >= m_MaxItemsToShow) break;
            const auto widget = engine::Instantiate(m_RewardTemplate, m_RewardParent);
            widget->Setup(entry, UberButton::PressCallbackType::OnAnimEnd);
            m_Rewards.push_back(widget);
        }
    }
    m_RewardTemplate->GetSceneObject()->SetActive(false);

    // One answer drives both the animation and the button, so the two can't disagree.
    const bool claimable = Dash()->CanClaimDailyReward(*challenge);
    if (claimable) {
        m_ReadyToClaim->Play();
    } else {
        m_ReadyToClaim->Stop();
    }
    m_ClaimButton->SetActive(claimable);
}

void DailyDashListItem::OnClaim() {
    // The account may have changed since Setup drew the row, so the claim is tested again at the
    // press.
    if (!Dash()->CanClaimDailyReward(*m_Challenge)) {
        engine::Log::Warning("Somehow clicked the collect button but can't collect reward?");
        return;
    }
    Dash()->ClaimDailyReward(m_Challenge, Bind(this, &DailyDashListItem::OnClaimResult));
}

void DailyDashListItem::OnClaimInactive() {
    TooltipData::TryOpenMenu(TooltipData::CantCollectDailyDashReward(), m_ClaimButton->GetTransform(), false);
}

// Doesn't redraw the row; that happens when ChallengesMenu::Refresh rebuilds the list. On failure
// the error is logged first, because Rethrow may leave the method.
void DailyDashListItem::OnClaimResult(const Ref<DailyRewardResult>& result) {
    if (!result->Success) {
        engine::Log::Error("Failed claiming daily reward: " + result->Error);
        Rethrow(result->Exception);
        return;
    }
    const Inventory& rewards = result->DispenserResult->GetRewards();
    const std::vector<Inventory::Entry> pairs(rewards.begin(), rewards.end());
    RewardSequenceUtil::SelectAndPlaySequenceMenu(RewardSequenceMenuData::CreateCurrencyOrFullScreen(
        pairs, ModelOf(result->DispenserResult), nullptr, nullptr, nullptr));
}

// The previous week's offer

void PurchasePreviousWeeklyDashPopup::Awake() {
    m_OpenController->Initialize(GetSceneObject());
    m_CloseController->Initialize(GetSceneObject());
    // The end of the close animation, not a button press, finishes the popup: OnCloseEnd hides it
    // and tells the owner.
    m_CloseController->RegisterActionOnEnd(Bind(this, &PurchasePreviousWeeklyDashPopup::OnCloseEnd));
    // These buttons don't close the popup at once. They lead to OnGiveUp, which asks first,
    // because leaving the offer gives up the week.
    for (const auto& button : m_CloseButtons) {
        if (button) button->RegisterOnActivePressed(Bind(this, &PurchasePreviousWeeklyDashPopup::OnGiveUp));
    }
    SetActive(m_InfoButton ? m_InfoButton->GetSceneObject() : nullptr, false);
    m_PurchaseButton->RegisterOnActivePressed(Bind(this, &PurchasePreviousWeeklyDashPopup::OnPurchasePressed));
    // An inactive button starts the purchase too. PurchaseFlow compares the balance with the cost
    // itself and opens the store when currency is lacking, so the press must reach it in either
    // state.
    m_PurchaseButton->RegisterOnInactivePressed(Bind(this, &PurchasePreviousWeeklyDashPopup::OnPurchasePressed));
}

void PurchasePreviousWeeklyDashPopup::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_OpenController, m_CloseController});
}

// Makes the offer only if the previous week is available and costs at least 1. Otherwise the popup
// hides itself, and onClose is neither kept nor called. A previous week that costs 0 is thus left
// to the claim button of the weekly widget.
void PurchasePreviousWeeklyDashPopup::Setup(Delegate<void()> onClose) {
    const Ref<AccountDash> dash = Dash();
    if (dash->GetWeeklyDashState() != WeeklyDashState::PreviousAvailable || dash->GetPreviousWeeklyPurchaseCost() < 1) {
        GetSceneObject()->SetActive(false);
        return;
    }
    m_OnClose = std::move(onClose);
    GetSceneObject()->SetActive(true);
    m_OpenController->Play();
    const int32_t progress = AccountDash::GetPreviousWeeklyProgress();
    const int32_t target = dash->GetPreviousWeeklyTarget();
    const Ref<ExchangeItemData> exchange = ExchangeItemData::HardToDailyDashPrev();
    // With a target of 100 and a progress of 70, the exchange is asked about the 30 missing
    // points. Without exchange data the figure is 0. It feeds the purchase button and the confirm
    // text, while PurchaseFlow takes the cost from the dash.
    m_NeededHardCurrency = exchange ? exchange->CalculateNeededInQuantity(target - progress) : 0;
    if (const auto points = CurrencyData::DashPoints()) {
        SpriteUtil::SetImageSprite(m_CurrencyImage, points->PrimaryImageRaw());
    }
    m_Description->SetText(LocUtil::Localize("TXT_DD_PurchasePrev_Message", target - progress));
    SetNumber(m_ProgressText, progress);
    SetNumber(m_TargetText, target);
    SetSlider(m_ProgressSlider, dash->GetPreviousWeeklyNormalizedProgress());
    m_PurchaseButton->Initialize(Inventory{{CurrencyData::HardID, m_NeededHardCurrency}}, nullptr);
    SpriteUtil::SetImageSprite(m_ChestImage, GlobalTunableDB::WeeklyDashChestImage());
}

void PurchasePreviousWeeklyDashPopup::OnGiveUp() {
    // If the confirm menu can't be had, the press does nothing, so the week is not given up
    // without a question.
    if (Ref<GenericConfirmMenu> confirm; !MenuManager::Instance()->TryGetMenu(confirm)) return;
    const auto data = New<ConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize("TXT_DD_ConfirmCancel_Title");
    data->LocalizedMessage = LocUtil::Localize("TXT_DD_ConfirmCancel_Message", m_NeededHardCurrency);
    data->LocalizedAcceptText = LocUtil::Localize("TXT_DD_ConfirmCancel_Yes");
    data->LocalizedRejectText = LocUtil::Localize("TXT_DD_ConfirmCancel_No");
    data->ShowAcceptButton = true;
    data->ShowRejectButton = true;
    // The accept button buys the week: its text says so, and the reject button gives the week up.
    data->OnAcceptClicked = Bind(this, [this] { StartRoutine(PurchaseFlow(nullptr)); });
    // The dash clears the week first; the popup starts to close only in the callback.
    data->OnRejectClicked =
        Bind(this, [this] { Dash()->ClearPreviousWeek(Bind(this, &PurchasePreviousWeeklyDashPopup::OnCleared)); });
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(data);
}

void PurchasePreviousWeeklyDashPopup::OnCleared(const Ref<ClearWeekResult>&) {
    m_CloseController->Play();
}

void PurchasePreviousWeeklyDashPopup::OnPurchasePressed() {
    StartRoutine(PurchaseFlow(nullptr));
}

// Waits until the menus above the popup are closed, then buys the week or opens the store for the
// missing currency. The store path ends this run; OnExchangeComplete begins another through
// AfterExchange and brings the transaction along. The transaction is taken by value so that it
// stays alive across the waits.
Routine PurchasePreviousWeeklyDashPopup::PurchaseFlow(Ref<InventoryTransaction> transaction) {
    const Ref<MenuManager> menus = MenuManager::Instance();
    while (menus->IsMenuOpen<GenericConfirmMenu>()) co_await NextFrame{};
    while (menus->IsMenuOpen<StoreSubMenu>()) co_await NextFrame{};
    while (menus->IsMenuOpen<CurrencySequenceMenu>()) co_await NextFrame{};
    co_await EndOfFrame{};
    // Cost and balance are read after the waits, so currency that arrived in the meantime counts.
    const int32_t cost = Dash()->GetPreviousWeeklyPurchaseCost();
    const int32_t owned = QuorAccount::Inventory()->GetKeyQuantity(CurrencyData::HardID);
    // A cost of 120 with a balance of 50 opens the store for 70; with a balance of 120 the
    // purchase goes ahead. A cost of 0 skips the store.
    if (cost > 0 && owned < cost) {
        const auto context = New<PurchasePreviousDashAnalyticsContext>(ItemSourceData::DailyDashReward(),
                                                                       "DollarPurchase", "WeeklyDashReward");
        menus->OpenMenu<StoreSubMenu>(
            StoreSubMenuData::CreateOneClickExchange(Bind(this, &PurchasePreviousWeeklyDashPopup::OnExchangeComplete),
                                                     CurrencyData::Hard(), cost - owned, true, context));
        co_return;
    }
    // Only a purchase that follows a store exchange has a transaction to report. A player who
    // already had enough currency goes on with a null context.
    const Ref<PurchasePreviousWeeklyDashRewardContext> context =
        transaction ? New<PurchasePreviousWeeklyDashRewardContext>(transaction, "DollarPurchase") : nullptr;
    Dash()->PurchasePreviousWeeklyReward(Bind(this, &PurchasePreviousWeeklyDashPopup::OnPurchaseResult), context);
}

// A missing result doesn't end the flow. It continues with a null transaction, and the balance
// decides between purchase and store.
void PurchasePreviousWeeklyDashPopup::OnExchangeComplete(const Ref<StorePurchaseResult>& result) {
    StartRoutine(AfterExchange(result ? result->Transaction : nullptr));
}

// The flow is awaited here, so pause and purchase form one sequence. Its own waits then hold it
// back until the store and the currency reveal are closed.
Routine PurchasePreviousWeeklyDashPopup::AfterExchange(Ref<InventoryTransaction> transaction) {
    co_await WaitSeconds(1);
    co_await PurchaseFlow(transaction);
}

// Builds the reveal from the deltas, where spent keys are negative, and keeps the gains. The popup
// begins to close before the reveal opens.
void PurchasePreviousWeeklyDashPopup::OnPurchaseResult(const Ref<WeeklyRewardResult>& result) {
    if (!result->Success) return Rethrow(result->Exception);
    m_CloseController->Play();
    Inventory shown;
    for (const auto& [id, count] : result->DispenserResult->GetDeltas()) {
        if (count > 0) shown.Increase(id, count);
    }
    const int32_t spent = std::abs(result->DispenserResult->GetDeltas().Quantity(CurrencyData::DashPointsPrevID));
    const int32_t target = result->WeeklyInfo ? result->WeeklyInfo->Target : 0;
    // With a target of 100 and a delta of -70 previous-week points, spent is 70 and the reveal
    // gains 30 dash points, the part that the player's own points did not cover. The target is
    // widened to 64 bits before the subtraction.
    shown.Increase(CurrencyData::DashPointsID, int64_t{target} - spent);
    PlayWeeklyRewards(shown, result->DispenserResult);
}

// Runs after a purchase and after giving up alike. The callback is the widget's SetupInternal,
// which redraws the chest for the state that the dash now reports.
void PurchasePreviousWeeklyDashPopup::OnCloseEnd() {
    GetSceneObject()->SetActive(false);
    if (m_OnClose) m_OnClose();
}

// Wraps an item source: ID and Context are forwarded to it, so the source must not be null. The
// category and dispenser ID are kept beside it.
PurchasePreviousDashAnalyticsContext::PurchasePreviousDashAnalyticsContext(const Ref<ItemSourceData>& source,
                                                                           std::string category,
                                                                           std::string dispenserID)
    : m_Source(source), m_Category(std::move(category)), m_DispenserID(std::move(dispenserID)) {}

const std::string& PurchasePreviousDashAnalyticsContext::ID() const {
    return m_Source->ID();
}

std::string PurchasePreviousDashAnalyticsContext::Context() const {
    return m_Source->Context();
}

// The weekly chest

void WeeklyDashWidget::Awake() {
    m_InfoButton->RegisterOnActivePressed(Bind(this, &WeeklyDashWidget::OnInfo));
    m_ClaimButton->RegisterOnActivePressed(Bind(this, &WeeklyDashWidget::OnClaim));
    m_ClaimButton->RegisterOnInactivePressed(Bind(this, &WeeklyDashWidget::OnClaimInactive));
    m_ProgressAdded->Initialize(GetSceneObject());
    m_ReadyToClaim->Initialize(GetSceneObject());
    // Replaces the default helper with one bound to the text, which UpdateTimer needs.
    m_Timer = TimerTextHelper(m_TimerText);
}

void WeeklyDashWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_ProgressAdded, m_ReadyToClaim});
}

// The order matters, because SetupInternal hides the popup and the popup's Setup may show it
// again. The callback is SetupInternal and not Setup, which would raise the offer anew if the
// previous week were still available after closing.
void WeeklyDashWidget::Setup() {
    SetupInternal();
    if (m_PurchasePopup) m_PurchasePopup->Setup(Bind(this, &WeeklyDashWidget::SetupInternal));
}

// A target below 1 gives an empty bar instead of a division by zero; 30 of 120 sets 0.25. The
// texts show the numbers uncapped, so 150 of 120 reads as such while the bar stops at full.
void WeeklyDashWidget::ShowWeek(int32_t progress, int32_t target) {
    SetNumber(m_CurrentProgress, progress);
    SetNumber(m_Target, target);
    SetSlider(m_ProgressSlider, target < 1 ? 0.0f : static_cast<float>(progress) / static_cast<float>(target));
}

void WeeklyDashWidget::SetupInternal() {
    // Stopped first, so that an animation from an earlier call doesn't run on over the values set
    // below.
    m_ProgressAdded->Stop();
    if (m_PurchasePopup) m_PurchasePopup->GetSceneObject()->SetActive(false);
    if (const auto points = CurrencyData::DashPoints()) {
        SpriteUtil::SetImageSprite(m_DashPointsImage, points->PrimaryImageRaw());
    }
    // Sets how a press is treated; whether the button is visible is decided further down through
    // its scene object. Without a session a visible button leads to the offline tooltip.
    m_ClaimButton->SetActive(RPC::Service::Instance()->IsSessionActive());
    const Ref<AccountDash> dash = Dash();
    const WeeklyDashState state = Handled(dash->GetWeeklyDashState());
    const bool previous = state == WeeklyDashState::PreviousAvailable;
    // The previous week counts as claimable too, so its chest gets the claim button and the ready
    // animation along with its own progress and target.
    const bool claimable = previous || state == WeeklyDashState::CurrentReadyToClaim;
    const bool claimed = state == WeeklyDashState::CurrentClaimed;
    if (previous) {
        ShowWeek(AccountDash::GetPreviousWeeklyProgress(), dash->GetPreviousWeeklyTarget());
    } else {
        ShowWeek(AccountDash::GetCurrentWeeklyProgress(), dash->GetCurrentWeeklyTarget());
    }
    m_ClaimButton->GetSceneObject()->SetActive(claimable);
    if (claimable) {
        m_ReadyToClaim->Play();
    } else {
        m_ReadyToClaim->Stop();
    }
    // Exactly one of the two chest views is on: the complete one for a claimed week, the normal
    // one for the other three states.
    SetActive(m_ChestContainer, !claimed);
    SetActive(m_ChestCompleteContainer, claimed);
    SpriteUtil::SetImageSprite(m_ChestImage, GlobalTunableDB::WeeklyDashChestImage());
    // Animates newly gained points while the current week is in progress. With a progress of 50,
    // 20 of them new, and a target of 200, the animation runs from 0.15 to 0.25. The target is
    // raised to at least 1 so that the divisions hold.
    if (int32_t added = 0; state == WeeklyDashState::CurrentInProgress && dash->TryGetNewDashPoints(added)) {
        const float target = static_cast<float>(std::max(1, dash->GetCurrentWeeklyTarget()));
        const float progress = static_cast<float>(AccountDash::GetCurrentWeeklyProgress());
        m_ProgressAdded->Play(
            New<RizevFromToPercentContext>((progress - static_cast<float>(added)) / target, progress / target, 0.5f));
        // Acknowledged only where the animation has been started; points found in another state
        // are not acknowledged here.
        dash->SetNewDashPointsSeen();
    }
    UpdateTimer();
}

void WeeklyDashWidget::UpdateTimer() {
    // Called for its check alone: an unknown state throws here as well as in SetupInternal. The
    // countdown below is that of the current week, even while the previous one is on display.
    Handled(Dash()->GetWeeklyDashState());
    m_Timer.Update(Dash()->GetCurrentWeeklyTimeRemaining());
}

void WeeklyDashWidget::OnClaim() {
    const Ref<AccountDash> dash = Dash();
    // The state is read at the press, not remembered from the last drawing, and picks the week
    // that is claimed. Each case then asks the dash once more whether that week can be had.
    switch (const WeeklyDashState state = dash->GetWeeklyDashState()) {
        case WeeklyDashState::PreviousAvailable:
            if (!dash->IsPreviousWeeklyRewardAvailable()) {
                engine::Log::Warning("Tried purchasing previous week but it isn't available");
                return;
            }
            dash->PurchasePreviousWeeklyReward(Bind(this, &WeeklyDashWidget::OnWeeklyResult), nullptr);
            return;
        case WeeklyDashState::CurrentReadyToClaim:
            if (!dash->CanClaimCurrentWeeklyReward()) {
                engine::Log::Warning("Tried claiming current week but it isn't available");
                return;
            }
            dash->ClaimCurrentWeeklyReward(Bind(this, &WeeklyDashWidget::OnWeeklyResult));
            return;
        // Weeks in progress or already claimed end here with a warning and no request.
        default:
            engine::Log::Warning(Format("Somehow clicked the claim button when we shouldn't be able to: {0}", state));
    }
}

void WeeklyDashWidget::OnClaimInactive() {
    TooltipData::TryOpenMenu(TooltipData::Offline(), m_ClaimButton->GetTransform(), false);
}

// Unlike the popup, this shows the dispenser's rewards as they are, without adding dash points.
void WeeklyDashWidget::OnWeeklyResult(const Ref<WeeklyRewardResult>& result) {
    if (!result->Success) return Rethrow(result->Exception);
    PlayWeeklyRewards(result->DispenserResult->GetRewards(), result->DispenserResult);
}

// Hands over localization keys, not finished texts; the popup has them localized when it opens.
// The summary may be null, and then no entries are listed.
void WeeklyDashWidget::OnInfo() {
    MenuManager::Instance()->OpenMenu<ChallengeCrateInfoPopup>(New<ChallengeCrateInfoData>(
        "TXT_ChallengeCrateInfoTitle", "TXT_ChallengeCrateInfoSubtitle", DisplayOf(WeeklyDispenser())));
}

// The menu

void ChallengesMenu::OnInitialize() {
    m_AllCollected->Initialize(GetSceneObject());
    if (m_HowToButton) m_HowToButton->RegisterOnActivePressed(Bind(this, &ChallengesMenu::OnHowTo));
    for (const auto& button : m_CloseButtons) {
        if (button) button->RegisterOnActivePressed(Bind(this, &ChallengesMenu::CloseMenu));
    }
    // Both registrations last as long as the menu object, not just while it is open, so the
    // handlers have to test for themselves whether a refresh is due.
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &ChallengesMenu::OnInventoryUpdated),
                                   std::numeric_limits<int32_t>::max());
    DashMessage::RegisterAction(DashMessage::Type::DashInfoUpdated, Bind(this, &ChallengesMenu::OnDashInfoUpdated));
    m_DailyTimer = TimerTextHelper(m_DailyTimerText);
}

void ChallengesMenu::OnDestroy() {
    // Mirrors the registrations in OnInitialize. One left behind would call into a destroyed menu.
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &ChallengesMenu::OnInventoryUpdated));
    DashMessage::DeregisterAction(DashMessage::Type::DashInfoUpdated, Bind(this, &ChallengesMenu::OnDashInfoUpdated));
}

void ChallengesMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    PopupMenuT::AddControllers(controllers);
    controllers.push_back(m_AllCollected);
}

Ref<IGameMenuDisplayHandler> ChallengesMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void ChallengesMenu::OnOpen(const Ref<NullMenuData>&) {
    Refresh();
}

// Rebuilds everything from the dash instead of patching rows, so it may be called any number of
// times and a claimed challenge simply drops out of the list.
void ChallengesMenu::Refresh() {
    SetActive(m_HowToHighlight, !AccountPrefs::DidSeeDashHowTo());
    m_WeeklyWidget->Setup();
    for (const auto& item : m_Items) engine::Destroy(item->GetSceneObject());
    m_Items.clear();
    const Ref<AccountDash> dash = Dash();
    m_ListItemTemplate->GetSceneObject()->SetActive(true);
    for (const Ref<DashChallengeData>& challenge : dash->GetActiveDailyChallenges()) {
        // With three active challenges and one of them claimed, two rows are made.
        if (dash->IsDailyRewardClaimed(*challenge)) continue;
        const auto item = engine::Instantiate(m_ListItemTemplate, m_ListParent);
        item->Setup(challenge);
        m_Items.push_back(item);
    }
    m_ListItemTemplate->GetSceneObject()->SetActive(false);
    // Also shown when the dash has no active challenges at all, since only the number of rows
    // counts.
    SetActive(m_AllItemsComplete, m_Items.empty());
    // The sequence is meant for one showing: the preference is saved before it plays, so later
    // refreshes take the other branch.
    if (dash->AreAllDailyRewardsCollected() && !AccountPrefs::DidSeeAllDailyDashRewardsCollectSequence()) {
        AccountPrefs::SetDidSeeAllDailyDashRewardsCollectSequence(true);
        m_AllCollected->Play();
    } else {
        m_AllCollected->Stop();
    }
}

void ChallengesMenu::Update() {
    // Timers advance only while the menu is open, whereas the message handlers also refresh a
    // backgrounded one.
    if (!IsOpen()) return;
    m_DailyTimer.Update(Dash()->GetDailyTimeRemaining());
    m_WeeklyWidget->UpdateTimer();
}

void ChallengesMenu::OnInventoryUpdated(const Ref<InventoryTransaction>&) {
    // Existence is tested first, so the game state is only queried when there is a manager.
    if (GameStateManager::Exists() && GameStateManager::IsGameState(GameState::MainMenu) && IsOpenOrBackgrounded()) {
        Refresh();
    }
}

void ChallengesMenu::OnDashInfoUpdated(const DashMessage::UpdateData&) {
    // The same conditions as for inventory changes; keep the two in step.
    if (GameStateManager::Exists() && GameStateManager::IsGameState(GameState::MainMenu) && IsOpenOrBackgrounded()) {
        Refresh();
    }
}

void ChallengesMenu::OnHowTo() {
    HowToPopup::Open(m_HowToGroup);
    // From the next Refresh on, the highlight stays off.
    AccountPrefs::SetDidSeeDashHowTo(true);
}

// The chest's contents

std::string ChallengeCrateInfoData::LocalizedTitle() const {
    return LocUtil::Localize(Title);
}

std::string ChallengeCrateInfoData::LocalizedSubtitle() const {
    return LocUtil::Localize(Subtitle);
}

Ref<IGameMenuDisplayHandler> ChallengeCrateInfoPopup::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void ChallengeCrateInfoPopup::CleanUp() {
    // The template is never put into m_Entries, so it survives and can be copied at the next
    // opening.
    for (const auto& entry : m_Entries) engine::Destroy(entry->GetSceneObject());
    m_Entries.clear();
}

void ChallengeCrateInfoPopup::OnOpen(const Ref<ChallengeCrateInfoData>& data) {
    CleanUp();
    SpriteUtil::SetImageSprite(m_ChestImage, GlobalTunableDB::WeeklyDashChestImage());
    // Without data the popup still gets its chest picture, but texts and entries are left alone.
    if (!data) return;
    m_Title->SetText(data->LocalizedTitle());
    m_Subtitle->SetText(data->LocalizedSubtitle());
    m_EntryTemplate->GetSceneObject()->SetActive(true);
    if (data->Summary) {
        for (const auto& entry : data->Summary->GetEntries()) {
            // Copies are placed beside the template under the same parent, which is why the
            // template itself has to be switched off afterwards. No limit applies here, unlike in
            // the daily rows.
            const auto widget = engine::Instantiate(m_EntryTemplate, m_EntryTemplate->GetTransform()->Parent());
            widget->Setup(entry, UberButton::PressCallbackType::OnAnimStart);
            m_Entries.push_back(widget);
        }
    }
    m_EntryTemplate->GetSceneObject()->SetActive(false);
}

void ChallengeCrateInfoPopup::OnClosed() {
    CleanUp();
}
