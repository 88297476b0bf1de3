/*
 * Runs the revive offer: it picks which buttons to show, counts down, and ends in either a revive
 * or the results. OnSetup starts the countdown routine, which shares m_TryingToRevive, m_Revived
 * and m_Pause with the button handlers. A spend or an ad sets m_TryingToRevive and records the
 * pending cost with the battle; the answer then leads to Revive, back to the offer, or to the
 * results. The handlers that start or decline a revive first test the two flags, so one request at
 * a time can be under way. Reset must run before the next offer, or a finished revive would block
 * it.
 */
#include "run/ui/revive_submenu.h"

#include <algorithm>
#include <cmath>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_contexts.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "data/values/global_tunables.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/exchange/cost_button.h"
#include "items/item_service.h"
#include "items/keys/currency_data.h"
#include "items/rewards/currency_sequence_menu.h"
#include "items/rewards/reward_sequence_menu.h"
#include "items/sets/item_set.h"
#include "liveops/features/feature_manager.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/ui/battle_complete_menu.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "store/ads/ad_manager.h"
#include "store/purchases/store_purchase.h"
#include "store/purchases/store_service.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(ReviveSubmenu) {
    // Both dispenser IDs are checked as keys into the dispenser table, and a blank ID is allowed.
    const auto itemDispenser = Data::Validate::String::ForeignKey<ItemDispenserDB>(Data::Blanks::Allowed);
    QUOR_FIELDS(m_BattleCompleteMenu, m_CountDownText, m_CountdownCircle, m_StagesCompletedNumber, m_FreeReviveItemText,
                m_CloseButton, m_RightSideContainer, m_FreeReviveButton, m_HardCurReviveButton, m_AdButtonToggleWidget,
                m_UnlockTokenAdReviveButton);
    QUOR_FIELD(m_FreeDispenserID).Mark(itemDispenser);
    QUOR_FIELD(m_HardCurDispenserID).Mark(itemDispenser);
    QUOR_FIELDS(m_DeathCountSFX);
}

namespace {
void Show(const Ref<engine::Behaviour>& part, bool shown) {
    if (part) part->GetSceneObject()->SetActive(shown);
}

// A missing table and an unknown ID both give null, so callers have one case to test.
Ref<ItemDispenserData> FindDispenser(const std::string& id) {
    Ref<ItemDispenserData> dispenser;
    return ItemDispenserDB::Exists() && ItemDispenserDB::TryGet(id, dispenser) ? dispenser : nullptr;
}

/// Empty for a dispenser without a cost, or none.
Inventory CostOf(const Ref<ItemDispenserData>& dispenser) {
    Inventory items;
    if (Ref<IItemSet> cost; dispenser && dispenser->TryGetCostItemSet(cost)) cost->GetItems(items);
    return items;
}

// A missing dispenser is checked with an empty inventory, just like one without a cost.
bool CanAfford(const Ref<ItemDispenserData>& dispenser) {
    return QuorAccount::Inventory()->HasInventory(CostOf(dispenser));
}

/// The stored run keeps what a revive's spend costs until its answer comes.
void RecordPendingRevive(const Ref<ItemDispenserData>& dispenser) {
    if (const auto battle = Director::Get<AccountBattle>()) battle->RecordPendingRevive(CostOf(dispenser));
}

void ClearPendingRevive() {
    if (const auto battle = Director::Get<AccountBattle>()) battle->ClearPendingRevive();
}
} // namespace

void ReviveSubmenu::Awake() {
    if (m_CloseButton) m_CloseButton->Clicked += Bind(this, &ReviveSubmenu::OnCloseButton);
    if (m_FreeReviveButton) m_FreeReviveButton->RegisterOnActivePressed(Bind(this, &ReviveSubmenu::OnFreeReviveButton));
    if (m_HardCurReviveButton) {
        m_HardCurReviveButton->RegisterOnActivePressed(Bind(this, &ReviveSubmenu::OnHardCurReviveButton));
        // An inactive press on this button goes to OnAffordFail, which offers to buy what is
        // missing.
        m_HardCurReviveButton->RegisterOnInactivePressed(Bind(this, &ReviveSubmenu::OnAffordFail));
    }
    m_DeathCountSFX->Initialize(GetSceneObject());
}

void ReviveSubmenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_DeathCountSFX);
}

void ReviveSubmenu::OnSetup() {
    // Runs before the early return below, so the dispensers are looked up again even when a revive
    // is under way.
    FindDispensers();
    // A revive paid for or under way keeps its frozen countdown: the menu is set up anew when a menu above it closes.
    if (m_TryingToRevive || m_Revived) return;
    // The count comes before the buttons, because SetupReviveButtons chooses between them by
    // m_FreeReviveQuantity.
    UpdateFreeReviveCount();
    SetupReviveButtons();
    UpdateStaticObjects();
    // Stops the countdown of an earlier set-up; otherwise two routines would run side by side and
    // each could end the offer.
    Clear();
    m_Pause = false;
    m_UpdateTime = StartRoutine(UpdateTime(GlobalTunableDB::WaitForReviveSec()));
}

void ReviveSubmenu::FindDispensers() {
    m_FreeItemDispenserData = FindDispenser(m_FreeDispenserID);
    m_HardCurDispenserData = FindDispenser(m_HardCurDispenserID);
}

// Counts the keys held of the first cost entry, not how many revives they pay for: with a cost of
// 2 and 5 held it gives 5. No dispenser, no cost or an empty cost gives 0.
void ReviveSubmenu::UpdateFreeReviveCount() {
    m_FreeReviveQuantity = 0;
    Ref<IItemSet> cost;
    if (!m_FreeItemDispenserData || !m_FreeItemDispenserData->TryGetCostItemSet(cost)) return;
    Inventory items;
    cost->GetItems(items);
    if (!items.empty()) m_FreeReviveQuantity = QuorAccount::Inventory()->GetKeyQuantity(items.front().first);
}

// Hides every button, then shows those that apply. With ads on and a free item held, the free
// button appears, beside the ad button if that qualifies, and hard currency is not offered. With
// ads off and the ad dispenser affordable, the ad widget stands alone. In the remaining cases hard
// currency is offered if the store is unlocked. So ads on, 2 free items and no unlock token shows
// just the free button.
void ReviveSubmenu::SetupReviveButtons() {
    Show(m_FreeReviveButton, false);
    Show(m_HardCurReviveButton, false);
    Show(m_AdButtonToggleWidget, false);

    const auto adDispenser = ItemDispenserDB::AdReviveDispenser();
    const bool affordable = CanAfford(adDispenser);
    const bool adsOn = QuorAdDirector::IsAdsEnabled();
    // The unlock token is asked for only while ads are on; with ads off, being able to pay the ad
    // dispenser's cost is enough.
    const bool showAd =
        adsOn ? affordable && QuorAccount::Inventory()->HasKey(m_UnlockTokenAdReviveButton) : affordable;
    Show(m_AdButtonToggleWidget, showAd);
    if (showAd && m_AdButtonToggleWidget) {
        const auto battle = Director::Get<AccountBattle>();
        const auto context = battle ? battle->Context() : nullptr;
        const auto director = Director::Get<ChapterDirector>();
        // CurrentRoom is read only when the index lies within the picked rooms. Otherwise the
        // analytics context gets an empty room ID, with the index passed on as it stands.
        const bool inRoom = director && director->CurrentRoomIndex() >= 0 &&
                            director->CurrentRoomIndex() < CountOf(director->PickedRooms());
        const auto analytics = New<AdBattleAnalyticsSpecialContext>(
            context ? context->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent) : std::string("na"),
            context ? context->Chapter() : std::string(), director ? director->CurrentRoomIndex() : 0,
            inRoom ? director->CurrentRoom().RoomID() : std::string());
        m_AdButtonToggleWidget->Initialize(AdTransactionRequest::CreateAdTransactionRequest(
            adDispenser, analytics, Bind(this, &ReviveSubmenu::OnAdTransactionSuccess),
            Bind(this, &ReviveSubmenu::OnAdWatchFailure), Bind(this, &ReviveSubmenu::OnAdReviveButton)));
    }

    // Undoes the hiding below, which an earlier set-up may have left behind.
    if (m_RightSideContainer) m_RightSideContainer->SetActive(true);
    if (adsOn && m_FreeReviveQuantity > 0) {
        Show(m_FreeReviveButton, true);
        LocUtil::AssignText(m_FreeReviveItemText,
                            Format("{0} {1}", LocUtil::Localize(REVIVE_LOC), m_FreeReviveQuantity));
        Ref<IItemSet> cost;
        if (m_FreeReviveButton && m_FreeItemDispenserData && m_FreeItemDispenserData->TryGetCostItemSet(cost))
            m_FreeReviveButton->Initialize(cost, nullptr);
        return;
    }
    if (!adsOn && showAd) {
        if (m_RightSideContainer) m_RightSideContainer->SetActive(false);
        return;
    }
    const bool store = FeatureManager::Instance()->IsUnlocked(FeatureTokenData::Store());
    Show(m_HardCurReviveButton, store);
    Ref<IItemSet> cost;
    if (store && m_HardCurReviveButton && m_HardCurDispenserData && m_HardCurDispenserData->TryGetCostItemSet(cost))
        m_HardCurReviveButton->Initialize(cost, nullptr);
}

