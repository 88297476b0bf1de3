#pragma once

#include <string>
#include <vector>

#include "account/account_message.h"
#include "liveops/challenges/challenge_progress.h"
#include "support/test_challenges.h"

namespace test {

/// A challenge row of given conditions, listening to one property.
struct TestChallengeRow : BaseChallengeData {
    TestChallengeRow(std::string condition01, std::string condition02, Ref<AccountPropertyData> property,
                     PropertyProgress mode = PropertyProgress::Add)
        : Property(std::move(property)), Mode(mode) {
        m_Condition01 = std::move(condition01);
        m_Condition02 = std::move(condition02);
    }

    Ref<AccountPropertyData> Property;
    PropertyProgress Mode;
};

/// An owner of challenges as tasks and achievements are, over the game's own update commands: "task.challenge_update"
/// for the task "Task1", or "achievement.challenge_update". It counts every property update while it lives, and
/// applies the "current_progress" of a reply to its records.
class TestChallengeOwner : public IChallengeProgressOwner {
public:
    enum class Kind { Task, Achievement };

    explicit TestChallengeOwner(Kind kind);
    ~TestChallengeOwner() override;

    /// Keyed by the record's ID.
    void Add(const Ref<TestChallenge>& challenge, const Ref<TestChallengeRow>& row);
    void Stop();

    ChallengeProgress& Progress() { return *m_Progress; }
    const Ref<TestChallenge>& Challenge(std::string_view key) const;

    Ref<IChallengeInfo> FindChallengeInfo(std::string_view key) const override;
    void SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) override;
    void RouteProgressChanged(const ChallengeDeltas& deltas) override { ++ProgressChangedRoutes; }

    int ProgressChangedRoutes = 0;

private:
    struct Entry {
        Ref<TestChallenge> Record;
        Ref<TestChallengeRow> Row;
        ChallengeKey Key;
    };

    void OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update);
    void ApplyProgress(const ChallengeDeltas& progress, const std::string& batch);

    Kind m_Kind;
    OrderedMap<std::string, Entry> m_Challenges;
    Ref<ChallengeProgress> m_Progress;
};

} // namespace test
