/*
 * Builds records of ability offers, turns them into JSON and keeps the latest one for each kind of
 * roll. Rerolls and final rolls share CreateRolled, which stores the dealt ids, the taken ones and
 * the current level, while rejected and unavailable offers carry no abilities. GetByRollType hands
 * back a record even for a kind that was not added, so its caller can go straight on to ToJson.
 */
#include "run/ui/ability_selection_records.h"

#include "core/logging/debug_util.h"
#include "engine/base/json.h"
#include "engine/reflect/register.h"
#include "run/ui/battle_experience_manager.h"

QUOR_REGISTER(ResultAbilitySelectionChoice) {
    QUOR_FIELDS(m_Result, m_RolledIDs, m_Selected, m_Level);
}
QUOR_ENUM(ResultAbilitySelectionChoice::Result, Reroll, FinalRoll, Rejected, NotAvailable);

QUOR_REGISTER(ResultAbilitySelectionDictionary) {
    QUOR_FIELDS(m_AbilitySelectionResult);
}
QUOR_ENUM(ResultAbilitySelectionDictionary::RollType, LevelUp, Ads, Events);

Ref<ResultAbilitySelectionChoice> ResultAbilitySelectionChoice::CreateRolled(
    Result result, const std::vector<std::string>& rolledIDs, std::optional<OrderedSet<std::string>> selected) {
    const auto choice = New<ResultAbilitySelectionChoice>();
    choice->m_Result = result;
    choice->m_Selected = std::move(selected);
    // The level is set before the empty check, so a record without abilities still has it; with no
    // experience manager it stays 0.
    if (const auto experience = Director::Get<BattleExperienceManager>()) choice->m_Level = experience->CurrentLevel();
    if (rolledIDs.empty()) {
        Core::DebugUtil::DevException("[ResultAbilitySelectionChoice] Cannot initialize an empty list of abilities");
        return choice;
    }
    choice->m_RolledIDs = rolledIDs;
    return choice;
}

Ref<ResultAbilitySelectionChoice> ResultAbilitySelectionChoice::CreateReroll(
    const std::vector<std::string>& rolledIDs) {
    return CreateRolled(Result::Reroll, rolledIDs, std::nullopt);
}

Ref<ResultAbilitySelectionChoice> ResultAbilitySelectionChoice::CreateFinalRoll(
    const std::vector<std::string>& rolledIDs, const OrderedSet<std::string>& selected) {
    return CreateRolled(Result::FinalRoll, rolledIDs, selected);
}

Ref<ResultAbilitySelectionChoice> ResultAbilitySelectionChoice::CreateRejected() {
    const auto choice = New<ResultAbilitySelectionChoice>();
    choice->m_Result = Result::Rejected;
    return choice;
}

Ref<ResultAbilitySelectionChoice> ResultAbilitySelectionChoice::CreateNotAvailable() {
    // A new record starts out as NotAvailable, so nothing needs setting.
    return New<ResultAbilitySelectionChoice>();
}

std::string ResultAbilitySelectionChoice::ToJson() const {
    if (m_Result == Result::Rejected) return DATA_DEFAULT_REJECTED;
    // A reroll or final roll whose deal was empty reads the same as an offer that was not
    // available.
    if (m_Result == Result::NotAvailable || m_RolledIDs.empty()) return DATA_DEFAULT_EMPTY;
    engine::Json data = engine::Json::Array();
    for (size_t i = 0; i < m_RolledIDs.size(); ++i) {
        // A reroll has no selection, so each of its entries gets 0. For a final roll of A and B at
        // level 3 with B taken, A gets le 3, or 1, se 0 and B gets le 3, or 2, se 1.
        const bool taken = m_Selected && m_Selected->contains(m_RolledIDs[i]);
        data.Append(engine::Json::Object(
            {{"id", m_RolledIDs[i]}, {"le", m_Level}, {"or", static_cast<int>(i + 1)}, {"se", taken ? 1 : 0}}));
    }
    return engine::Json::Object({{"data", data}}).Dump();
}

void ResultAbilitySelectionDictionary::Add(RollType type, const Ref<ResultAbilitySelectionChoice>& choice) {
    m_AbilitySelectionResult[type] = choice;
}

Ref<ResultAbilitySelectionChoice> ResultAbilitySelectionDictionary::GetByRollType(RollType type) const {
    if (const auto found = m_AbilitySelectionResult.find(type); found != m_AbilitySelectionResult.end())
        return found->second;
    return ResultAbilitySelectionChoice::CreateNotAvailable();
}
