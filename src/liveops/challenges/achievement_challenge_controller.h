#pragma once

#include <string>
#include <vector>

#include "account/account_message.h"
#include "core/messaging/messaging.h"
#include "liveops/challenges/achievement_data.h"
#include "liveops/challenges/challenge_index.h"
#include "liveops/challenges/challenge_info.h"
#include "liveops/challenges/challenge_progress.h"
#include "liveops/tasks/task_commands.h"

class BattleContext;
struct AchievementStateServer;
struct AchievementComponentChallengeClaimResponse;

/// What the achievements tell the battle: every pending delta, which it keeps with the run.
struct AchievementMessage : Messaging<AchievementMessage> {
    enum class Type { ChallengeProgressChanged = 0 };

    struct AchievementValueChange : IMessageData {
        const ChallengeDeltas* Context = nullptr;
    };
};

/// One achievement: its tiers, the progress the server confirmed for the whole set, and how many tiers are claimed.
/// The current tier is the first unclaimed one, or the last once all are.
class AchievementChallengeInfo final : public IChallengeInfo {
public:
    explicit AchievementChallengeInfo(const Ref<AchievementChallengeCollection>& collection);

    const Ref<AchievementChallengeCollection>& DataCollection() const { return m_Collection; }
    const Ref<AchievementChallengeData>& CurrData() const;
    const Ref<AchievementChallengeData>& LastData() const;
    std::string SetID() const { return CurrData()->SetID(); }
    std::string ID() const override { return CurrData()->ID(); }
    int Target() const override { return CurrData()->TargetValue(); }
    int Progress() const override { return m_Progress; }
    int ClaimCount() const { return m_ClaimCount; }
    int MaxClaimCount() const { return m_Collection->Count(); }
    bool FullyClaimed() const { return m_ClaimCount >= MaxClaimCount(); }
    bool Claimed() const override { return FullyClaimed(); }
    std::string FeatureId() const override { return m_Collection->CollectionID(); }
    bool IsClaimable() const override { return !FullyClaimed() && m_Progress >= Target(); }
    bool IsInProgress() const { return !FullyClaimed() && m_Progress < Target(); }
    float NormalizedProgress() const override;
    ChallengeKey& Key() { return m_Key; }

    void SetProgress(int progress);
    void SetClaimCount(int count);
    /// Counts every change of any record's claim count, which moves it to another tier row.
    static uint64_t TierChanges() { return s_TierChanges; }

private:
    static inline uint64_t s_TierChanges = 0;

    void UpdateBreadcrumb() const;

    Ref<AchievementChallengeCollection> m_Collection;
    int m_Progress = 0;
    int m_ClaimCount = 0;
    ChallengeKey m_Key;
};

/// Every achievement of the account: the records, the progress counted on the device through the shared scheme (keyed
/// by set ID, in every game state), and the claims. It starts with the first server state.
class AchievementChallengeController : public IChallengeProgressOwner {
public:
    AchievementChallengeController();

    bool Initialize();
    void Destroy();
    /// The first state starts the controller, with the counts that the device kept, when given.
    void UpdateFromServer(const AchievementStateServer& state, const ChallengeProgressRecord* kept = nullptr);

    bool TryGetChallengeInfo(std::string_view setID, Ref<AchievementChallengeInfo>& info) const;
    std::vector<Ref<AchievementChallengeInfo>> GetAllChallenges() const;
    std::vector<Ref<AchievementChallengeInfo>> GetNonClaimedChallenges() const;
    std::vector<Ref<AchievementChallengeInfo>> GetInProgressChallenges() const;

    bool TryModifyChallengeProgress(const std::string& setID, int32_t delta);
    bool TrySetChallengeProgress(const std::string& setID, int32_t value);
    bool HasDirtyChallengeProgress() const { return m_Progress->HasDirtyChallengeProgress(); }
    const ChallengeDeltas& DirtyChallengeDeltas() const { return m_Progress->DirtyChallengeDeltas(); }
    void ChallengeProgressUpdateRequest() { m_Progress->ChallengeProgressUpdateRequest(); }
    ChallengeProgress& Progress() const { return *m_Progress; }
    bool IsInitialized() const { return m_Initialized; }

    void ChallengeClaimRequest(const std::string& challengeSetID);
    /// The widget offers the claim only while the record is claimable; the server refuses it otherwise.
    void ChallengeClaimRequest(const Ref<AchievementChallengeData>& data);

    Ref<IChallengeInfo> FindChallengeInfo(std::string_view key) const override;
    void SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) override;
    void RouteProgressChanged(const ChallengeDeltas& deltas) override;
    void WriteProgressLog(std::string_view context) const override;
    void LogProgress(std::string_view message) const { WriteProgressLog(message); }
    void OnProgressRecordChanged() override;

private:
    void ApplyProgress(const ChallengeCounts& progress);
    void OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update);
    /// Lays out `m_Index` and `m_Slots` for the current tiers of `m_Challenges`.
    void LayOutIndex();
    /// A resumed run takes off what its unbanked room counted, which it plays again.
    void OnBattleStart(const Ref<BattleContext>& context);
    bool OnClaimReply(const Ref<AchievementChallengeData>& tier,
                      const Ref<AchievementComponentChallengeClaimResponse>& response);

    OrderedMap<std::string, Ref<AchievementChallengeInfo>> m_Challenges;
    /// The records' current tiers by property, each naming its slot of `m_Slots`, which holds the records in the same
    /// order. Laid out again when the records or any tier change, or the tables were loaded again.
    ChallengeIndex m_Index;
    std::vector<AchievementChallengeInfo*> m_Slots;
    uint64_t m_LaidOutTiers = 0;
    Ref<ChallengeProgress> m_Progress;
    bool m_Initialized = false;
};
