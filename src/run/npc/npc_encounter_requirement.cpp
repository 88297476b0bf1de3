/*
 * Decides whether an encounter's requirement is met. A requirement row holds a kind and three text
 * parameters whose meaning depends on the kind; OnDataValidate checks at import the ones that must
 * parse or exist. FromData turns a row into the checker for its kind, and IsMet gives the answer.
 * The health, spawn count and combat checks read the request context passed in, while the
 * campaign, seen count, cost and ad checks ask the running battle, the account or the ad director
 * at the time of the call.
 */
#include "run/npc/npc_encounter_requirement.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/sets/item_set.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "store/ads/ad_manager.h"

// A new kind needs its name here, a case in OnDataValidate for its parameters and a case in
// FromData for its checker.
QUOR_ENUM(NpcEncounterRequirementData::ReqType, None, PlayerHealthAtEnd, PlayerMaxHealth, PlayerNotHit,
          NpcSpawnCountLessThan, LastCombatType, CampaignNumber, CostItemSet, NPCSeenCount, AdVideoAvailable);
QUOR_ENUM(NpcEncounterRequirementData::Function, None, NoneTrue, AnyTrue, AllTrue);
QUOR_ENUM(NpcEncounterRequirementData::Action, None, OverrideWeight, ForceUseThis, Wheel);
QUOR_ENUM(NpcRequestContext::CombatType, Standard, Elite, Boss, Event);

QUOR_REGISTER(NpcEncounterRequirementData) {
    QUOR_FIELDS(m_GroupID, m_RequirementType, m_RequirementVar01, m_RequirementVar02, m_RequirementVar03);
}

QUOR_REGISTER(NpcEncounterRequirementDB) {
    // An encounter names one requirement, or a group of them.
    type.Mark(RowsFoundByColumnAttribute{"GroupID"});
}

using ReqType = NpcEncounterRequirementData::ReqType;

int NpcEncounterRequirementData::AsInt(const std::string& text) {
    return engine::Parse<int32_t>(text);
}

float NpcEncounterRequirementData::AsFloat(const std::string& text) {
    return engine::Parse<float>(text);
}

bool NpcEncounterRequirementData::AsBool(const std::string& text) {
    return engine::Parse<bool>(text);
}

// Text that does not parse gives 0 instead of an error, so the caller receives whichever
// enumerator has that value.
int64_t NpcEncounterRequirementData::AsEnum(const engine::Type& type, const std::string& text) {
    int64_t number = 0;
    return engine::TryParseEnum(type, text, false, number) ? number : 0;
}

void NpcEncounterRequirementData::Set(std::string groupID, ReqType type, std::string var01, std::string var02,
                                      std::string var03) {
    m_GroupID = std::move(groupID);
    m_RequirementType = type;
    m_RequirementVar01 = std::move(var01);
    m_RequirementVar02 = std::move(var02);
    m_RequirementVar03 = std::move(var03);
}

namespace {

// The parameters that each kind reads, and how: a cell that the kind would fail to read at run time is reported
// when the sheet is imported.
enum class Parse { Int, Float };

std::string CheckParses(std::string_view column, const std::string& text, Parse parse) {
    if (parse == Parse::Int) {
        int32_t value = 0;
        if (engine::TryParse(text, value)) return {};
        return Concat(column, ": '", text, "' is not a whole number");
    }
    float value = 0;
    if (engine::TryParse(text, value)) return {};
    return Concat(column, ": '", text, "' is not a number");
}

} // namespace

