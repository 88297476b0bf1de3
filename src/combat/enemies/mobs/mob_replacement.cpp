/*
 * Decides whether a mob about to spawn is swapped for another under the rules of running events.
 * The check goes through the events in their main phase, and each one's controller names a group
 * of rules; the first rule to pass every test supplies the new ID and ends the search. Two
 * counters, one for the run and one for the room, are shared by all rules and limit how often this
 * happens. Game state and room messages set them back to 0.
 */
#include "combat/enemies/mobs/mob_replacement.h"

#include "combat/enemies/mob_data.h"
#include "combat/enemies/mobs/mob_requirements.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_small_components.h"
#include "run/bundle_unit_handle.h"
#include "run/chapters/campaign_data.h"
#include "run/seed_director.h"

QUOR_REGISTER(MobReplacementData) {
    QUOR_FIELDS(m_GroupID, m_MobReplacementID, m_TriggerRequirementID, m_ReplacementProbability, m_MobRequirementID,
                m_MaxPerRoom, m_RunLimit);
}
QUOR_REGISTER(MobReplacementCollection) {}
QUOR_REGISTER(MobReplacementDB) {}
QUOR_REGISTER(MobReplacementDirector) {
    type.Mark(GameStateDirectorCreate{GameState::All});
}

// Each rule row refers by ID to a replacement mob, a trigger requirement and a mob requirement,
// one from each of these tables.
void MobReplacementDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<MobDB>());
    dependencies.push_back(&TypeOf<TriggerRequirementDB>());
    dependencies.push_back(&TypeOf<MobRequirementDB>());
}

void MobReplacementDirector::OnCreate() {
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart,
                                     Bind(this, &MobReplacementDirector::OnStateChangeStart));
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &MobReplacementDirector::OnRoomStateChanged));
}

// Mirrors `OnCreate`: each pair of message type and method must match one there, or a handler
// bound to this director would stay registered. A new registration needs its counterpart here.
void MobReplacementDirector::OnDestroy() {
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeStart,
                                       Bind(this, &MobReplacementDirector::OnStateChangeStart));
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &MobReplacementDirector::OnRoomStateChanged));
}

void MobReplacementDirector::Log(const engine::SceneObject* gameObject, std::string_view message) const {
    // The object's instance ID lets the lines about one spawn be picked out of the log; the
    // brackets stay empty when there is no object, as in the counter resets.
    const std::string prefix = Core::DebugUtil::ColorString(
        Color{0, 0.65f, 0, 1}, Format("[MobReplacement][{0}]", gameObject ? Concat(gameObject->InstanceId()) : ""));
    Core::DebugUtil::Log(QuorDebugOptions::LogsMobReplacement, prefix, " ", message);
}

// On true, `newSpawnId` holds the replacement's ID. On false it is empty, since it is cleared
// first and written only when a rule passes.
bool MobReplacementDirector::HasEventWithMobReplacement(const engine::SceneObject* gameObject,
                                                        const BundleUnitHandle& handle, std::string& newSpawnId) {
    newSpawnId.clear();
    // Tested before anything else, so in campaign 1 no rule is evaluated and no roll is made.
    if (ContextRequirementData_BattleChapter::CurrentCampaignNumber() == 1) {
        Log(gameObject, "Not trying to replacing mobs for campaign 1");
        return false;
    }
    const Ref<UnitData>& row = handle.Data();
    // The cast gives null both for a missing row and for a unit that is not a mob. The ID is taken
    // from the row before the cast, so that the error can still name it.
    const Ref<MobData> mob = Cast<MobData>(row);
    const std::string rowID = row ? row->ID() : std::string("null");
    if (!mob) {
        Log(gameObject, Concat(" MobData not found for ", rowID));
        Core::DebugUtil::Error(" MobData is null after conversion for ", rowID);
        return false;
    }
    Log(gameObject, Concat("[", mob->ID(), "] Starting checking for replacement"));
    if (const Ref<AccountEvents> events = Director::Get<AccountEvents>()) {
        for (const Ref<EventState>& event : events->GetEvents(EventPhase::Main)) {
            // The last bracket is left open on purpose; each message closes it with its own
            // leading "]".
            const std::string head = Concat("[", event->ID(), "][", mob->ID());
            Log(gameObject, head + "] Checking event ");
            Ref<EventComponentMobReplacementController> controller;
            // An event need not replace mobs: one without this controller, or whose controller has
            // no data, is passed over and the next is tried.
            if (!event->TryGetController(controller) || !controller->Data()) {
                Log(gameObject, head + "] No controller found");
                continue;
            }
            if (TryReplaceFromGroup(gameObject, event->ID(), controller->Data()->MobReplacementGroupID(), *mob,
                                    newSpawnId))
                return true;
        }
    }
    Log(gameObject, Concat(" No replacement found for ", mob->ID()));
    return false;
}

