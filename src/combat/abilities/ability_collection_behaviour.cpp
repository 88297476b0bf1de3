/*
 * Gives one unit its ability upgrades and passes the unit's updates, hits, shots and revives on to
 * them. The unit hooks store the unit, then the default, saved and loadout abilities are added;
 * later gains arrive as battle messages. Either way an ability passes through AddAbility to
 * AddUpgrade, which makes the copy, appends it and raises the change count that ForEach relies on.
 * AddAbility can only find assets that the loader holds, so the names collected at the end must
 * cover whatever a unit may gain during the battle.
 */
#include "combat/abilities/ability_collection_behaviour.h"

#include "account/prefs/account_prefs.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "game/game_util.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"

namespace {

/// The abilities of the run's loadout (gear by level, perks, consumables); none without a run.
std::vector<Ref<BaseAbilityData>> LoadoutAbilities() {
    // Both the unit's restore and the loader's name list read the loadout through here, so the
    // upgrades asked for are the ones that were requested for loading.
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    if (!battle || !battle->ContextIsValid() || !battle->Context()->GetLoadout()) return {};
    return battle->Context()->GetLoadout()->CreateGarbageInstancesAndGetAbilities();
}

} // namespace

QUOR_REGISTER(AbilityCollectionBehaviour) {
    QUOR_FIELDS(m_DefaultAbilities);
}

QUOR_REGISTER(Services::AbilityLoader) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

// OnDisable names the same message type, object and method, so the two calls must be changed
// together. While the component is disabled, abilities gained through the message are not added.
void AbilityCollectionBehaviour::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::AbilityAquired,
                                  Bind(this, &AbilityCollectionBehaviour::OnAbilityAdded));
}

void AbilityCollectionBehaviour::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::AbilityAquired,
                                    Bind(this, &AbilityCollectionBehaviour::OnAbilityAdded));
}

// AddAbility and AddUpgrade do nothing while there is no unit, so an ability that arrives before
// this hook is dropped, not queued.
void AbilityCollectionBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
}

// Appends to the list without clearing it, so a second call would add a second set of copies. The
// resumed flag goes to every copy made here, while an ability gained later passes false.
void AbilityCollectionBehaviour::OnPostInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    // Without an account (a test arena, the sandbox of the authoring tool) nothing was resumed.
    const bool resumedRun = Director::Exists<AccountPrefs>() && AccountPrefs::Resumed();
    // A default ID that the ability table lacks is skipped without a message.
    for (const std::string& id : m_DefaultAbilities) {
        Ref<AbilityData> ability;
        if (AbilityDB::TryGet(id, ability)) AddAbilityAndStats(ability, resumedRun);
    }
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    if (battle && battle->Result()) {
        for (const auto& [id, count] : battle->Result()->Abilities) {
            Ref<AbilityData> ability;
            if (!AbilityDB::TryGet(id, ability)) continue;
            // A count of 3 applies the stat row three times and makes three copies of each
            // upgrade; a count of 0 adds nothing.
            for (int i = 0; i < count; ++i) AddAbilityAndStats(ability, resumedRun);
        }
    }
    // Their stats came with the loadout's.
    for (const Ref<BaseAbilityData>& ability : LoadoutAbilities()) AddAbility(ability, resumedRun);
    Core::DebugUtil::Log(Format("{0} AbilityCollectionBehaviour.Start() Count: {1}{2}", GetSceneObject()->Name(),
                                m_AbilityInstances.size(), CopyNames()));
}

void AbilityCollectionBehaviour::AddAbilityAndStats(const Ref<BaseAbilityData>& ability, bool resumedRun) {
    if (!ability) return;
    // Only AbilityData has a stat row to apply here. Any other kind of ability falls through to
    // its upgrades alone.
    if (const Ref<AbilityData> run = Cast<AbilityData>(ability); run && m_Unit) {
        // The modifiers go on before the upgrades are created, so an upgrade that reads the unit's
        // stats in Initialize already sees those of its own ability.
        if (const Ref<AppliedStats> stats = m_Unit->Stats())
            run->Stats()->ApplyTo(*stats, AppliedStatMod::ModSource::Ability);
    }
    AddAbility(ability, resumedRun);
}

void AbilityCollectionBehaviour::AddAbility(const Ref<BaseAbilityData>& ability, bool resumedRun) {
    if (!ability || !m_Unit) return;
    const Ref<Services::AbilityLoader> loader = Director::Get<Services::AbilityLoader>();
    for (const std::string& name : ability->GetAbilities()) {
        Ref<SOAbilityUpgrade> asset;
        // Without a loader every name ends up here, so each upgrade is reported and none is added.
        if (!loader || !loader->TryGet(name, asset)) {
            Core::DebugUtil::DevException(Concat(GetSceneObject()->Name(),
                                                 " AbilityCollectionBehaviour.OnAbilityAdded() Could not find upgrade ",
                                                 name));
            continue;
        }
        AddUpgrade(asset, name, resumedRun);
    }
}

