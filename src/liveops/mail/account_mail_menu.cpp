/*
 * Shows the inbox as a list and the chosen mail in an expanded view, one for mails with rewards
 * and one for plain ones. Clicks on the widgets start routines that wait for AccountMails to read,
 * claim or delete, and then bring the list and the view up to date. Select remembers the chosen
 * list item, which Claim and Delete later remove. Two animations open and close the expanded view,
 * and the end of the closing one is what hides it.
 */
#include "liveops/mail/account_mail_menu.h"

#include "account/account_message.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/mail/account_mails.h"
#include "ui/menus/display_handlers.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(Harnvik::Mail::AccountMailMenu) {
    QUOR_FIELDS(m_ExpandedMailClaimableWidget, m_ExpandedMailReadableWidget, m_ExpandedMailWidgetSelected,
                m_ExpandedMailWidgetDeselected, m_widgetItemList, m_ItemMailClaimableExample, m_ItemMailReadableExample,
                m_MailEmpty, m_WidgetListRectTransform);
}

namespace Harnvik::Mail {

void AccountMailMenu::Awake() {
    FullscreenMenuT::Awake();
    // The animations move the views' common parent, so that the list behind them stays as it is.
    const Ref<engine::SceneObject> views =
        m_ExpandedMailClaimableWidget ? m_ExpandedMailClaimableWidget->GetTransform()->Parent()->GetSceneObject()
                                      : GetSceneObject();
    // Both animations get this one object, so the readable view must sit under the same parent as
    // the claimable one to move with it.
    m_ExpandedMailWidgetSelected->Initialize(views);
    m_ExpandedMailWidgetDeselected->Initialize(views);
    // The close animation ends by hiding the view, which is what the back button tests.
    m_ExpandedMailWidgetDeselected->RegisterActionOnEnd(Bind(this, &AccountMailMenu::HideExpandedViews));
}

Ref<IGameMenuDisplayHandler> AccountMailMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void AccountMailMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    FullscreenMenuT::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_ExpandedMailWidgetSelected, m_ExpandedMailWidgetDeselected});
}

void AccountMailMenu::OnOpen(const Ref<NullMenuData>&) {
    // The examples are only the patterns RefreshInbox passes for new list items, so they stay
    // hidden themselves.
    UIUtil::SetShown(m_ItemMailClaimableExample, false);
    UIUtil::SetShown(m_ItemMailReadableExample, false);
    HideExpandedViews();
    // Looked up again at each opening; RefreshInbox treats a missing service as an empty inbox.
    _accountMails = Director::Get<AccountMails>();
    // An animation left over from the last visit would go on moving the views, and the closing one
    // could hide a view opened since.
    m_ExpandedMailWidgetSelected->Stop();
    m_ExpandedMailWidgetDeselected->Stop();
    RefreshInbox();
}

void AccountMailMenu::RefreshInbox() {
    // The list is rebuilt from nothing, otherwise a second refresh would list each mail twice.
    m_widgetItemList->CleanUp();
    int hidden = 0;
    const auto mails = _accountMails ? _accountMails->Mails() : std::vector<Ref<MailMessage>>{};
    for (const Ref<MailMessage>& message : mails) {
        if (message->IsExpired() || message->HasClaimed || message->Deleted) {
            ++hidden;
            // A mail that is left out gets no list item to report its expiry, so its marker is
            // brought up to date here.
            _accountMails->CreateOrUpdateMailItemBreadcrumb(message);
            continue;
        }
        if (AccountMails::MailHasAnyReward(*message)) {
            const auto data = New<WidgetItemMailClaimableData>();
            data->Message = message;
            data->OnSelect = Bind(this, &AccountMailMenu::OnMailWidgetSelected);
            data->OnClaim = Bind(this, &AccountMailMenu::OnMailWidgetClaimClicked);
            data->OnExpired = Bind(this, &AccountMailMenu::OnMailMessageExpired);
            m_widgetItemList->SetupListItem(m_ItemMailClaimableExample, data);
        } else {
            const auto data = New<WidgetItemMailReadableData>();
            data->Message = message;
            data->OnSelect = Bind(this, &AccountMailMenu::OnMailWidgetSelected);
            data->OnDelete = Bind(this, &AccountMailMenu::OnMailWidgetDeleteClicked);
            data->OnExpired = Bind(this, &AccountMailMenu::OnMailMessageExpired);
            m_widgetItemList->SetupListItem(m_ItemMailReadableExample, data);
        }
    }
    // With 5 mails of which 5 are hidden the empty notice shows, as it does with no mails at all
    // (0 equals 0).
    UIUtil::SetShown(m_MailEmpty, hidden == CountOf(mails));
    ForceResetUILayout();
}