// Returns the first error found, or empty text when the row is good. The switch has no default: a
// number outside the enumerators drops out of it and is reported by value at the end.
std::string NpcEncounterRequirementData::OnDataValidate() {
    switch (m_RequirementType) {
        case ReqType::None: return "RequirementType is empty or invalid";
        case ReqType::PlayerHealthAtEnd:
        case ReqType::PlayerMaxHealth: return CheckParses("RequirementVar01", m_RequirementVar01, Parse::Float);
        // This kind keeps its limit in Var01 and the NPC's ID in Var02; NPCSeenCount has the ID in
        // Var01 and its limit in Var03.
        case ReqType::NpcSpawnCountLessThan: return CheckParses("RequirementVar01", m_RequirementVar01, Parse::Int);
        // Var01 and Var02 are the lower and upper campaign numbers. Var02 is checked once Var01
        // has passed, so one error is shown at a time.
        case ReqType::CampaignNumber: {
            std::string error = CheckParses("RequirementVar01", m_RequirementVar01, Parse::Int);
            return error.empty() ? CheckParses("RequirementVar02", m_RequirementVar02, Parse::Int) : error;
        }
        case ReqType::CostItemSet:
            if (ItemSetDB::ContainsItemSet(m_RequirementVar01)) return {};
            return Concat("RequirementVar01: the cost item set '", m_RequirementVar01, "' does not exist");
        case ReqType::NPCSeenCount: return CheckParses("RequirementVar03", m_RequirementVar03, Parse::Int);
        case ReqType::PlayerNotHit:
        case ReqType::LastCombatType:
        case ReqType::AdVideoAvailable: return {};
    }
    return Concat("RequirementType ", engine::ToNumber(m_RequirementType), " is not a requirement kind");
}

bool NpcEncounterRequirementDB::ContainsGroupID(std::string_view groupID) {
    const auto table = Live();
    return table && FindValue(table->s_ByGroupID, groupID);
}

bool NpcEncounterRequirementDB::TryByGroupID(std::string_view groupID, const Group*& rows) {
    rows = ByGroupId(groupID);
    return rows != nullptr;
}

// Points into the live table's map, so the result must not outlive that table or its next
// OnInitialize. Null covers both a missing table and an unknown group.
const NpcEncounterRequirementDB::Group* NpcEncounterRequirementDB::ByGroupId(std::string_view groupID) {
    const auto table = Live();
    return table ? FindValue(table->s_ByGroupID, groupID) : nullptr;
}

void NpcEncounterRequirementDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemSetDB>());
}

void NpcEncounterRequirementDB::OnInitialize() {
    // Without the clear, a second run would append each row to its group again.
    s_ByGroupID.clear();
    for (const auto& row : m_List) s_ByGroupID[row->GroupID()].push_back(row);
}

// An NPC with no entry has spawned zero times, so it meets any "less than" limit of 1 or more.
int32_t NpcRequestContext::GetSpawnCount(std::string_view npcID) const {
    const int32_t* count = FindValue(m_SpawnCounts, npcID);
    return count ? *count : 0;
}

// Text for logs and messages: the group, the health at the end and one line per counted NPC. The
// maximum health and the previous combat type are not part of it.
std::string NpcRequestContext::ToString() const {
    std::string text =
        Concat("EncounterID: ", EncounterGroupID, "\nPlayerHealthAtEnd: ", PlayerHealthAtEnd, "\nSpawnCounts:");
    for (const auto& [npcID, count] : m_SpawnCounts) text += Concat("\n", npcID, ": ", count);
    return text;
}

// The row must not be null. The campaign, cost set and seen count checkers read their parameters
// in their constructors, so a bad cell shows up here and not in IsMet. A kind without a checker,
// None included, throws.
Ref<NpcEncounterRequirement> NpcEncounterRequirement::FromData(const Ref<NpcEncounterRequirementData>& data) {
    switch (data->RequirementType()) {
        case ReqType::PlayerHealthAtEnd: return New<NpcEncounterRequirementHealthAtEnd>(data);
        case ReqType::PlayerMaxHealth: return New<NpcEncounterRequirementMaxHealth>(data);
        case ReqType::PlayerNotHit: return New<NpcEncounterRequirementPlayerNotHit>(data);
        case ReqType::NpcSpawnCountLessThan: return New<NpcEncounterRequirementSpawnCount>(data);
        case ReqType::LastCombatType: return New<NpcEncounterRequirementCombatType>(data);
        case ReqType::CampaignNumber: return New<NpcEncounterRequirementCampaignNumber>(data);
        case ReqType::CostItemSet: return New<NpcEncounterRequirementCostItemSet>(data);
        case ReqType::NPCSeenCount: return New<NpcEncounterRequirementNPCSeenCount>(data);
        case ReqType::AdVideoAvailable: return New<NpcEncounterRequirementAdVideoAvailable>(data);
        case ReqType::None: break;
    }
    throw engine::InvalidOperationException(
        Format("Unhandled RequirementType when trying to create an NpcEncounterRequirement: {0}",
               engine::EnumName(TypeOf<ReqType>(), engine::ToNumber(data->RequirementType()))));
}

