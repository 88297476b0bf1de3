/*
 * Keeps challenges and their rows, counts property updates towards them and exchanges the progress
 * with the server. An update goes to `ChallengeProgress` for each open challenge on that property;
 * `SendChallengeUpdate` sends a batch of deltas, and the reply's totals are written back to the
 * records. The batch name travels with each request, so that its success or failure is reported
 * for the right batch.
 */
#include "support/test_challenge_owner.h"

#include "liveops/challenges/challenge_check.h"
#include "liveops/tasks/task_commands.h"

namespace test {

TestChallengeOwner::TestChallengeOwner(Kind kind) : m_Kind(kind), m_Progress(New<ChallengeProgress>(this)) {
    m_Progress->Enable();
    AccountMessage::RegisterAction(AccountMessage::Type::PropertyUpdated,
                                   Bind(this, &TestChallengeOwner::OnPropertyUpdated));
}

TestChallengeOwner::~TestChallengeOwner() = default;

// Undoes both steps of the constructor, naming the same object and method as the registration did.
// The destructor does neither, so a test calls this when it is done.
void TestChallengeOwner::Stop() {
    m_Progress->Disable();
    AccountMessage::DeregisterAction(AccountMessage::Type::PropertyUpdated,
                                     Bind(this, &TestChallengeOwner::OnPropertyUpdated));
}

void TestChallengeOwner::Add(const Ref<TestChallenge>& challenge, const Ref<TestChallengeRow>& row) {
    // A second challenge with the same ID replaces the first, together with its row.
    m_Challenges.insert_or_assign(challenge->ID(), Entry{challenge, row, ChallengeKey(challenge->ID())});
}

// The key must have been added; `FindChallengeInfo` is the lookup that allows for an unknown one.
const Ref<TestChallenge>& TestChallengeOwner::Challenge(std::string_view key) const {
    return FindValue(m_Challenges, key)->Record;
}

Ref<IChallengeInfo> TestChallengeOwner::FindChallengeInfo(std::string_view key) const {
    const Entry* entry = FindValue(m_Challenges, key);
    return entry ? entry->Record : nullptr;
}

void TestChallengeOwner::OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update) {
    // As the owners of the game count: the update's facts found once, and the owner told once after the walk.
    const ChallengeFacts facts(update->Property, update->Context);
    for (auto it = m_Challenges.begin(); it != m_Challenges.end(); ++it) {
        Entry& entry = it.value();
        const TestChallenge& record = *entry.Record;
        // A full challenge stops counting even before it is claimed: at a target of 5, progress 4
        // still counts and 5 is skipped.
        if (record.Claimed() || record.Progress() >= record.Target()) continue;
        if (entry.Row->Property != update->Property) continue;
        m_Progress->CountUpdate(entry.Key, entry.Record.Get(), *entry.Row, entry.Row->Mode, facts);
    }
    m_Progress->FinishUpdate();
}

void TestChallengeOwner::SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) {
    using namespace QuorRPC::Command;
    // The reply comes after this method has returned, so the callbacks hold their own copy of the
    // batch name.
    const auto failed = Bind(this, [this, batch](RPC::ErrorType, int) { m_Progress->OnUpdateFailed(batch); });
    // The two kinds differ in the request and in the type of the reply; both lead to
    // `ApplyProgress`.
    if (m_Kind == Kind::Task) {
        New<TaskChallengeUpdateRequest>("Task1", deltas, batch)
            ->RequestResponse<TaskChallengesServerState>(
                Bind(this,
                     [this, batch](const Ref<TaskChallengesServerState>& state) {
                         ApplyProgress(state->current_progress, batch);
                         return true;
                     }),
                failed);
    } else {
        New<AchievementChallengeUpdateRequest>(deltas, batch)
            ->RequestResponse<AchievementStateServer>(Bind(this,
                                                           [this, batch](const Ref<AchievementStateServer>& state) {
                                                               ApplyProgress(state->current_progress, batch);
                                                               return true;
                                                           }),
                                                      failed);
    }
}

void TestChallengeOwner::ApplyProgress(const ChallengeDeltas& progress, const std::string& batch) {
    for (const auto& [key, value] : progress) {
        // The server's number is a total and replaces the local one: a record at 3 that gets 5
        // ends at 5, not 8. Keys that this owner doesn't hold are passed over.
        if (Entry* entry = FindValue(m_Challenges, key)) entry->Record->ProgressValue = value;
    }
    // Reported last, so the records already hold the server's totals when the batch is settled.
    m_Progress->OnUpdateSucceeded(batch);
}

} // namespace test