// A completed index of 3 and a last index of 20 read "3 / 20". Without a battle context the first
// number is 0, and without chapter data the second is.
void ReviveSubmenu::UpdateStaticObjects() {
    if (!m_StagesCompletedNumber) return;
    const auto battle = Director::Get<AccountBattle>();
    // As the results count rooms reached: none completed yet (-1) reads 0.
    const int completed = std::max(battle && battle->Context() ? battle->Context()->CompletedRoomIndex() : 0, 0);
    const auto director = Director::Get<ChapterDirector>();
    const int last = director && director->GetChapterData() ? director->GetChapterData()->LastRoomIndex() : 0;
    m_StagesCompletedNumber->SetText(Concat(completed, " / ", last));
}

// Unlike Clear, this drops both flags without testing them. Called while a spend is pending, it
// would let a second tap past the guards.
void ReviveSubmenu::Reset() {
    m_UpdateTime.Stop();
    m_UpdateTime = {};
    m_TryingToRevive = false;
    m_Revived = false;
    m_Pause = false;
}

void ReviveSubmenu::Clear() {
    if (m_TryingToRevive || m_Revived) return;
    m_UpdateTime.Stop();
    m_UpdateTime = {};
}

Routine ReviveSubmenu::UpdateTime(float seconds) {
    float elapsed = 0;
    // The next whole second that sounds. For 5 seconds it starts at 4, which is reached as soon as
    // a little time has passed (5 - 0.02 floors to 4); the sound plays and the next one is due at
    // 3.
    int tick = static_cast<int>(seconds - 1);
    while (elapsed < seconds) {
        while (m_Pause) co_await NextFrame{};
        // Unscaled time keeps the countdown independent of the game's time scale. During a revive
        // the loop keeps running but elapsed stands still, so a refused spend lets it go on from
        // the same point.
        if (!m_TryingToRevive && !m_Revived) elapsed += engine::Time::UnscaledDeltaTime();
        const int left = static_cast<int>(std::floor(seconds - elapsed));
        // The last step can overshoot: 5.01 of 5 seconds floors to -1, which is shown as 0.
        LocUtil::AssignText(m_CountDownText, Format("{0:N0}", std::max(0, left)));
        if (m_CountdownCircle) m_CountdownCircle->SetFillAmount(1 - elapsed / seconds);
        if (left == tick) {
            tick = left - 1;
            m_DeathCountSFX->Play();
        }
        co_await NextFrame{};
    }
    // A revive under way or done outlives the countdown: its end must not show the results after a spend.
    if (m_TryingToRevive || m_Revived) co_return;
    // Running out of time takes the same path as declining.
    OnCloseButton();
}