// The limit itself counts as met: with "50" in Var01, a health of 50 passes and 49 does not.
bool NpcEncounterRequirementHealthAtEnd::IsMet(const NpcRequestContext& context) const {
    return context.PlayerHealthAtEnd >= m_Data->RequirementVar01AsFloat();
}

bool NpcEncounterRequirementMaxHealth::IsMet(const NpcRequestContext& context) const {
    return context.PlayerMaxHealth >= m_Data->RequirementVar01AsFloat();
}

// Strictly less: with "2" in Var01, counts of 0 and 1 pass and 2 fails.
bool NpcEncounterRequirementSpawnCount::IsMet(const NpcRequestContext& context) const {
    return context.GetSpawnCount(m_Data->RequirementVar02()) < m_Data->RequirementVar01AsInt();
}

bool NpcEncounterRequirementCombatType::IsMet(const NpcRequestContext& context) const {
    return context.PreviousCombatType == m_Data->RequirementVar01AsEnum<NpcRequestContext::CombatType>();
}

// The base constructor takes over the row first, so the bounds are read through m_Data; the data
// argument has already been moved from. Both bounds are parsed once and kept.
NpcEncounterRequirementCampaignNumber::NpcEncounterRequirementCampaignNumber(Ref<NpcEncounterRequirementData> data)
    : NpcEncounterRequirement(std::move(data)),
      m_Min(m_Data->RequirementVar01AsInt()),
      m_Max(m_Data->RequirementVar02AsInt()) {}

// Not met without a battle and its context, or when the battle's chapter belongs to no campaign.
// Both bounds are inclusive: 2 and 4 accept campaigns 2, 3 and 4.
bool NpcEncounterRequirementCampaignNumber::IsMet(const NpcRequestContext&) const {
    const auto battle = Director::Get<AccountBattle>();
    if (!battle || !battle->Context()) return false;
    Ref<CampaignData> campaign;
    if (!CampaignDB::TryGetCampaignDataForChapter(ChapterDataDB::GetOrDefault(battle->Context()->Chapter()), campaign))
        return false;
    return m_Min <= campaign->Number() && campaign->Number() <= m_Max;
}

NpcEncounterRequirementCostItemSet::NpcEncounterRequirementCostItemSet(Ref<NpcEncounterRequirementData> data)
    : NpcEncounterRequirement(std::move(data)) {
    // Looked up once and kept. An unknown set throws here, which is what lets IsMet dereference
    // m_CostItemSet without a check.
    if (!ItemSetDB::TryGetItemSet(m_Data->RequirementVar01(), m_CostItemSet)) {
        throw engine::InvalidOperationException(
            Concat("[NpcEncounterRequirementCostItemSet] CostItemSetDB does not contain a matching ItemSetID ",
                   m_Data->RequirementVar01(), "."));
    }
}

// Asks the account's inventory at the time of the call, so the answer can change as the player
// earns or spends. Nothing is paid here.
bool NpcEncounterRequirementCostItemSet::IsMet(const NpcRequestContext&) const {
    return QuorAccount::Inventory()->IsAffordable(*m_CostItemSet);
}

NpcEncounterRequirementNPCSeenCount::NpcEncounterRequirementNPCSeenCount(Ref<NpcEncounterRequirementData> data)
    : NpcEncounterRequirement(std::move(data)),
      m_NPCID(m_Data->RequirementVar01()),
      m_NPCSeenCount(m_Data->RequirementVar03AsInt()) {}

// The limit is inclusive, unlike that of the spawn count: a limit of 2 accepts 0, 1 and 2
// sightings. A limit of 0 asks for an NPC not seen yet. Without a battle the count is zero, so a
// limit of 0 or more is met, whereas the campaign check fails in that case.
bool NpcEncounterRequirementNPCSeenCount::IsMet(const NpcRequestContext&) const {
    const auto battle = Director::Get<AccountBattle>();
    const int seen = battle ? battle->GetNPCCount(m_NPCID) : 0;
    return seen <= m_NPCSeenCount;
}

// Uses neither the context nor the row's parameters. The answer holds for the moment of the call,
// so an ad offered later may need its own check.
bool NpcEncounterRequirementAdVideoAvailable::IsMet(const NpcRequestContext&) const {
    return QuorAdDirector::Instance()->IsRewardedVideoAvailable();
}
