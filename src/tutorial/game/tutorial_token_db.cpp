/*
 * Links tutorial stages to the tokens an account earns by finishing them, and tells from the owned
 * tokens whether a restart belongs in battle. OnInitialize builds two indexes from the rows, one
 * by stage name and one for the battle stretches. The static queries read these through the live
 * table, and ownership comes from the account's inventory. OnDataValidate reads the same indexes,
 * so it needs them built first.
 */
#include "tutorial/game/tutorial_token_db.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(TutorialTokenData) {
    QUOR_FIELDS(m_TutorialMasterTokenID, m_RequiredTokenID, m_Priority, m_StageName, m_AnalyticsID,
                m_ForceBootToBattleID);
}

QUOR_REGISTER(TutorialTokenDB) {
    // Every tutorial token is tracked.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(TutorialMasterTokenData) {}
QUOR_REGISTER(TutorialMasterTokenDB) {}

namespace {

bool IsOwned(const std::string& tokenID) {
    return QuorAccount::Inventory()->HasKey(tokenID);
}

} // namespace

Ref<TutorialTokenData> TutorialTokenData::RequiredToken() const {
    return m_RequiredTokenID.empty() ? nullptr : TutorialTokenDB::GetOrDefault(m_RequiredTokenID);
}

std::string TutorialTokenData::OnDataValidate() {
    if (m_AnalyticsID.empty()) return "At item with ID " + ID() + " requires AnalyticsID and was not found";
    return AccountTokenData::OnDataValidate();
}

bool TutorialTokenDB::TryGetForStage(const std::string& stageName, Ref<TutorialTokenData>& row) {
    // With no live table the lookup fails like an unknown stage: the row is set to null and the
    // result is false.
    const TutorialTokenDB* table = Live();
    const auto* found = table ? FindValue(table->m_StageToToken, stageName) : nullptr;
    row = found ? *found : nullptr;
    return found != nullptr;
}

int TutorialTokenDB::GetCompletedTutorialStagesCount() {
    return static_cast<int>(std::ranges::count_if(GetValues(), [](const auto& row) { return IsOwned(row->ID()); }));
}

bool TutorialTokenDB::ForceToBattleBoot() {
    const TutorialTokenDB* table = Live();
    return table && std::ranges::any_of(table->m_TokenForceToBoot, [](const auto& stretch) {
               // Example: row A names B. Owning A alone forces the battle; owning neither, or
               // both, does not. One open stretch is enough.
               return IsOwned(stretch.first) && !IsOwned(stretch.second);
           });
}

void TutorialTokenDB::OnInitialize() {
    // Both indexes are emptied first, so a repeated initialization keeps no entries of earlier
    // rows.
    m_TokenForceToBoot.clear();
    m_StageToToken.clear();
    for (const Ref<TutorialTokenData>& row : m_List) {
        if (!row->ForceBootToBattleID().empty()) m_TokenForceToBoot[row->ID()] = row->ForceBootToBattleID();
        // The first row of a stage wins; validation depends on this to find the second.
        if (!row->StageName().empty()) m_StageToToken.try_emplace(row->StageName(), row);
    }
}

void TutorialTokenDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<TutorialMasterTokenDB>());
}

std::string TutorialTokenDB::OnDataValidate() {
    for (const std::string_view master : TutorialTokenData::VALIDATE_MASTER_TOKEN_IDS_EXIST) {
        // At least one tutorial token must name the master token; a row in the master table alone
        // does not satisfy this.
        if (std::ranges::none_of(m_List, [&](const auto& row) { return row->MasterID() == master; }))
            return Format("MasterToken ID {0} is marked as required, but was not found", master);
    }
    for (const auto& [tokenID, untilID] : m_TokenForceToBoot) {
        // A stretch ending in a token that no row defines would stay open for as long as the
        // account lacks that key.
        if (!ContainsKey(untilID)) return "At item with ID " + tokenID + " an incorrect ForceBootToBattle ID was found";
    }
    for (const Ref<TutorialTokenData>& row : m_List) {
        const auto* first = FindValue(m_StageToToken, row->StageName());
        // Example: X and Y both name stage S. The index holds X, so X matches itself and passes,
        // while Y finds X and is reported. Rows without a stage name are not in the index and
        // pass.
        if (first && (*first)->ID() != row->ID()) {
            return Format("{0} and {1} both point to the same Stage '{2}' this is not allowed", (*first)->ID(),
                          row->ID(), row->StageName());
        }
    }
    return {};
}