void AccountMailMenu::ForceResetUILayout() {
    if (m_WidgetListRectTransform) engine::Layout::RebuildNow(*m_WidgetListRectTransform);
    if (m_widgetItemList) m_widgetItemList->ForceLayout();
}

// A missing view counts as closed. During the closing animation the view is still active, so this
// stays true until the animation ends.
bool AccountMailMenu::IsExpandedViewActive() const {
    const auto active = [](const Ref<WidgetItemMailBase>& view) {
        return view && view->GetSceneObject()->ActiveSelf();
    };
    return active(m_ExpandedMailClaimableWidget) || active(m_ExpandedMailReadableWidget);
}

void AccountMailMenu::HideExpandedViews() {
    UIUtil::SetShown(m_ExpandedMailClaimableWidget, false);
    UIUtil::SetShown(m_ExpandedMailReadableWidget, false);
}

// Only starts the closing; HideExpandedViews follows when the animation ends. The opening one is
// stopped first, as both move the same object.
void AccountMailMenu::CloseExpandedView() {
    m_ExpandedMailWidgetSelected->Stop();
    m_ExpandedMailWidgetDeselected->Play();
}

void AccountMailMenu::OnCloseOnEscapeButton() {
    // The first press closes just the expanded view, and the menu itself closes once no view is
    // active.
    if (!IsExpandedViewActive()) return FullscreenMenuT::OnCloseOnEscapeButton();
    CloseExpandedView();
}

void AccountMailMenu::CloseClicked() {
    // Leaving the menu hides the views at once, without waiting for the closing animation.
    HideExpandedViews();
    FullscreenMenuT::CloseClicked();
}

// Counts what is left in the list, so it must run after an item was removed.
void AccountMailMenu::UpdateEmpty() {
    UIUtil::SetShown(m_MailEmpty, m_widgetItemList->Count() == 0);
}

// Removes the item Select remembered, not the widget handed to Claim or Delete. Clearing the
// reference makes a second call do nothing.
void AccountMailMenu::RemoveLastSelected() {
    if (m_LastSelectedWidget) m_widgetItemList->DeleteListItem(m_LastSelectedWidget);
    m_LastSelectedWidget = nullptr;
}

void AccountMailMenu::OnMailWidgetSelected(const Ref<WidgetItemMailBase>& widget) {
    StartRoutine(Select(widget));
}

// The widget is taken by value, so that the routine holds its own reference while it waits; a
// reference parameter could dangle after the first suspension. The same holds for Claim and
// Delete.
Routine AccountMailMenu::Select(Ref<WidgetItemMailBase> widget) {
    m_LastSelectedWidget = widget;
    const Ref<MailMessage> message = widget->Message();
    // An unread mail is marked before its view is filled, so the view opens only after this wait.
    if (message && !message->HasRead) co_await _accountMails->ReadMessage(message);
    Ref<WidgetItemMailBase> view;
    if (const auto claimable = Cast<WidgetItemMailClaimable>(widget)) {
        m_ExpandedMailClaimableWidget->Setup(*claimable);
        view = m_ExpandedMailClaimableWidget;
    } else if (const auto readable = Cast<WidgetItemMailReadable>(widget)) {
        m_ExpandedMailReadableWidget->Setup(*readable);
        view = m_ExpandedMailReadableWidget;
    } else {
        Core::DebugUtil::Error(Format("[MailMenu] Widget is not of correct type: \n{0}", widget->TypeName()));
        co_return;
    }
    // Selecting a mail while the view of its kind is open closes that view instead of opening it
    // again.
    if (view->GetSceneObject()->ActiveSelf()) {
        CloseExpandedView();
        co_return;
    }
    // The close animation stops first, as its end would hide the view again.
    m_ExpandedMailWidgetDeselected->Stop();
    view->GetSceneObject()->SetActive(true);
    m_ExpandedMailWidgetSelected->Play();
}

void AccountMailMenu::OnMailWidgetClaimClicked(const Ref<WidgetItemMailClaimable>& widget) {
    StartRoutine(Claim(widget));
}

