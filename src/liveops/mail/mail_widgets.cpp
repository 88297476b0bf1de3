/*
 * Shows one mail, as a row of the inbox or as its expanded view, and passes the player's presses
 * to callbacks in the widget's data. Setup goes through SetupContent, which checks the data and
 * fills the common parts; only if it succeeds do the derived widgets keep their own data and add
 * rewards or deletion. Update then runs the countdown and reports expiry. The widgets change no
 * mail themselves: selecting, claiming and deleting are left to the owner of the callbacks.
 * ExpandableMailWidget resets its scrolling each time it is enabled.
 */
#include "liveops/mail/mail_widgets.h"

#include <algorithm>

#include "account/quor_account.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/display/widget_item_reward.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/mail/account_mails.h"
#include "ui/buttons/uber_button.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(Harnvik::Mail::ExpandableMailWidget) {
    QUOR_FIELDS(m_ScrollRect, m_ScrollAreaViewRect);
}
QUOR_REGISTER(Harnvik::Mail::WidgetItemMailBase) {
    // Rows and expanded views need not have the same parts, so the code tests each text, button
    // and icon before it uses it.
    QUOR_FIELDS(m_LabelText, m_ContentText, m_TranspiredTimeText, m_ExpiryDateText, m_SelectButton, m_BackgroundButton,
                m_MailIcon, m_OpenMailSprite, m_ClosedMailSprite);
}

QUOR_REGISTER(Harnvik::Mail::WidgetItemMailClaimable) {
    QUOR_FIELDS(m_ClaimButton, m_RewardItemList, m_RewardItemExample, m_DispenserEntryList, m_DispenserEntryExample);
}

QUOR_REGISTER(Harnvik::Mail::WidgetItemMailReadable) {
    QUOR_FIELDS(m_DeleteButton);
}