// Tries the group's rules in list order, and any failed test moves on to the next rule. The
// outputs and counters change only when a rule has passed every test.
bool MobReplacementDirector::TryReplaceFromGroup(const engine::SceneObject* gameObject, const std::string& eventID,
                                                 const std::string& groupID, const MobData& mob,
                                                 std::string& newSpawnId) {
    const std::string head = Concat("[", eventID, "][", mob.ID());
    const auto say = [&](std::string_view tail) { Log(gameObject, head + std::string(tail)); };
    say(Concat("] Checking for replacement in group ", groupID));
    const Ref<SeedDirector> seeds = Director::Get<SeedDirector>();
    // The requirement arguments take a reference to a mutable object, hence the cast. The caller's
    // own reference keeps the mob alive meanwhile.
    const RequirementArgs mobArgs{Ref<Object>(const_cast<MobData*>(&mob))};
    for (const Ref<MobReplacementData>& rule : MobReplacementDB::GetCollection(groupID)->List()) {
        const Ref<ITriggerRequirementData> trigger = TriggerRequirementDB::Get(rule->TriggerRequirementID());
        if (!trigger->Evaluate({})) {
            say(Concat("] Trigger requirement failed with ", rule->TriggerRequirementID()));
            continue;
        }
        say(Concat("] Trigger requirement passed with ", rule->TriggerRequirementID()));
        // The roll is made as soon as the trigger passes, even if the mob then turns out not to
        // fit. Moving it below the other tests would change how many rolls are taken from the
        // seeded source. Without a seed director the roll is 0, which passes any probability of 0
        // or more.
        const float roll = seeds ? seeds->Range(0.0f, 1.0f, SeedDirector::SeedSources::MobReplacement) : 0.0f;
        // A roll equal to the probability passes: at 0.25, rolls of 0.1 and 0.25 go on while 0.3
        // fails.
        if (roll > rule->ReplacementProbability()) {
            say(Concat("] Roll failed with ", roll, " vs ", rule->ReplacementProbability()));
            continue;
        }
        say(Concat("] Roll passed with ", roll, " vs ", rule->ReplacementProbability()));
        const Ref<IMobRequirementData> requirement = MobRequirementDB::Get(rule->MobRequirementID());
        if (!requirement->Evaluate(mobArgs)) {
            say(Concat("] Mob requirement failed with ", rule->MobRequirementID()));
            continue;
        }
        say(Concat("] Mob requirement passed with ", rule->MobRequirementID()));
        // A limit below 1 means no limit. With a limit of 2 the rule passes at counts 0 and 1 and
        // is refused at 2. The count includes replacements made by other rules and events, so a
        // rule can reach its limit without having been used.
        if (rule->RunLimit() >= 1 && m_ReplacementInRunCount >= rule->RunLimit()) {
            say(Concat("] Run limit reached with ", rule->RunLimit()));
            continue;
        }
        // Works like the run limit, but against the count that starts again after each completed
        // room. A later rule with a higher limit may still apply.
        if (rule->MaxPerRoom() >= 1 && m_ReplacementInRoomCount >= rule->MaxPerRoom()) {
            say(Concat("] Room limit reached with ", rule->MaxPerRoom()));
            continue;
        }
        say(Concat("] Replacement result with ", rule->MobReplacementID()));
        newSpawnId = rule->MobReplacementID();
        // Counted when the ID is handed out, not when the new mob appears, so a caller that asks
        // and then drops the answer still uses up a replacement.
        ++m_ReplacementInRunCount;
        ++m_ReplacementInRoomCount;
        Log(gameObject, Format("[{0}][{1}] Limits Updated Run: [{2}] Room: [{3}]", eventID, mob.ID(),
                               m_ReplacementInRunCount, m_ReplacementInRoomCount));
        return true;
    }
    return false;
}

// The start of a battle begins a new run for the limits, so both counts go back to 0; changes to
// other states leave them alone.
void MobReplacementDirector::OnStateChangeStart(const GameStateMessage::StateChange& change) {
    if (change.State != GameState::Battle) return;
    m_ReplacementInRoomCount = 0;
    m_ReplacementInRunCount = 0;
    Log(nullptr, Format(" [OnBattleStart] Limits Updated Run: [{0}] Room: [{1}]", m_ReplacementInRunCount,
                        m_ReplacementInRoomCount));
}

// Only a completed room clears the room's count, and the run's count carries on: run 3 and room 2
// become run 3 and room 0.
void MobReplacementDirector::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State != RoomStates::Complete) return;
    m_ReplacementInRoomCount = 0;
    Log(nullptr, Format(" [RoomStateChanged] Limits Updated Run: [{0}] Room: [{1}]", m_ReplacementInRunCount,
                        m_ReplacementInRoomCount));
}
