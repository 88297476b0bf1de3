/*
 * Validates the affix tables, decides whether a unit and its chosen affixes meet a requirement,
 * and connects affixes to combat. Requirements are evaluated against an AffixSelectionContext,
 * which guarantees a list and a unit. In battle, AffixCollectionBehaviour holds no effects itself:
 * it passes each event on to the unit's running processes that implement the matching interface.
 * The loader turns affix rows into passive assets by name.
 */
#include "combat/abilities/affix_data.h"

#include "combat/abilities/affix_passives.h"
#include "combat/enemies/mob_data.h"
#include "combat/processes/processor.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"

QUOR_REGISTER(AffixStatData) {}
QUOR_REGISTER(AffixStatDataDB) {}
QUOR_REGISTER(AffixData) {
    // Blank is allowed because an affix may consist of stats alone; OnDataValidate refuses a row
    // that has neither.
    QUOR_FIELD(m_AffixAssetName).Mark(Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_RequirementID, m_StatsID, m_ChildAffixID);
    QUOR_FIELD(m_LocName).Mark(LocUtil::LocKeyAttribute{});
}
QUOR_REGISTER(AffixDataDB) {}
QUOR_REGISTER(AffixSetData) {
    QUOR_FIELDS(m_SetID, m_Weight, m_AffixID);
}
QUOR_REGISTER(AffixSetDataDB) {}
QUOR_REGISTER(AffixRequirementData) {}
QUOR_REGISTER(AffixRequirementDB) {}
QUOR_REGISTER(HasAffixRequirement) {
    QUOR_FIELDS(m_AffixID);
    QUOR_METHOD(ImportReqVar01);
}
QUOR_REGISTER(HasNotAffixRequirement) {}
QUOR_REGISTER(HasPropertyRequirement) {
    QUOR_FIELDS(m_Property);
    QUOR_METHOD(ImportReqVar01);
}
QUOR_REGISTER(HasNotPropertyRequirement) {}
QUOR_REGISTER(MobTypeMatchRequirement) {
    QUOR_FIELDS(m_MobTypeID);
    QUOR_METHOD(ImportReqVar01);
}
QUOR_REGISTER(MobTypeNotMatchRequirement) {}
QUOR_REGISTER(AffixCollectionBehaviour) {}
QUOR_REGISTER(Services::AffixLoader) {
    // The loader is tied to these game states. Where none exists, LoadAffixes reports it and
    // returns an empty list.
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

namespace {

// Goes by the stat's name, case-sensitively and anywhere in it: a name such as MaxHP counts, one
// such as Health does not. Renaming a stat can therefore change which affixes pass validation.
// Null stats count as not touching HP.
bool TouchesHP(const Ref<AffixStatData>& stats) {
    if (!stats) return false;
    for (const StatData::StatPair& pair : stats->Stats()) {
        if (pair.StatType && pair.StatType->Name().find("HP") != std::string::npos) return true;
    }
    return false;
}

} // namespace

// Rows.

std::string AffixData::LocName() const {
    return LocUtil::Localize(m_LocName);
}

bool AffixData::TryGetStats(Ref<AffixStatData>& stats) const {
    return AffixStatDataDB::TryGet(m_StatsID, stats);
}

Ref<AffixData> AffixData::ChildAffix() const {
    // An affix without a child stands for itself, so callers need no separate case for it. The
    // const_cast is needed because the return type refers to a mutable affix.
    return m_ChildAffixID.empty() ? Ref<AffixData>(const_cast<AffixData*>(this)) : AffixDataDB::Get(m_ChildAffixID);
}

std::string AffixData::OnDataValidate() {
    // Without stats there is nothing to compare with a child, so the asset alone decides and the
    // child checks are skipped.
    if (m_StatsID.empty()) return m_AffixAssetName.empty() ? "both asset and stats can not be null" : "";
    Ref<AffixData> child;
    // Sharing one stats ID is always accepted, even when those stats modify HP. The comparison
    // below needs a child that the table has and whose stats ID differs.
    if (m_ChildAffixID.empty() || !AffixDataDB::TryGet(m_ChildAffixID, child) || child->m_StatsID == m_StatsID)
        return {};
    Ref<AffixStatData> mine;
    Ref<AffixStatData> theirs;
    // The results of both lookups can be ignored, because TouchesHP accepts null. Different stats
    // are refused only if one side modifies HP: MaxHP against Damage fails, Damage against Speed
    // passes.
    TryGetStats(mine);
    child->TryGetStats(theirs);
    if (TouchesHP(mine))
        return Concat(ID(), " has child affix ", m_ChildAffixID,
                      " which has stats that don't match and this affix stats modifies HP");
    if (TouchesHP(theirs))
        return Concat(ID(), " has child affix ", m_ChildAffixID,
                      " which has stats that don't match and the child affix stats modifies HP");
    return {};
}

void AffixDataDB::AddValidationDependencies(TypeList& dependencies) {
    // Affix validation reads the stats rows to look for HP, so their table is a dependency.
    dependencies.push_back(&TypeOf<AffixStatDataDB>());
}

// Gives null for an unknown ID; validation uses that as its existence test.
Ref<AffixData> AffixSetData::Affix() const {
    Ref<AffixData> affix;
    AffixDataDB::TryGet(m_AffixID, affix);
    return affix;
}

std::string AffixSetData::OnDataValidate() {
    if (m_SetID.empty()) return "set id can not be null";
    if (m_AffixID.empty()) return "affix id can not be null";
    if (!Affix()) return m_AffixID + " is not found!";
    // A weight of 0 is accepted; only negative weights are refused.
    if (m_Weight < 0) return "weight can not be less than zero";
    return {};
}

void AffixSetDataDB::AddValidationDependencies(TypeList& dependencies) {
    // Each set row is checked against the affix that it names, which is looked up in this table.
    dependencies.push_back(&TypeOf<AffixDataDB>());
}

// Requirements.

AffixSelectionContext::AffixSelectionContext(const std::vector<Ref<AffixData>>* affixes, const Ref<CombatUnit>& unit)
    : m_Affixes(affixes), m_Unit(unit) {
    // The requirements below walk the list and call the unit without checking either, so null must
    // be stopped here. An empty list is accepted.
    if (!affixes) throw engine::ArgumentNullException("affixes");
    if (!unit) throw engine::ArgumentNullException("unit");
}

// Adapts the general requirement call to the affix one. Only the first argument is looked at; if
// it is absent or not an AffixSelectionContext, the requirement counts as not met.
bool AffixRequirementData::Evaluate(const RequirementArgs& args) const {
    const Ref<AffixSelectionContext> context = args.empty() ? nullptr : Cast<AffixSelectionContext>(args.front());
    return context && Evaluate(*context);
}

void AffixRequirementDB::AddValidationDependencies(TypeList& dependencies) {
    // HasAffixRequirement checks its ID against the affix table and MobTypeMatchRequirement checks
    // its own against the mob types, so both are dependencies.
    dependencies.push_back(&TypeOf<AffixDataDB>());
    dependencies.push_back(&TypeOf<MobTypeDB>());
}

bool HasAffixRequirement::IsChosen(const AffixSelectionContext& context) const {
    for (const Ref<AffixData>& affix : context.Affixes()) {
        // Null entries in the chosen list are passed over, and affixes are matched by ID rather
        // than by object.
        if (affix && affix->ID() == m_AffixID) return true;
    }
    return false;
}

bool HasAffixRequirement::Evaluate(const AffixSelectionContext& context) const {
    return IsChosen(context);
}

std::string HasAffixRequirement::OnDataValidate() {
    // The base class's error takes precedence; the checks on this class's own ID run only when it
    // reports none.
    if (std::string error = AffixRequirementData::OnDataValidate(); !error.empty()) return error;
    if (m_AffixID.empty()) return "Affix Id can not be empty";
    if (!AffixDataDB::Contains(m_AffixID)) return "Affix Id is invalid or not found: " + m_AffixID;
    return {};
}

bool HasPropertyRequirement::HasAny(const AffixSelectionContext& context) const {
    return context.Unit()->HasProperties(m_Property);
}

bool HasPropertyRequirement::Evaluate(const AffixSelectionContext& context) const {
    return HasAny(context);
}

bool MobTypeMatchRequirement::Matches(const AffixSelectionContext& context) const {
    // The cast gives null when the unit's data is not mob data. Such a unit matches no mob type,
    // whatever the ID.
    const Ref<MobData> mob = Cast<MobData>(context.Unit()->Data());
    return mob && mob->MobType() == m_MobTypeID;
}

bool MobTypeMatchRequirement::Evaluate(const AffixSelectionContext& context) const {
    return Matches(context);
}

std::string MobTypeMatchRequirement::OnDataValidate() {
    if (std::string error = AffixRequirementData::OnDataValidate(); !error.empty()) return error;
    if (!MobTypeDB::Contains(m_MobTypeID)) return m_MobTypeID + " mob type is not valid!";
    return {};
}

// The collection.

namespace {

// Collects the processes into a local list before visiting them, so a visit that starts or ends a
// process does not disturb the loop. The references keep each one alive until the end. A process
// ended by an earlier visit is still visited in this pass, and one started during it is not.
// Without a unit or processor nothing happens.
template <class T, class F>
void ForEachRunning(const CombatUnit* unit, F&& visit) {
    if (!unit || !unit->Processor()) return;
    std::vector<Ref<T>> running;
    unit->Processor()->GetActiveProcesses(running);
    for (const Ref<T>& process : running) visit(*process);
}

} // namespace

void AffixCollectionBehaviour::OnInitializeUnit(CombatUnit& unit) {
    // The other methods find the running processes through this unit, so it must be set before
    // they can pass events on.
    m_Unit = &unit;
}

void AffixCollectionBehaviour::OnModifyHit(HitInstance& hit) {
    // All processes receive the same hit by reference, so a later one sees what earlier ones
    // changed. The order is the one in which the processor lists them.
    ForEachRunning<IHitModifier>(m_Unit.Get(), [&hit](IHitModifier& process) { process.OnModifyHit(hit); });
}

void AffixCollectionBehaviour::OnProjectileSpawned(Projectile2& projectile,
                                                   const Ref<SOProjectileSpawnSource>& spawnSource) {
    ForEachRunning<IProjectileSpawned>(
        m_Unit.Get(), [&](IProjectileSpawned& process) { process.OnProjectileSpawned(projectile, spawnSource); });
}

void AffixCollectionBehaviour::OnRevive() {
    ForEachRunning<IOnRevive>(m_Unit.Get(), [](IOnRevive& process) { process.OnRevive(); });
}

void AffixCollectionBehaviour::AddTriggers(Projectile2& projectile, std::vector<Entry>& list) {
    // The processes share the caller's list and write to it directly, whereas GetTriggers joins
    // separate lists into a new one.
    ForEachRunning<IProjectileTriggerSource>(
        m_Unit.Get(), [&](IProjectileTriggerSource& process) { process.AddTriggers(projectile, list); });
}

std::vector<ProjectileTrigger::TriggerForList> AffixCollectionBehaviour::GetTriggers() const {
    std::vector<ProjectileTrigger::TriggerForList> triggers;
    ForEachRunning<IProjectileTriggerSource>(m_Unit.Get(), [&triggers](IProjectileTriggerSource& process) {
        // The entries are moved out of the list that each process hands over, which is not used
        // again afterwards.
        for (ProjectileTrigger::TriggerForList& trigger : process.GetTriggers()) triggers.push_back(std::move(trigger));
    });
    return triggers;
}

// The loader.

std::vector<std::string> Services::AffixLoader::GetAssetNames() {
    std::vector<std::string> names;
    // Goes through the whole affix table, not just the affixes chosen for a unit. Affixes made of
    // stats alone have no asset and are left out. Two affixes that share an asset give its name
    // twice.
    for (const Ref<AffixData>& affix : AffixDataDB::GetValues()) {
        if (!affix->AffixAssetName().empty()) names.push_back(affix->AffixAssetName());
    }
    return names;
}

// The result can be shorter than the input, so positions do not correspond. Given one affix with
// stats only, one whose asset is found and one whose asset is missing, it returns a single
// passive.
std::vector<Ref<SOAffixPassive>> Services::AffixLoader::LoadAffixes(const std::vector<Ref<AffixData>>& affixes) {
    std::vector<Ref<SOAffixPassive>> passives;
    const Ref<AffixLoader> loader = Director::Get<AffixLoader>();
    if (!loader) {
        Core::DebugUtil::DevException("can not find the related asset loader");
        return passives;
    }
    for (const Ref<AffixData>& affix : affixes) {
        // Null entries and affixes without an asset are normal here and are skipped silently; only
        // a named asset that the loader lacks is reported.
        if (!affix || affix->AffixAssetName().empty()) continue;
        Ref<SOAffixPassive> passive;
        if (loader->TryGet(affix->AffixAssetName(), passive)) {
            passives.push_back(passive);
        } else {
            Core::DebugUtil::DevException("can not find the related asset: " + affix->AffixAssetName());
        }
    }
    return passives;
}