void AbilityCollectionBehaviour::AddUpgrade(const Ref<SOAbilityUpgrade>& asset, const std::string& name,
                                            bool resumedRun) {
    if (!asset || !m_Unit) return;
    // The loaded asset is shared by every unit that uses it. Working on a copy keeps one unit's
    // state out of another's, and lets the same upgrade run twice on one unit.
    const Ref<SOAbilityUpgrade> copy = engine::Instantiate(asset);
    // Initialize runs before the copy joins the list, so the copy gets no hits, shots or updates
    // until it is set up.
    copy->Initialize(*m_Unit, name, resumedRun);
    m_AbilityInstances.push_back(copy);
    // Must follow every change of the list: with an unchanged count, ForEach would go on using the
    // kept lists, and the new copy would never be called.
    ++m_InstancesStamp;
}

void AbilityCollectionBehaviour::OnAbilityAdded(const Ref<AbilityData>& ability) {
    AddAbilityAndStats(ability, false);
    Core::DebugUtil::Log(Format("{0} AbilityCollectionBehaviour.OnAbilityAdded() new: {1}\ncurrent: {2}{3}",
                                GetSceneObject()->Name(), ability->ID(), m_AbilityInstances.size(), CopyNames()));
}

std::string AbilityCollectionBehaviour::CopyNames() const {
    std::string names;
    for (const Ref<SOAbilityUpgrade>& copy : m_AbilityInstances) names += Concat("\n", copy->Name());
    return names;
}

// A copy added by another copy's Update is not part of the running pass and gets its first Update
// in the next one.
void AbilityCollectionBehaviour::Update() {
    ForEach<SOAbilityUpgrade>([](SOAbilityUpgrade& copy) { copy.Update(); });
}

void AbilityCollectionBehaviour::OnDestroy() {
    // The count rises and the list is emptied before the first Terminate, so anything that calls
    // back into this component meanwhile finds no copies, rather than some already destroyed.
    ++m_InstancesStamp;
    for (const Ref<SOAbilityUpgrade>& copy : std::exchange(m_AbilityInstances, {})) {
        copy->Terminate();
        engine::Destroy(copy);
    }
}

// All modifiers receive the same hit by reference, so each one works on what those before it have
// changed.
void AbilityCollectionBehaviour::OnModifyHit(HitInstance& hit) {
    ForEach<IHitModifier>([&hit](IHitModifier& copy) { copy.OnModifyHit(hit); });
}

void AbilityCollectionBehaviour::OnHit(HitInstance& hit) {
    ForEach<IHitReciever>([&hit](IHitReciever& copy) { copy.OnHit(hit); });
}

void AbilityCollectionBehaviour::OnRevive() {
    ForEach<IOnRevive>([](IOnRevive& copy) { copy.OnRevive(); });
}

void AbilityCollectionBehaviour::OnProjectileSpawned(Projectile2& projectile,
                                                     const Ref<SOProjectileSpawnSource>& spawnSource) {
    ForEach<IProjectileSpawned>([&](IProjectileSpawned& copy) { copy.OnProjectileSpawned(projectile, spawnSource); });
}

void AbilityCollectionBehaviour::AddTriggers(Projectile2& projectile, std::vector<Entry>& list) {
    ForEach<IProjectileTriggerSource>([&](IProjectileTriggerSource& copy) { copy.AddTriggers(projectile, list); });
}

std::vector<ProjectileTrigger::TriggerForList> AbilityCollectionBehaviour::GetTriggers() const {
    std::vector<ProjectileTrigger::TriggerForList> triggers;
    ForEach<IProjectileTriggerSource>([&triggers](IProjectileTriggerSource& copy) {
        // The loop keeps the returned temporary vector alive until it ends, so its elements can be
        // moved out instead of copied.
        for (ProjectileTrigger::TriggerForList& trigger : copy.GetTriggers()) triggers.push_back(std::move(trigger));
    });
    return triggers;
}

std::vector<Ref<SOAbilityUpgrade>> AbilityCollectionBehaviour::MainPlayerInstances() {
    Ref<AbilityCollectionBehaviour> collection;
    if (!GameUtil::TryGetMainPlayerComponent(collection)) return {};
    // Returns a copy of the list, so a caller can loop over it while abilities are being added.
    return collection->m_AbilityInstances;
}

// Takes the whole run ability table, not just what the run owns, because any of its abilities may
// be gained in mid-battle. A name used by two abilities is listed twice.
std::vector<std::string> Services::AbilityLoader::GetAssetNames() {
    std::vector<std::string> names;
    for (const Ref<AbilityData>& ability : AbilityDB::GetValues()) {
        names.insert(names.end(), ability->GetAbilities().begin(), ability->GetAbilities().end());
    }
    for (const Ref<BaseAbilityData>& ability : LoadoutAbilities()) {
        names.insert(names.end(), ability->GetAbilities().begin(), ability->GetAbilities().end());
    }
    return names;
}