void ReviveSubmenu::OnFreeReviveButton() {
    if (m_TryingToRevive || m_Revived) return;
    engine::Log::Info("[ReviveMenu] OnFreeReviveButton");
    StartSpend(m_FreeDispenserID, m_FreeItemDispenserData);
}

void ReviveSubmenu::OnHardCurReviveButton() {
    if (m_TryingToRevive || m_Revived) return;
    engine::Log::Info("[ReviveMenu] OnHardCurReviveButton");
    StartSpend(m_HardCurDispenserID, m_HardCurDispenserData);
}

void ReviveSubmenu::StartSpend(const std::string& dispenserID, const Ref<ItemDispenserData>& dispenser) {
    // The flag and the pending record both precede the request. An answer that came at once would
    // otherwise have its changes overwritten, and a run stopped in mid-request would hold no trace
    // of the cost.
    m_TryingToRevive = true;
    RecordPendingRevive(dispenser);
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(AsyncDispenserContext(dispenserID),
                                                            Bind(this, &ReviveSubmenu::OnSpendItemSuccess),
                                                            Bind(this, &ReviveSubmenu::OnSpendItemError));
}

void ReviveSubmenu::OnSpendItemSuccess(const Ref<ItemDispenserResult>&) {
    // Paid: the stored run learns of the revive now, so that a kill before the hero is back cannot charge again.
    if (const auto battle = Director::Get<AccountBattle>()) battle->RecordPaidRevive();
    Revive();
}

void ReviveSubmenu::OnSpendItemError(RPC::ErrorType errorType, int errorCode) {
    m_TryingToRevive = false;
    // A refusal took nothing; a reply lost on the way may still have been a spend, which a resumed run must honour.
    if (errorType != RPC::ErrorType::Network) ClearPendingRevive();
    engine::Log::Error(Format("[ReviveMenu] OnSpendItemError : errorType({0}), errorCode({1})", errorType, errorCode));
}

void ReviveSubmenu::OnAffordFail() {
    // Holds the countdown while the missing funds are worked out. Each way out of this method must
    // lift the pause or leave that to ResumeAfterSubStore, or the offer would never time out.
    m_Pause = true;
    Inventory missing;
    Ref<IItemSet> cost;
    if (m_HardCurDispenserData && m_HardCurDispenserData->TryGetCostItemSet(cost))
        QuorAccount::Inventory()->GetMissingFunds(*cost, missing);
    // Also reached when the dispenser or its cost is absent, since nothing has then been filled
    // in.
    if (missing.empty()) {
        m_Pause = false;
        return Core::DebugUtil::DevException("No missing funds. This shouldn't be possible");
    }
    Inventory::Entry first;
    missing.TryGetFirst(first);
    const Ref<StoreService> store = StoreServiceOrAnnounce("[ReviveMenu] hard currency bought for a revive");
    if (store) {
        // The amount is that of the first missing entry: an entry of 20 asks for 20 of the hard
        // currency.
        store->OpenOneClickExchange(CurrencyData::HardID, first.second, nullptr,
                                    Bind(this, &ReviveSubmenu::OnPurchaseResult));
    }
    // The countdown waits while the sub-store is shown, and goes on when it closes.
    if (store && store->IsSubMenuShown()) {
        StartRoutine(ResumeAfterSubStore());
    } else {
        m_Pause = false;
    }
}

