#pragma once

#include <string>
#include <utility>
#include <vector>

#include "account/account_substate.h"
#include "engine/scene/routine.h"
#include "liveops/mail/mail_message.h"

namespace Harnvik::Mail {

/// The stored inbox, in the order in which messages first arrived.
class MailAccountState : public DiskDirectorData {
    QUOR_TYPE(MailAccountState);

public:
    std::vector<Ref<MailMessage>> messages;
};

/// The account's inbox. It merges what every registered provider delivers into one stored list, marks unread
/// messages with breadcrumbs under "Menu_Main_Mail", and reads, deletes and claims through the provider that owns
/// each message. Main thread only; it changes no inventory.
class AccountMails : public QuorAccountSubstate<MailAccountState> {
    QUOR_TYPE(AccountMails);

public:
    using RewardPairs = std::vector<std::pair<std::string, int32_t>>;

    const std::vector<Ref<MailMessage>>& Mails() const { return m_State->messages; }
    /// A provider already registered is ignored.
    void RegisterProvider(const Ref<IMailProvider>& provider);

    /// Each is done once the provider has answered; a read or delete gives whether it was applied.
    Ref<Pending<bool>> ReadMessage(const Ref<MailMessage>& message);
    Ref<Pending<bool>> DeleteMessage(const Ref<MailMessage>& message);
    Ref<Pending<Ref<MailClaimResponse>>> ClaimReward(const Ref<MailMessage>& message);

    /// New while the message is unread, not deleted and not expired.
    void CreateOrUpdateMailItemBreadcrumb(const Ref<MailMessage>& message) const;
    static std::string GetBreadcrumbID(const MailMessage& message) { return "Mail_" + message.MessageId; }

    static bool MailHasRewardObject(const MailMessage& message);
    static bool MailHasDispenserIdReward(const MailMessage& message) { return !message.RewardId.empty(); }
    static bool MailHasAnyReward(const MailMessage& message);
    /// A message with both kinds of reward is an error, and counts as a dispenser's.
    static bool MailHaveItemDispenser(const MailMessage& message);
    /// One local roll of the dispenser, applied nowhere, or else the plain list.
    static RewardPairs GetMailRewards(const MailMessage& message);

    /// The merge of one provider's whole set of messages: what it lacks leaves the inbox, and what is new is added at
    /// the end. A stored message takes the provided flags and texts, so that a mail read, claimed or deleted
    /// elsewhere is shown so.
    void OnMailsProvided(const MailMessages& provided);

    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }
    engine::TypeTags JSONTypeNameHandling() const override { return engine::TypeTags::All; }

private:
    void OnInitializeFromDisk(bool firstInit) override {}
    void OnInitializeFromServer(const LoginResponse& login) override { CheckExpiry(); }
    void CheckExpiry();
    bool Remove(const MailMessage& message);
    int IndexOf(const std::string& id) const;

    Routine Read(Ref<MailMessage> message, Ref<Pending<bool>> done);
    Routine Delete(Ref<MailMessage> message, Ref<Pending<bool>> done);
    Routine Claim(Ref<MailMessage> message, Ref<Pending<Ref<MailClaimResponse>>> done);

    std::vector<Ref<IMailProvider>> m_Providers;
};

} // namespace Harnvik::Mail
