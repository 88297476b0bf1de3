/*
 * Builds the layout that a property update walks, and finds the answers of the shared checks. A
 * layout is made by Clear, then an Add for each challenge, then Finish; until Finish, m_Entries
 * and m_Added run in parallel by index. Finish sorts the entries into one run for each property
 * and empties m_Added, so a further Add needs a Clear first.
 */
#include "liveops/challenges/challenge_index.h"

#include <algorithm>

bool ChallengeIndex::Walk::Ask(uint32_t index, const IChallengeInfo* challenge, int32_t& delta) const {
    Check& check = m_Index.m_Checks[index];
    // Such an answer is not stamped, so the next entry that shares the check asks again for its
    // own challenge.
    if (check.AsksChallenge) return check.Row->IsConditionMet(m_Facts, challenge, delta);
    check.Met = check.Row->IsConditionMet(m_Facts, challenge, check.Delta);
    check.Stamp = m_Stamp;
    delta = check.Delta;
    return check.Met;
}

void ChallengeIndex::Clear() {
    m_Entries.clear();
    m_Added.clear();
    m_Groups.clear();
    m_Checks.clear();
    m_Generation = 0;
}

void ChallengeIndex::Add(const BaseChallengeData& row, const AccountPropertyData* property, PropertyProgress mode,
                         uint32_t slot) {
    if (!property) return;
    // Rows that name the same two conditions are answered alike.
    const auto same = [&row](const Check& check) {
        return check.Row->Condition01() == row.Condition01() && check.Row->Condition02() == row.Condition02();
    };
    auto check = std::ranges::find_if(m_Checks, same);
    if (check == m_Checks.end()) {
        m_Checks.push_back({.Row = Ref<BaseChallengeData>(const_cast<BaseChallengeData*>(&row)),
                            .AsksChallenge = row.AsksChallenge()});
        // push_back may move the array, so the iterator is taken anew.
        check = m_Checks.end() - 1;
    }
    m_Entries.push_back({.Slot = slot, .Check = static_cast<uint32_t>(check - m_Checks.begin()), .Mode = mode});
    m_Added.push_back(property);
}

void ChallengeIndex::Finish() {
    m_Groups.clear();
    for (const AccountPropertyData* property : m_Added) {
        if (std::ranges::none_of(m_Groups, [property](const Group& group) { return group.Property == property; }))
            m_Groups.push_back({.Property = property});
    }
    // Each group's entries together, each in the order added.
    std::vector<Entry> grouped;
    grouped.reserve(m_Entries.size());
    // Properties added as A, B, A give A the range 0 to 2 and B the range 2 to 3, the end
    // excluded.
    for (Group& group : m_Groups) {
        group.Begin = static_cast<uint32_t>(grouped.size());
        for (size_t i = 0; i < m_Entries.size(); ++i) {
            if (m_Added[i] == group.Property) grouped.push_back(m_Entries[i]);
        }
        group.End = static_cast<uint32_t>(grouped.size());
    }
    m_Entries = std::move(grouped);
    m_Added.clear();
    m_Generation = KeptTableGeneration();
}
