/*
 * Builds the button, inventory and mail events by copying values out of the message or transaction
 * that caused them. For an inventory delta, a factory makes the event and a setup step looks up
 * the item's row, either refusing it or adding the attributes, so its answer tells whether the
 * event was filled. The mail events share a base constructor, which writes the common attributes
 * before the derived constructor adds its own.
 */
#include "analytics/model/analytics_event_records.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "analytics/events/analytics_button.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/enum.h"
#include "items/inventory_transaction.h"
#include "items/keys/key_catalog.h"
#include "liveops/events/event_timing.h"
#include "liveops/mail/mail_message.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_upgrade_data.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_upgrade_data.h"
#include "meta/talents/talent_data.h"

namespace Analytics::Events {
namespace {

using AnalyticsUtil::NA;

/// The level that "resource_changed" gives an item, and the name it reports it under; false for an item without one.
bool TryGetResourceLevel(const KeyData& row, std::string& name, int32_t& level) {
    // An upgrade is reported as the item it upgrades, at the level that the upgrade carries. Only
    // this branch writes `name`, so the caller has to fill in a default beforehand.
    if (const auto* upgradeItem = dynamic_cast<const IUpgradeItemData*>(&row)) {
        name = upgradeItem->UpgradableItemData()->ID();
        level = upgradeItem->Level();
    } else if (dynamic_cast<const GearData*>(&row) || dynamic_cast<const BaseOutfitData*>(&row)) {
        level = 1;
    } else if (dynamic_cast<const TalentData*>(&row)) {
        // The owned quantity of a talent's key is its level: a quantity of 4 is reported as level
        // 4.
        level = QuorAccount::Inventory()->GetKeyQuantity(row.ID());
    } else if (row.ID() == KeyData::AccountLevelID) {
        // This key counts from zero, so a quantity of 9 is reported as level 10.
        level = QuorAccount::Inventory()->GetKeyQuantity(row.ID()) + 1;
    } else {
        return false;
    }
    return true;
}

std::string GetRarityID(const KeyData& row) {
    const auto* gear = dynamic_cast<const IGearWithRarity*>(&row);
    // An item that is not gear and gear without a rarity row both end up as NA.
    const Ref<GearRarityData> rarity = gear ? gear->Rarity() : nullptr;
    return rarity ? rarity->ID() : std::string(NA);
}

/// The dispenser that a transaction reports: for a dungeon's sub-context, the context and the dungeon's part of it.
std::string GetDispenserID(const IResourceAnalyticsContext& context, const IResourceAnalyticsSpecialContext* special) {
    const std::string subContext = special ? special->SubContext() : std::string();
    if (!engine::Contains(subContext, "Dungeon")) return context.DispenserID();
    // Without a slash, `find` gives `npos` and the whole sub-context is kept. A context "Run" with
    // the sub-context "Dungeon_A/3" gives "Run_Dungeon_A".
    return Concat(context.Context(), "_", subContext.substr(0, subContext.find('/')));
}

} // namespace

ButtonPressedEvent::ButtonPressedEvent(const AnalyticsButtonPressMessage& message) : AnalyticEvent("button_clicked") {
    AddString("button_id", message.ButtonID);
}

bool ResourceChangedEvent::TryCreate(const ResourceChangedEventArg& arg, std::unique_ptr<ResourceChangedEvent>& event) {
    event = std::make_unique<ResourceChangedEvent>("resource_changed");
    // On false, `event` still holds an object, but one without attributes from the setup.
    return event->TrySetup(arg);
}

bool ResourceChangedEvent::TrySetup(const ResourceChangedEventArg& arg) {
    const auto& [itemID, amount] = arg.TransactionDelta;
    Ref<KeyData> row;
    // The refusal comes before the first attribute is added. The catalog test must stay on the
    // left, since `row` is only set once the item is found.
    if (!KeyCatalog::TryGetFromCatalog(itemID, row) || !row->ReportAnalytics()) return false;
    const IResourceAnalyticsSpecialContext* special = arg.SpecialContext.Get();
    AddString("liveops_id", AnalyticsUtil::GetEventsInPhase(EventPhase::Main));
    AddString("resource_change_id", arg.TransactionID);
    AddString("resource_type", row->GetType().Name());
    std::string name = itemID;
    int32_t level = 0;
    // This has to run before "resource_name" is added, because it may replace the item's own ID
    // with that of the upgraded item.
    const bool hasLevel = TryGetResourceLevel(*row, name, level);
    AddString("resource_name", name);
    AddString("resource_rarity", GetRarityID(*row));
    // An item without a level leaves the attribute out, so that it can't be mistaken for one at
    // level 0.
    if (hasLevel) AddInt("resource_level", level);
    AddInt("resource_delta", amount);
    AddString("flow_type", amount > 0 ? "in" : "out");
    const Ref<IResourceAnalyticsContext> context = arg.Transaction->GetAnalyticsContext();
    AddString("game_context", context->Context());
    AddString("category", context->Category());
    AddString("dispenser_id", GetDispenserID(*context, special));
    AddString("context_uuid", AnalyticsUtil::OrNA(special ? special->UUID() : std::string()));
    AddString("game_subcontext", AnalyticsUtil::OrNA(special ? special->SubContext() : std::string()));
    AddString("dollar_transaction_id", AnalyticsUtil::OrNA(arg.Transaction->IapTransactionID));
    AnalyticsManager::AddInventoryProperties(GetProperties());
    return true;
}

MessageEvent::MessageEvent(const AnalyticsMessage::MailActionMessage& mailMessage, std::string name)
    : AnalyticEvent(std::move(name)) {
    // The message must hold a mail, as it is dereferenced here without a test.
    const Harnvik::Mail::MailMessage& mail = *mailMessage.Mail;
    AddDate("Mess_Expire_Timestamp", mail.ExpirationTimeStamp, true);
    AddString("Mess_Category", "Inbox");
    AddString("Mess_ID", mail.MessageId);
    AddString("Mess_Segmented_ID", "");
    AddString("Mess_Reward_ID", AnalyticsUtil::OrNA(mail.RewardId));
}

MessageActionedEvent::MessageActionedEvent(const AnalyticsMessage::MailActionMessage& mailMessage)
    : MessageEvent(mailMessage, "message_actioned") {
    AddString("message_action_done", ConvertMailActionAsAnalyticsString(mailMessage.MailAction));
}

std::string MessageActionedEvent::ConvertMailActionAsAnalyticsString(
    AnalyticsMessage::MailActionMessage::Action action) {
    using Action = AnalyticsMessage::MailActionMessage::Action;
    // The words are what the event reports, and "disabled" for `Expired` differs from the
    // enumerator's name, so they can't be derived from it.
    switch (action) {
        case Action::Received: return "received";
        case Action::Read: return "read";
        case Action::Claimed: return "claimed";
        case Action::Expired: return "disabled";
        case Action::Deleted: return "deleted";
    }
    throw engine::NotSupportedException(
        Concat("No Mail Action type found to this action [", static_cast<int>(action), "]"));
}

MessageReceivedEvent::MessageReceivedEvent(const AnalyticsMessage::MailActionMessage& mailMessage)
    : MessageEvent(mailMessage, "message_received") {
    AddDate("Mess_Active_Timestamp", mailMessage.Mail->ActiveTimeStamp, true);
}

} // namespace Analytics::Events
