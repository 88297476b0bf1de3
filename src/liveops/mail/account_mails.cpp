/*
 * Keeps the account's stored inbox in step with its providers and carries out what the player does
 * with a message. Messages come in through the Provided event, which OnMailsProvided merges into
 * m_State by MessageId; CheckExpiry prunes that list at login. ReadMessage, DeleteMessage and
 * ClaimReward each start a routine that asks the message's own provider, waits, changes the state
 * only on success and completes the returned Pending last. Each breadcrumb follows from the
 * message's flags, so flags are set before the breadcrumb is updated. The static reward helpers
 * only look at a message and never touch the stored list.
 */
#include "liveops/mail/account_mails.h"

#include <algorithm>

#include "analytics/model/analytics_message.h"
#include "core/logging/debug_util.h"
#include "core/tasks/task_manager.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/item_service.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"

QUOR_REGISTER(Harnvik::Mail::MailAccountState) {
    // The list holds references to the abstract MailMessage, so the stored data has to tell server
    // and client messages apart; JSONTypeNameHandling asks for type names for this.
    QUOR_FIELDS(messages);
}

QUOR_REGISTER(Harnvik::Mail::AccountMails) {}

namespace Harnvik::Mail {

namespace {

// Received has a message type of its own; Read, Deleted, Claimed and Expired all share MailAction
// and differ only in the action field.
void RouteAction(AnalyticsMessage::MailActionMessage::Action action, const Ref<MailMessage>& message) {
    const auto kind = action == AnalyticsMessage::MailActionMessage::Action::Received
                          ? AnalyticsMessage::Type::MailReceived
                          : AnalyticsMessage::Type::MailAction;
    AnalyticsMessage::Route(kind, AnalyticsMessage::MailActionMessage{.MailAction = action, .Mail = message});
}

using Action = AnalyticsMessage::MailActionMessage::Action;

// The task manager runs the routine, so it goes on after the calling method has returned. This is
// why the routines take their message and Pending by value.
void StartTask(Routine routine) {
    Core::TaskManager::Instance()->CreateTask(std::move(routine))->Start();
}

} // namespace

void AccountMails::RegisterProvider(const Ref<IMailProvider>& provider) {
    // A second subscription of the same provider would run the merge twice for each delivery.
    if (!provider || std::ranges::find(m_Providers, provider) != m_Providers.end()) return;
    m_Providers.push_back(provider);
    provider->Provided() += Bind(this, &AccountMails::OnMailsProvided);
}

// Gives the position in the stored list, or -1 when the ID is absent. The position holds only
// until the list next changes.
int AccountMails::IndexOf(const std::string& id) const {
    const auto& messages = m_State->messages;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i]->MessageId == id) return static_cast<int>(i);
    }
    return -1;
}

// Matches by ID, not by object, so a message that a merge has already dropped gives false and
// leaves the list alone.
bool AccountMails::Remove(const MailMessage& message) {
    const int index = IndexOf(message.MessageId);
    if (index < 0) return false;
    m_State->messages.erase(m_State->messages.begin() + index);
    return true;
}