Routine AccountMailMenu::Claim(Ref<WidgetItemMailClaimable> widget) {
    const Ref<MailMessage> message = widget->Message();
    if (!message) co_return;
    const auto pending = _accountMails->ClaimReward(message);
    co_await pending;
    const Ref<MailClaimResponse> response = pending->Value();
    // A failed claim grants nothing, yet the mail leaves the list and the view closes.
    // RefreshInbox at the next opening lists it again if it is still unclaimed, undeleted and
    // unexpired.
    if (response->ErrorType != RPC::ErrorType::None) {
        RemoveLastSelected();
        CloseExpandedView();
        UpdateEmpty();
        Core::DebugUtil::Error(
            Format("[MailMenu] Claim Failure: {0} {1}", engine::EnumName(response->ErrorType), response->ErrorCode));
        co_return;
    }
    Core::DebugUtil::Log("Claim Success: " + message->MessageId);
    ApplyClaim(*message, *response);
    RemoveLastSelected();
    CloseExpandedView();
    UpdateEmpty();
}

// A mail names its reward either by a dispenser ID or by a reward object of its own. The ID goes
// first, and only a dispenser brings a model for the reward sequence. A mail with neither, or with
// an unknown ID, is reported and grants nothing here.
void AccountMailMenu::ApplyClaim(const MailMessage& message, const MailClaimResponse& response) const {
    if (message.RewardId.empty()) {
        if (!AccountMails::MailHasRewardObject(message)) {
            Core::DebugUtil::DevException(
                Concat("Claimable Mail has no reward type [", message.Title, "][", message.MessageId, "]"));
            return;
        }
        return Grant(response, ItemSourceData::MailReward(), nullptr);
    }
    Ref<ItemDispenserData> dispenser;
    if (!ItemDispenserDB::TryGet(message.RewardId, dispenser)) {
        Core::DebugUtil::DevException(Concat("DispenserId [", message.RewardId, "] was not found in ItemDispenserDB"));
        return;
    }
    Grant(response, dispenser, dispenser->RewardSequenceModelData());
}

void AccountMailMenu::Grant(const MailClaimResponse& response, const Ref<IResourceAnalyticsContext>& source,
                            const Ref<IRewardSequenceModelData>& model) const {
    // Offer wall rewards keep their source but are wrapped, so that analytics can tell them from
    // ordinary mail.
    const Ref<IResourceAnalyticsContext> context =
        response.IsOfferWall ? New<MailAnalyticsContext>(source, "OfferWallReward", "GamePlay") : source;
    // What is granted comes from the server's response and not from the mail; a response without
    // rewards counts as an empty inventory.
    const Inventory items = response.Rewards.value_or(Inventory());
    const auto transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, context, items);
    transaction->ResourceAnalyticsContext = response.AnalyticsSpecialContext;
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    const std::vector<Inventory::Entry> pairs(items.begin(), items.end());
    // The transaction has already been announced at this point, even an empty one; only the reward
    // display needs something to show.
    if (pairs.empty()) return;
    RewardSequenceUtil::SelectAndPlaySequenceMenu(RewardSequenceMenuData::CreateFullscreenGrid(pairs, model, nullptr));
}

void AccountMailMenu::OnMailWidgetDeleteClicked(const Ref<WidgetItemMailReadable>& widget) {
    StartRoutine(Delete(widget));
}

// A widget without a message skips the request, but the item is removed and the view closed all
// the same.
Routine AccountMailMenu::Delete(Ref<WidgetItemMailReadable> widget) {
    if (const Ref<MailMessage> message = widget->Message()) co_await _accountMails->DeleteMessage(message);
    RemoveLastSelected();
    CloseExpandedView();
    UpdateEmpty();
}

void AccountMailMenu::OnMailMessageExpired(const Ref<WidgetItemMailBase>& widget) {
    // The expanded view only closes; the list item it shows leaves by its own countdown.
    if (widget == m_ExpandedMailClaimableWidget || widget == m_ExpandedMailReadableWidget) return CloseExpandedView();
    // Here the expired widget itself is removed, since it need not be the one last selected. Its
    // marker is updated as well, and the empty notice comes last because it counts the remaining
    // items.
    m_widgetItemList->DeleteListItem(widget);
    if (const Ref<MailMessage> message = widget->Message()) _accountMails->CreateOrUpdateMailItemBreadcrumb(message);
    UpdateEmpty();
}

} // namespace Harnvik::Mail
