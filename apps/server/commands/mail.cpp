#include "apps/server/command.h"
#include "apps/server/controls.h"
#include "apps/server/dispensers.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"

#include <algorithm>
#include <string>

namespace server {

// The mail that the operator sends to every account, from the control "mail", and each account's own marks on it
// (read, claimed, deleted, and when it first saw it), kept with the account. A claim pays the message's dispenser
// ("RewardId"), or else its plain "Rewards", once; a claimed, deleted, expired or unknown message is refused.
namespace {

constexpr const char* Feature = "mail";
/// How long a message that names no end stays, from the account's first sight of it.
constexpr int64_t DefaultLifetime = 30 * 86400;
/// The end of the update notes.
constexpr int64_t NoExpiration = 4102444800;

/// A text, or an object of texts by language code, of which the asked one, or else English, or else the first.
std::string InLanguage(const Json* text, std::string_view lang) {
    if (!text) return {};
    if (text->IsString()) return text->AsString();
    if (const Json* asked = text->Find(lang)) return asked->AsString();
    if (const Json* english = text->Find("en")) return english->AsString();
    return text->Size() > 0 ? text->Members().front().second.AsString() : std::string();
}

std::string TextOf(const Json& message, std::string_view key) {
    const Json* value = message.Find(key);
    return value ? value->AsString() : std::string();
}

class Mailbox {
public:
    explicit Mailbox(const Call& call)
        : m_Call(call), m_Sent(call.GetWorld().Operator.Mail), m_Marks(call.GetAccount().State(Feature)) {}

    /// The messages that the account may see now, each noted as seen from now if it was not.
    Json Inbox(std::string_view lang, int64_t offset, int64_t limit) {
        Json messages = Json::Object();
        int64_t skipped = 0;
        for (const Json& message : m_Sent.Items()) {
            if (!IsActive(message) || IsExpired(message) || Flag(message, "deleted")) continue;
            if (skipped++ < offset) continue;
            if (static_cast<int64_t>(messages.Size()) >= limit) break;
            messages.Set(TextOf(message, "messageId"), Record(message, lang));
        }
        return messages;
    }

    void Mark(const std::string& id, std::string_view flag) { Marks(Find(id)).Set(flag, true); }

    Inventory Claim(const std::string& id) {
        const Json& message = Find(id);
        if (Flag(message, "claimed")) throw Refusal(Concat("The mail '", id, "' is claimed already"));
        if (Flag(message, "deleted")) throw Refusal(Concat("The mail '", id, "' is deleted"));
        if (!IsActive(message) || IsExpired(message)) throw Refusal(Concat("The mail '", id, "' is not valid now"));
        Inventory paid = Pay(message);
        Marks(message).Set("claimed", true);
        return paid;
    }

    /// A message in the inbox's form.
    Json Record(const Json& message, std::string_view lang) {
        const bool seen = Marks(message).Find("since");
        if (!seen) Marks(message).Set("since", ActiveDate(message));
        Json record = Json::Object({
            {"Message", Json::Object({
                            {"messageId", TextOf(message, "messageId")},
                            {"segmentedMessageId", TextOf(message, "segmentedMessageId")},
                            {"activeDate", std::to_string(ActiveDate(message))},
                            {"expirationDate", std::to_string(ExpirationDate(message))},
                            {"title", InLanguage(message.Find("title"), lang)},
                            {"type", TextOf(message, "type")},
                        })},
            {"HasRead", Flag(message, "read")},
            {"HasClaimed", Flag(message, "claimed")},
            {"Deleted", Flag(message, "deleted")},
            {"Content", InLanguage(message.Find("content"), lang)},
            {"RewardId", TextOf(message, "rewardId")},
        });
        if (const Json* rewards = message.Find("rewards")) record.Set("Rewards", *rewards);
        return record;
    }

private:
    const Json& Find(const std::string& id) const {
        for (const Json& message : m_Sent.Items()) {
            if (TextOf(message, "messageId") == id) return message;
        }
        throw Refusal(Concat("There is no mail '", id, "'"));
    }

    Json& Marks(const Json& message) {
        const std::string id = TextOf(message, "messageId");
        if (Json* marks = m_Marks.Find(id)) return *marks;
        return m_Marks.Set(id, Json::Object());
    }