namespace Harnvik::Mail {

namespace {

/// Server text goes in as it is: markup in it is shown, not followed.
void SetPlainText(const Ref<engine::Text>& text, const std::string& value) {
    if (!text) return;
    engine::TextSettings settings = text->Settings();
    settings.RichText = false;
    text->SetSettings(settings);
    text->SetText(value);
}

} // namespace

std::string WidgetItemMailBase::ContentText(const std::string& content) {
    std::string text = content;
    // The search goes on one past the inserted line break: "A&nbspB" matches at 1, becomes A, line
    // break, B, and the next search starts at 2.
    for (size_t at = text.find("&nbsp"); at != std::string::npos; at = text.find("&nbsp", at + 1))
        text.replace(at, 5, "\n");
    return text;
}

void WidgetItemMailBase::Awake() {
    // Both buttons select the mail, so a press on the background does the same as one on the
    // select button.
    for (const Ref<UberButton>& button : {m_SelectButton, m_BackgroundButton}) {
        if (button) button->RegisterOnActivePressed(Bind(this, &WidgetItemMailBase::OnMailSelected));
    }
}

bool WidgetItemMailBase::GetState(std::string_view stateName) const {
    // A widget that has not been set up yet has no message and reports every state as false.
    const Ref<MailMessage> message = Message();
    return message && QuorAccount::Breadcrumbs()->GetCustomState(AccountMails::GetBreadcrumbID(*message), stateName);
}

// Returns false when there is no message to show; the derived Setup methods must then stop, since
// what follows needs one.
bool WidgetItemMailBase::SetupContent(const Ref<WidgetItemMailBaseData>& data) {
    if (!data || !data->Message) {
        Core::DebugUtil::DevException("Data or MailMessage is null. Please check the mail sent");
        // Data without a message is reported through the expiry callback, so the owner learns of
        // it in the same way as of a mail that has run out.
        if (data && data->OnExpired) data->OnExpired(this);
        return false;
    }
    m_Data = data;
    const MailMessage& message = *data->Message;
    SetPlainText(m_LabelText, message.Title);
    SetPlainText(m_ContentText, ContentText(message.Content));
    if (m_TranspiredTimeText) {
        // A server clock a little ahead of the device's is no mail from the future.
        const int64_t since = std::max<int64_t>(Chrono::UtcNowTimestamp() - message.ActiveTimeStamp, 0);
        // The difference is 64-bit and the timer text takes 32 bits; saturating caps a very old or
        // zero active date at the largest value where a plain cast could turn it negative.
        const auto elapsed = TimerTextData::SecondsToTimerTextData(engine::Saturate<int32_t>(since));
        m_TranspiredTimeText->SetText(
            LocUtil::Localize(MAIL_TRANSPIRED_TEXT_LOC, LocUtil::LocalizeTimerTextData(elapsed)));
    }
    // Replaces any timer left from an earlier setup of this widget.
    if (m_ExpiryDateText) m_ExpiryTimer.emplace(m_ExpiryDateText);
    if (m_MailIcon) m_MailIcon->SetSprite(message.HasRead ? m_OpenMailSprite : m_ClosedMailSprite);
    // Set back so that a widget reused for another mail can report that mail's expiry as well.
    m_ExpiryReported = false;
    return true;
}

void WidgetItemMailBase::Update() {
    const Ref<MailMessage> message = Message();
    if (!message || !m_ExpiryTimer) return;
    const int64_t left = message->GetSecondsToExpire();
    // Recomputed from the clock in each update, not counted down, so a pause or a clock correction
    // leaves no drift.
    if (left > 0) return m_ExpiryTimer->Update(engine::Saturate<int32_t>(left));
    // The flag is set before the callback runs, so the expiry is reported once for each setup,
    // although Update keeps being called.
    if (std::exchange(m_ExpiryReported, true)) return;
    if (m_Data->OnExpired) m_Data->OnExpired(this);
}

void WidgetItemMailBase::OnMailSelected() {
    // Opens the icon at once, without waiting for the provider's answer. HasRead is not changed
    // here, and the next setup chooses the sprite from it again.
    if (m_MailIcon) m_MailIcon->SetSprite(m_OpenMailSprite);
    if (m_Data && m_Data->OnSelect) m_Data->OnSelect(this);
}

void WidgetItemMailClaimable::Awake() {
    // The base must run too, or the select and background buttons would have no handler.
    WidgetItemMailBase::Awake();
    if (m_ClaimButton) m_ClaimButton->RegisterOnActivePressed(Bind(this, &WidgetItemMailClaimable::OnMailClaim));
    // The examples are templates for the reward entries and are not to be seen themselves.
    UIUtil::SetShown(m_RewardItemExample, false);
    UIUtil::SetShown(m_DispenserEntryExample, false);
}

void WidgetItemMailClaimable::Setup(const Ref<IWidgetItemData>& data) {
    if (!SetupContent(Cast<WidgetItemMailBaseData>(data))) return;
    m_ClaimableData = Cast<WidgetItemMailClaimableData>(data);
    // Reached only after SetupContent has accepted the data, so there is a message to dereference.
    SetupRewards(*Message());
}

// Hides both reward areas before one is chosen, because a reused widget may still show the other
// kind from its last mail.
void WidgetItemMailClaimable::SetupRewards(const MailMessage& message) {
    if (m_RewardItemList) {
        m_RewardItemList->CleanUp();
        UIUtil::SetShown(m_RewardItemList, false);
    }
    UIUtil::SetShown(m_DispenserEntryList, false);
    if (AccountMails::MailHaveItemDispenser(message)) return SetupDispenserEntries(message);
    SetupRewardList(message);
}

// Shows what the dispenser can give, from its summary; nothing is rolled, so this is no promise of
// what a claim will grant.
void WidgetItemMailClaimable::SetupDispenserEntries(const MailMessage& message) {
    if (!m_DispenserEntryList) return;
    UIUtil::SetShown(m_DispenserEntryList, true);
    Ref<ItemDispenserData> dispenser;
    if (!ItemDispenserDB::TryGet(message.RewardId, dispenser)) {
        Core::DebugUtil::DevException("Failed to find item dispenser with id: " + message.RewardId);
        return;
    }
    const auto summary = dispenser->GetSummary(true);
    const auto display = summary ? summary->CreateDisplaySummary() : nullptr;
    // New entries need the example to be made from, so without it the display goes on only if
    // earlier entry widgets exist.
    if (!display || (!m_DispenserEntryExample && m_DispenserEntryWidgets.empty())) return;
    // The entry widgets are kept in a member between setups, so a later mail can use them again.
    UIUtil::DisplayWithExpandableWidgetList(
        display->GetEntries(),
        [](const Ref<ItemDispenserDisplaySummaryEntry>& entry, ItemDispenserDisplayEntryWidget& widget) {
            widget.Setup(entry, UberButton::PressCallbackType::OnAnimEnd);
        },
        m_DispenserEntryWidgets, m_DispenserEntryExample);
}

void WidgetItemMailClaimable::SetupRewardList(const MailMessage& message) {
    // A row of the list may show no rewards; its expanded view does.
    if (!m_RewardItemList) return;
    // Dispenser mails have already gone to SetupDispenserEntries, so this yields the plain list
    // and no dispenser is rolled just for display.
    const AccountMails::RewardPairs rewards = AccountMails::GetMailRewards(message);
    if (rewards.empty()) {
        Core::DebugUtil::DevException(
            Concat("Mail ", message.Title, " has no rewards in dispenser ", message.RewardId));
        return;
    }
    UIUtil::SetShown(m_RewardItemList, true);
    for (const auto& [id, count] : rewards) {
        Ref<ItemData> item;
        if (!KeyCatalog::TryGetFromCatalog(id, item)) {
            Core::DebugUtil::DevException(
                Concat("Mail ", message.Title, " dispenser ", message.RewardId, " item ", id, " has no ItemData"));
            // An unknown item costs only its own entry: of three rewards with the second unknown,
            // the first and third are still shown.
            continue;
        }
        m_RewardItemList->SetupListItem(m_RewardItemExample, New<WidgetItemRewardData>(id, count));
    }
}

void WidgetItemMailClaimable::OnMailClaim() {
    // The button stays bound across setups; the callback is taken from the current data at the
    // time of the press.
    if (m_ClaimableData && m_ClaimableData->OnClaim) m_ClaimableData->OnClaim(this);
}

void WidgetItemMailReadable::Awake() {
    WidgetItemMailBase::Awake();
    if (m_DeleteButton) m_DeleteButton->RegisterOnActivePressed(Bind(this, &WidgetItemMailReadable::OnMailDelete));
}

void WidgetItemMailReadable::Setup(const Ref<IWidgetItemData>& data) {
    if (!SetupContent(Cast<WidgetItemMailBaseData>(data))) return;
    // Kept apart from the base data because only this type carries the delete callback.
    m_ReadableData = Cast<WidgetItemMailReadableData>(data);
}

void WidgetItemMailReadable::OnMailDelete() {
    if (m_ReadableData && m_ReadableData->OnDelete) m_ReadableData->OnDelete(this);
}

// Expanded views.

void ExpandableMailWidget::OnEnable() {
    // Runs on every enable, so a view that was scrolled for one mail starts afresh for the next.
    if (m_ScrollRect) StartRoutine(ResetLater());
}

Routine ExpandableMailWidget::ResetLater() {
    // The heights are compared a frame after enabling, which gives newly set text time to be laid
    // out.
    co_await NextFrame{};
    // Tested again because the scroll view may have gone during the wait.
    if (!m_ScrollRect) co_return;
    m_ScrollRect->SetVerticalNormalizedPosition(1);
    const Ref<engine::RectTransform> content = m_ScrollRect->Content();
    // Without a view rectangle of its own, the widget measures against the scroll view's viewport.
    const Ref<engine::RectTransform> view = m_ScrollAreaViewRect ? m_ScrollAreaViewRect : m_ScrollRect->Viewport();
    // Scrolling is on only when the content is taller than the view: 900 against 600 scrolls, 600
    // against 600 does not, nor does a view with either rectangle missing.
    m_ScrollRect->SetVertical(content && view && content->GetRect().height > view->GetRect().height);
}

} // namespace Harnvik::Mail
