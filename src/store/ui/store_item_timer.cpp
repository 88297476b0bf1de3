/*
 * Chooses which wait a store item shows as its countdown, and clears an item's New mark after the
 * player has had it in view. Each timer update asks the account store afresh for both spans, so
 * Setup must have supplied the item first. The mark's removal follows the visibility events of the
 * widget on the same object: coming into view starts a wait, leaving view cancels it, and being
 * disabled while in view marks the item seen at once.
 */
#include "store/ui/store_item_timer.h"

#include <algorithm>

#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "data/values/global_tunables.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "store/purchases/account_store.h"
#include "store/tables/store_item_data.h"
#include "store/ui/store_item_widget.h"

QUOR_REGISTER(StoreItemCooldownView) {
    QUOR_FIELDS(m_Timer);
}

QUOR_REGISTER(StoreItemBreadcrumbRemoval) {
    QUOR_FIELDS(m_OverrideDelay, m_OverrideDelaySeconds);
}

// The timer.

void StoreItemTimer::Setup(const Ref<TimerView>& view, const Ref<StoreItemData>& item) {
    m_View = view;
    if (!item) throw engine::ArgumentNullException("data");
    m_Data = item;
    if (!item->OverrideScheduleTimerLoc().empty() && m_View)
        m_View->SetDescription(LocUtil::Localize(item->OverrideScheduleTimerLoc()));
}

void StoreItemTimer::Update() {
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!store) throw DirectorNotAvailableException<AccountStore>();
    const TimeSpan scheduled = GetScheduleRemainingTime(*store);
    const TimeSpan cooldown = GetCooldownRemaining(*store);
    TimeSpan span = cooldown;
    // Without a cooldown the period counts. With one, the cooldown wins unless the purchase limit
    // is reached while the period still runs, when the longer wait counts. With 2 hours of period
    // and 30 minutes of cooldown, that gives 30 minutes below the limit and 2 hours at it.
    if (m_Data->CoolDownDuration() < 1) {
        span = scheduled;
    } else if (scheduled <= TimeSpan()) {
        span = cooldown;
    } else if (store->IsPurchaseLimitReached(*m_Data)) {
        span = GetMax(scheduled, cooldown);
    }
    if (span > TimeSpan()) {
        UpdateTimer(span);
    } else {
        DisableTimer();
    }
}

void StoreItemTimer::UpdateTimer(TimeSpan span) {
    if (!m_View) return;
    m_View->Show();
    m_View->SetTimer(static_cast<float>(std::max(0.0, span.TotalSeconds())));
}

void StoreItemTimer::DisableTimer() {
    if (m_View) m_View->Hide();
}

TimeSpan StoreItemTimer::GetScheduleRemainingTime(const AccountStore& store) const {
    TimeSpan span;
    return store.TryGetRemainingScheduledTime(*m_Data, span) ? span : TimeSpan();
}

TimeSpan StoreItemTimer::GetCooldownRemaining(const AccountStore& store) const {
    return store.GetItemRemainingCooldown(*m_Data);
}

StoreItemTimerHierarchy::StoreItemTimerHierarchy(Ref<engine::SceneObject> root, Ref<engine::Text> descriptionText,
                                                 Ref<engine::Text> valueText)
    : Root(std::move(root)), DescriptionText(std::move(descriptionText)), ValueText(std::move(valueText)) {
    // The members are tested because the parameters have already been moved from.
    if (!Root) throw engine::ArgumentNullException("root");
    if (!DescriptionText) throw engine::ArgumentNullException("descriptionText");
    if (!ValueText) throw engine::ArgumentNullException("valueText");
}

void StoreItemCooldownView::UpdateTime(int64_t cooldownSeconds) {
    // Clamping comes before the narrowing cast, so 3,000,000,000 seconds becomes 2,147,483,647
    // instead of wrapping to a negative number.
    m_TextHelper.Update(static_cast<int>(std::clamp<int64_t>(cooldownSeconds, INT32_MIN, INT32_MAX)));
}

// The New mark.

void StoreItemBreadcrumbRemoval::Awake() {
    m_Store = Director::Get<AccountStore>();
    if (!m_Store) {
        Core::DebugUtil::Error("could not access the account store");
        SetEnabled(false);
        return;
    }
    m_Widget = GetComponent<StoreMenuStoreItemWidget>();
    if (!m_Widget) return;
    m_Widget->BecameVisible += Bind(this, &StoreItemBreadcrumbRemoval::OnBecameVisible);
    m_Widget->BecameInvisible += Bind(this, &StoreItemBreadcrumbRemoval::OnBecameInvisible);
}

void StoreItemBreadcrumbRemoval::OnEnable() {
    // Visibility has to be reported anew after each enable before a mark can be cleared.
    m_IsVisible = false;
    StopAllRoutines();
}

void StoreItemBreadcrumbRemoval::OnDisable() {
    StopAllRoutines();
    if (CanRemoveBreadcrumb()) MarkSeen();
}

void StoreItemBreadcrumbRemoval::OnDestroy() {
    if (CanRemoveBreadcrumb()) MarkSeen();
}

void StoreItemBreadcrumbRemoval::OnBecameVisible() {
    m_IsVisible = true;
    if (!CanRemoveBreadcrumb()) return;
    // A repeated event restarts the full delay, so two waits never run side by side.
    StopAllRoutines();
    StartRoutine(SetSeen());
}

void StoreItemBreadcrumbRemoval::OnBecameInvisible() {
    StopAllRoutines();
    m_IsVisible = false;
}

bool StoreItemBreadcrumbRemoval::CanRemoveBreadcrumb() const {
    return m_IsVisible && m_Store && m_Widget && m_Widget->Data();
}

void StoreItemBreadcrumbRemoval::MarkSeen() {
    m_Store->SetSeen(*m_Widget->Data());
}

Routine StoreItemBreadcrumbRemoval::SetSeen() {
    // A negative override counts as no delay.
    const float delay =
        m_OverrideDelay ? std::max(0.0f, m_OverrideDelaySeconds) : GlobalTunableDB::StoreItemTagRemovalDelayInSeconds();
    co_await WaitSeconds(delay);
    // The conditions are tested again because the widget's item may have changed during the wait.
    if (CanRemoveBreadcrumb()) MarkSeen();
}