// Example: with a, b, c stored and c, d provided, the first loop erases b and then a, and the
// second updates the texts of c and appends d, leaving c, d. An empty delivery empties the inbox.
void AccountMails::OnMailsProvided(const MailMessages& provided) {
    auto& stored = m_State->messages;
    const auto isProvided = [&](const Ref<MailMessage>& message) {
        return std::ranges::any_of(
            provided, [&](const Ref<MailMessage>& other) { return other->MessageId == message->MessageId; });
    };
    bool removed = false;
    // Runs backwards because an erase shifts only the later entries, which have been visited
    // already. The test comes before the decrement, so an empty list ends the loop at once despite
    // the unsigned index.
    for (size_t i = stored.size(); i-- > 0;) {
        if (isProvided(stored[i])) continue;
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    bool added = false;
    for (const Ref<MailMessage>& message : provided) {
        // Looked up afresh for each message, so an ID that occurs twice in one delivery is added
        // once, and its second copy only updates the texts. This keeps IDs unique in the stored
        // list.
        const int index = IndexOf(message->MessageId);
        if (index < 0) {
            stored.push_back(message);
            CreateOrUpdateMailItemBreadcrumb(message);
            RouteAction(Action::Received, message);
            added = true;
            continue;
        }
        // Only the wording follows the source. What the player did here (read, deleted) stays as stored, so a message
        // read on this device never comes back unread; a new wording alone is not worth a write.
        MailMessage& kept = *stored[index];
        kept.Title = message->Title;
        kept.Content = message->Content;
    }
    if (added) Dirty("adding new messages");
    if (removed) Dirty("deleting messages");
}

void AccountMails::CheckExpiry() {
    // Clears every mail marker first, then rebuilds one for each stored message, so markers whose
    // message is no longer stored do not survive a login.
    Breadcrumb::RemoveBreadcrumbsByTag(BreadcrumbUtility::MainMenuMailTag);
    auto& stored = m_State->messages;
    bool removed = false;
    for (size_t i = stored.size(); i-- > 0;) {
        const Ref<MailMessage> message = stored[i];
        CreateOrUpdateMailItemBreadcrumb(message);
        if (!message->IsExpired()) continue;
        // Reported before the erase, once for each message, as an expired message leaves the list
        // here and is not met again.
        RouteAction(Action::Expired, message);
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) Dirty("removing expired messages");
}

// Works the state out from the flags on each call, so it can also switch a marker off: once
// HasRead is true, the same call that first lit the marker clears it.
void AccountMails::CreateOrUpdateMailItemBreadcrumb(const Ref<MailMessage>& message) const {
    // A claimed message is never listed, so it must not light the marker either.
    const bool isNew = !message->HasRead && !message->HasClaimed && !message->Deleted && !message->IsExpired();
    // The ID comes from MessageId, so repeated calls reach the same marker, and the tag is the one
    // by which CheckExpiry clears them.
    Breadcrumb::GetOrCreate(GetBreadcrumbID(*message), false, false, {BreadcrumbUtility::MainMenuMailTag})
        ->SetIsNew(isNew);
}

// The caller and the routine share the Pending: the routine completes it with the provider's
// answer, and the caller may wait for it or drop it.
Ref<Pending<bool>> AccountMails::ReadMessage(const Ref<MailMessage>& message) {
    auto done = New<Pending<bool>>();
    StartTask(Read(message, done));
    return done;
}

Ref<Pending<bool>> AccountMails::DeleteMessage(const Ref<MailMessage>& message) {
    auto done = New<Pending<bool>>();
    StartTask(Delete(message, done));
    return done;
}

Ref<Pending<Ref<MailClaimResponse>>> AccountMails::ClaimReward(const Ref<MailMessage>& message) {
    auto done = New<Pending<Ref<MailClaimResponse>>>();
    StartTask(Claim(message, done));
    return done;
}

Routine AccountMails::Read(Ref<MailMessage> message, Ref<Pending<bool>> done) {
    const Ref<Pending<bool>> answer = message->GetProvider()->NotifyRead(message);
    co_await answer;
    // A refusal changes nothing here: the message stays unread and the caller gets false.
    if (answer->Value()) {
        message->HasRead = true;
        Dirty("setting message as read");
        CreateOrUpdateMailItemBreadcrumb(message);
        RouteAction(Action::Read, message);
    }
    // Completed last, so whoever waits on it finds the flag, the marker and the stored state
    // already updated.
    done->Complete(answer->Value());
}

Routine AccountMails::Delete(Ref<MailMessage> message, Ref<Pending<bool>> done) {
    const Ref<Pending<bool>> answer = message->GetProvider()->NotifyDelete(message);
    co_await answer;
    if (answer->Value()) {
        message->Deleted = true;
        // A merge may have removed the message while the answer was awaited; then there is nothing
        // left to save, but the flag, marker and analytics are still handled.
        if (Remove(*message)) Dirty(Concat("deleting the message: ", message->MessageId));
        CreateOrUpdateMailItemBreadcrumb(message);
        RouteAction(Action::Deleted, message);
    }
    done->Complete(answer->Value());
}

Routine AccountMails::Claim(Ref<MailMessage> message, Ref<Pending<Ref<MailClaimResponse>>> done) {
    const Ref<Pending<Ref<MailClaimResponse>>> answer = message->GetProvider()->ClaimReward(message);
    co_await answer;
    const Ref<MailClaimResponse> response = answer->Value();
    // On an error the message stays in the inbox, so the claim can be tried again.
    if (response->ErrorType == RPC::ErrorType::None) {
        Remove(*message);
        Dirty(Concat("removing message :", message->MessageId, " since its claimed now"));
        CreateOrUpdateMailItemBreadcrumb(message);
        RouteAction(Action::Claimed, message);
    }
    // Filled in on failure too, and written into the provider's own response object, so a provider
    // must return a non-null response that it does not share between claims.
    response->IsOfferWall = Is<ServerMailMessage>(message) && !message->Type.empty() &&
                            engine::EqualsIgnoreCase(message->Type, "offerwall");
    response->AnalyticsSpecialContext = New<MailAnalyticsSpecialContext>(message->MessageId, "na");
    done->Complete(response);
}

// A list that is present but empty counts as no reward.
bool AccountMails::MailHasRewardObject(const MailMessage& message) {
    return message.Rewards && !message.Rewards->empty();
}

bool AccountMails::MailHasAnyReward(const MailMessage& message) {
    return MailHasRewardObject(message) || MailHasDispenserIdReward(message);
}

// Not a silent query: each call writes a log line, and an error when both kinds are set.
// MailHasDispenserIdReward gives the same answer without logging.
bool AccountMails::MailHaveItemDispenser(const MailMessage& message) {
    const bool dispenser = MailHasDispenserIdReward(message);
    const bool list = MailHasRewardObject(message);
    if (dispenser && list) {
        Core::DebugUtil::Error("Mail [", message.Title, "][", message.MessageId,
                               "] have both item dispenser and rewards dictionary");
    }
    Core::DebugUtil::Log(
        Format("Checking Mail message [{0}]: RewardId[{1}] Rewards[{2}]", message.Title, dispenser, list));
    return dispenser;
}

// The result keeps the source's order and does not merge repeated IDs. It is empty when the
// dispenser is unknown or the message has no reward.
AccountMails::RewardPairs AccountMails::GetMailRewards(const MailMessage& message) {
    RewardPairs pairs;
    if (MailHaveItemDispenser(message)) {
        Ref<ItemDispenserData> dispenser;
        if (!ItemDispenserDB::TryGet(message.RewardId, dispenser)) {
            Core::DebugUtil::DevException("Mail reward ID not found for dispenser: " + message.RewardId);
            return pairs;
        }
        // Each call rolls again, so a caller that needs one consistent result must keep the
        // returned pairs.
        const Ref<ItemDispenserResult> roll = Director::GetOrCreate<ItemService>()->UseDispenser(dispenser);
        for (const auto& entry : roll->GetRewards()) pairs.push_back(entry);
    } else if (MailHasRewardObject(message)) {
        for (const auto& entry : *message.Rewards) pairs.push_back(entry);
    } else {
        Core::DebugUtil::DevException("Mail Message is Claimable but don't have rewardId or rewards object value");
    }
    return pairs;
}

} // namespace Harnvik::Mail
