/*
 * Registers the chest rows and their tags, answers tag lookups and checks that the tags were
 * entered in order.
 */
#include "items/rewards/reward_sequence_model_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(RewardSequenceTagsData) {}
QUOR_REGISTER(RewardSequenceTagsDB) {}

QUOR_REGISTER(RewardSequenceModelData) {
    QUOR_FIELDS(m_ModelAsset, m_StageAsset, m_Tag01, m_Tag02, m_Tag03);
}

QUOR_REGISTER(RewardSequenceModelDB) {}

bool RewardSequenceModelData::HasTag(std::string_view tag) const {
    for (const std::string* own : {&m_Tag01, &m_Tag02, &m_Tag03}) {
        // Ends the search at the first gap, which also means that looking for an empty tag finds
        // nothing.
        if (own->empty()) return false;
        if (*own == tag) return true;
    }
    return false;
}

std::string RewardSequenceModelData::OnDataValidate() {
    // `HasTag` would never reach a tag behind a gap: "a", "", "b" is rejected here.
    if ((m_Tag01.empty() && (!m_Tag02.empty() || !m_Tag03.empty())) || (m_Tag02.empty() && !m_Tag03.empty())) {
        return "Tags must be placed in order, you cannot have a tag entered without the tags before it entered as well";
    }
    return {};
}

void RewardSequenceModelDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<RewardSequenceTagsDB>());
}
