/*
 * Drops null tokens, whose IDs later readers take without a test, and counts the rest once each
 * with their masters.
 */
#include "tutorial/engine/tutorial_message.h"

#include "tutorial/game/tutorial_token_db.h"

namespace TutSuite {

GiveTokenData::GiveTokenData(Tokens tokens, bool interrupt) : m_Tokens(std::move(tokens)), m_Interrupt(interrupt) {
    std::erase(m_Tokens, nullptr);
}

Inventory GiveTokenData::ToInventory() const {
    Inventory counts;
    for (const Ref<ITutorialToken>& token : m_Tokens) {
        // Skips a repeated token, and also one already counted as a master: if B is the master of
        // A, the list A, B never reaches B's own master.
        if (!counts.try_emplace(token->ID(), 1).second) continue;
        Ref<TutorialTokenData> row;
        if (TutorialTokenDB::TryGet(token->ID(), row) && !row->MasterID().empty())
            counts.try_emplace(row->MasterID(), 1);
    }
    return counts;
}

} // namespace TutSuite