void ReviveSubmenu::OnPurchaseResult(const Ref<StorePurchaseResult>& result) {
    // The store answers `PurchaseInProgress` when it refuses this purchase because another one is under way, so no
    // gems came: the revive's spend would only be refused. Only a completed purchase pays.
    if (result && result->ErrorReason == StorePurchaseFailureReason::None) {
        StartRoutine(ReviveAfterFlyIn());
        return;
    }
    // A null result counts as not completed. Closing the sub-store also ends the wait in
    // ResumeAfterSubStore, so the countdown goes on.
    if (const auto store = StoreService::Instance(); store && store->IsSubMenuShown()) store->CloseSubMenu();
}

// The revive closes the battle-complete menu, and with it the battle's leave to play menu sounds: the gems that the
// purchase brought are shown first, by their fly-in or their reward screen, which the purchase opens only after it has
// called back.
Routine ReviveSubmenu::ReviveAfterFlyIn() {
    // Gives the purchase one frame to open its screen; without it the wait below could find no
    // menu and end at once.
    co_await NextFrame{};
    co_await WaitWhile([] {
        if (!MenuManager::Exists()) return false;
        const auto menus = MenuManager::Instance();
        return menus->IsMenuOpenOrClosing<CurrencySequenceMenu>() || menus->IsMenuOpenOrClosing<RewardSequenceMenu>();
    });
    // Takes the same guarded path as a tap, so it does nothing if another revive has started
    // meanwhile.
    OnHardCurReviveButton();
}

Routine ReviveSubmenu::ResumeAfterSubStore() {
    const Ref<StoreService> store = StoreService::Instance();
    co_await WaitWhile([store] { return store && store->IsSubMenuShown(); });
    m_Pause = false;
}

// Sends no request itself, unlike StartSpend. It marks the revive as under way, and the callbacks
// given to the ad request in SetupReviveButtons settle it.
void ReviveSubmenu::OnAdReviveButton() {
    if (m_TryingToRevive || m_Revived) return;
    engine::Log::Info("[ReviveMenu] OnAdReviveButton");
    m_TryingToRevive = true;
    RecordPendingRevive(ItemDispenserDB::AdReviveDispenser());
}

void ReviveSubmenu::OnAdTransactionSuccess(const Inventory&) {
    // Recorded before Revive, as for a spend. The reward passed in is not used.
    if (const auto battle = Director::Get<AccountBattle>()) battle->RecordPaidRevive();
    Revive();
}

void ReviveSubmenu::OnAdWatchFailure() {
    Core::DebugUtil::Warning("Failed to watch Ad for Revive");
    // Must precede Clear, which returns early while this flag is set and would leave the countdown
    // running. Unlike a refused spend, a failed ad ends the offer and shows the results.
    m_TryingToRevive = false;
    ClearPendingRevive();
    Clear();
    ShowResults();
}

void ReviveSubmenu::Revive() {
    m_UpdateTime.Stop();
    // Set before m_TryingToRevive is dropped, so there is no moment when both are false and a
    // press could pass the guards.
    m_Revived = true;
    Show(m_FreeReviveButton, false);
    Show(m_HardCurReviveButton, false);
    Show(m_AdButtonToggleWidget, false);
    m_TryingToRevive = false;
    if (m_BattleCompleteMenu) {
        m_BattleCompleteMenu->PlayReviveAnimation();
        m_BattleCompleteMenu->CloseReviveSubmenu()->Play();
    }
}

// Reached from the close button and from the end of the countdown. While a revive is pending or
// done it does nothing, so the results cannot replace a paid revive.
void ReviveSubmenu::OnCloseButton() {
    if (m_TryingToRevive || m_Revived) return;
    Clear();
    ShowResults();
}

void ReviveSubmenu::ShowResults() {
    if (m_BattleCompleteMenu)
        m_BattleCompleteMenu->SetupBattleCompleteSubmenu(New<BattleCompleteMenuData>(false, false));
}
