/*
 * Adds extra drops to a killed mob's loot while live events run. For each event in its main phase
 * that has a loot bonus component, it walks the bonus group which that component names. A bonus
 * must pass a random roll and then a requirement on the mob before its dispenser is rolled into
 * the loot.
 */
#include "run/loot/mob_loot_bonus_modifier.h"

#include "combat/enemies/mob_data.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/item_service.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_small_components.h"
#include "run/loot/mob_loot_bonus_requirements.h"

QUOR_REGISTER(MobLootBonusData) {
    QUOR_FIELDS(m_GroupID, m_MobLootBonusRequirementID, m_ItemDispenserID, m_Probability);
}
QUOR_REGISTER(MobLootBonusCollection) {}
QUOR_REGISTER(MobLootBonusDB) {}

namespace {

// The bracket before the event ID is closed by the caller's text, so `what` has to begin with "]".
void Say(const std::string& eventID, std::string_view what) {
    Core::DebugUtil::Log(QuorDebugOptions::LogsMobLootModifier, Concat("[MobLootBonusModifier] [", eventID, what));
}

} // namespace

Ref<ItemDispenserData> MobLootBonusData::ItemDispenser() const {
    return ItemDispenserDB::Get(m_ItemDispenserID);
}

// Bonus rows refer to dispensers and requirements by ID.
void MobLootBonusDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<MobLootBonusRequirementDB>());
}

void MobLootBonusModifier::OnUnitKilled(Inventory& loot, const MobData& unitKilled) {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!events) return;
    for (const Ref<EventState>& event : events->GetEvents(EventPhase::Main)) {
        Ref<EventComponentLootBonusController> controller;
        if (!event->TryGetController(controller) || !controller->Data()) continue;
        AddGroupBonuses(event->ID(), controller->Data()->MobLootBonusGroupID(), loot, unitKilled);
    }
}

void MobLootBonusModifier::AddGroupBonuses(const std::string& eventID, const std::string& groupID, Inventory& loot,
                                           const MobData& unitKilled) {
    Say(eventID, "] Active");
    // The arguments take a non-const object, hence the cast; the mob is const to this method's
    // callers, so requirements may only read it.
    const RequirementArgs mobArgs{Ref<Object>(const_cast<MobData*>(&unitKilled))};
    for (const Ref<MobLootBonusData>& bonus : MobLootBonusDB::GetCollection(groupID)->List()) {
        // Every bonus makes its own draw, so one kill can earn several. The draw precedes the
        // requirement, so a row uses up a random number even for a mob that does not qualify.
        if (engine::Random::Value() > bonus->Probability()) {
            Say(eventID, "] Failed roll");
            continue;
        }
        const Ref<IMobLootBonusRequirementData> requirement =
            MobLootBonusRequirementDB::Get(bonus->MobLootBonusRequirementID());
        if (!requirement || !requirement->Evaluate(mobArgs)) {
            Say(eventID, "] Failed requirements");
            continue;
        }
        const Ref<ItemDispenserData> dispenser = bonus->ItemDispenser();
        if (!dispenser) continue;
        Inventory rolled;
        Director::GetOrCreate<ItemService>()->UseDispenser(dispenser, rolled);
        // Adds to what the mob already dropped: 3 of an item plus 2 rolled here makes 5.
        for (const auto& [item, quantity] : rolled) loot.Increase(item, quantity);
    }
}