    bool Flag(const Json& message, std::string_view flag) const {
        const Json* marks = m_Marks.Find(TextOf(message, "messageId"));
        const Json* value = marks ? marks->Find(flag) : nullptr;
        return value && value->AsBool();
    }

    /// The control's date, or else the moment the account first saw the message, or else now.
    int64_t ActiveDate(const Json& message) const {
        if (const Json* date = message.Find("activeDate")) return date->AsInt64();
        const Json* marks = m_Marks.Find(TextOf(message, "messageId"));
        const Json* since = marks ? marks->Find("since") : nullptr;
        return since ? since->AsInt64() : m_Call.Now();
    }

    int64_t ExpirationDate(const Json& message) const {
        const Json* date = message.Find("expirationDate");
        return date ? date->AsInt64() : ActiveDate(message) + DefaultLifetime;
    }

    bool IsActive(const Json& message) const { return ActiveDate(message) <= m_Call.Now(); }
    bool IsExpired(const Json& message) const { return m_Call.Now() >= ExpirationDate(message); }

    /// The dispenser wins over a plain list, as the client shows it.
    Inventory Pay(const Json& message) const {
        Account& account = m_Call.GetAccount();
        const std::string dispenser = TextOf(message, "rewardId");
        if (!dispenser.empty()) {
            const Json* row = m_Call.GetTables().Find("ItemDispenserData", dispenser);
            if (!row) throw Refusal(Concat("The mail's dispenser '", dispenser, "' does not exist"));
            return GrantDispenser(account, m_Call.Now(), *row);
        }
        const Json* rewards = message.Find("rewards");
        if (!rewards || rewards->Size() == 0)
            throw Refusal(Concat("The mail '", TextOf(message, "messageId"), "' has nothing to claim"));
        return Grant(account, ReadInventory(*rewards));
    }

    const Call& m_Call;
    const Json& m_Sent;
    Json& m_Marks;
};

int64_t OffsetOf(const std::string& offset) {
    if (offset.empty()) return 0;
    int64_t value = 0;
    if (!engine::TryParse(offset, value) || value < 0) throw Refusal(Concat("The offset '", offset, "' is no index"));
    return value;
}

} // namespace

QUOR_SERVER_COMMAND(Online, "mail.getInbox") {
    Mailbox mailbox(call);
    const int64_t limit = call.Integer("limit");
    return Json::Object(
        {{"messages", mailbox.Inbox(call.Text("lang"), OffsetOf(call.Text("offset")), std::max<int64_t>(limit, 0))}});
}

QUOR_SERVER_COMMAND(Online, "mail.ReadMessage") {
    Mailbox(call).Mark(call.Text("MessageId"), "read");
    return Json::Object();
}

QUOR_SERVER_COMMAND(Online, "mail.DeleteMessage") {
    Mailbox(call).Mark(call.Text("MessageId"), "deleted");
    return Json::Object();
}

QUOR_SERVER_COMMAND(Online, "mail.ClaimReward") {
    const Inventory paid = Mailbox(call).Claim(call.Text("MessageId"));
    return Json::Object({{"rewards", Json::Object({{"items", WriteInventory(paid)}})}});
}

/// The update notes in the mail form, with empty texts when the operator has given none.
QUOR_SERVER_COMMAND(Online, "mail.getNote") {
    const Json& notes = call.GetWorld().Operator.BuildNotes;
    const std::string& lang = call.Text("lang");
    const bool given = notes.IsObject();
    return Json::Object({
        {"Message", Json::Object({
                        {"messageId", "BuildNotes"},
                        {"segmentedMessageId", ""},
                        {"activeDate", std::to_string(call.Now())},
                        {"expirationDate", std::to_string(NoExpiration)},
                        {"title", given ? InLanguage(notes.Find("title"), lang) : std::string()},
                        {"type", "notes"},
                    })},
        {"HasRead", false},
        {"HasClaimed", false},
        {"Deleted", false},
        {"Content", given ? InLanguage(notes.Find("content"), lang) : std::string()},
        {"RewardId", ""},
    });
}

} // namespace server
