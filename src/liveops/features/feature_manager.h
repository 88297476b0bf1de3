#pragma once

#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "liveops/features/feature_token_data.h"

struct FeatureMessageData : IMessageData, virtual Object {
    FeatureMessageData(std::string featureKey, FeatureTokenData::FeatureStatus status)
        : FeatureKey(std::move(featureKey)), Status(status) {}

    std::string FeatureKey;
    FeatureTokenData::FeatureStatus Status;
};

/// A feature's status has changed since it was first worked out.
struct FeatureMessage : Messaging<FeatureMessage> {
    enum class Type { ChangeFeatureStatus };
};

/// Works out the status of every feature as each change into the hub or a run begins. What is unlocked stays so.
class FeatureManager : public IDirector {
public:
    using FeatureStatus = FeatureTokenData::FeatureStatus;

    static Ref<FeatureManager> Instance() { return Director::GetOrCreate<FeatureManager>(); }
    /// False for the kinds that count no key.
    static bool EvaluateKeyCount(FeatureTokenData::ConditionType type, int current, int desired);
    /// An ID without a row counts as enabled.
    static bool IsEnabled(std::string_view key);

    const OrderedMap<std::string, FeatureStatus>& FeatureStatusMap() const { return m_FeatureStatusMap; }
    FeatureStatus GetCurStatus(std::string_view key, FeatureStatus defaultStatus) const;
    /// For the cheat menu: sets a status whatever the conditions say. An unlocked feature claims its token, so the
    /// status outlasts the next login.
    void UpdateForceStatus(const std::string& key, FeatureStatus status) { UpdateStatusInternal(key, status, true); }
    /// The same for every feature of the table.
    void UpdateAllForceStatus(FeatureStatus status);
    /// False without a row, and for an enabled feature that has no status yet.
    bool IsStatus(const Ref<FeatureTokenData>& data, FeatureStatus status) const;
    bool IsHidden(const Ref<FeatureTokenData>& data) const { return IsStatus(data, FeatureStatus::Hidden); }
    bool IsLocked(const Ref<FeatureTokenData>& data) const { return IsStatus(data, FeatureStatus::Locked); }
    bool IsUnlocked(const Ref<FeatureTokenData>& data) const { return IsStatus(data, FeatureStatus::Unlocked); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    /// None, with a warning, for no row.
    static FeatureStatus CheckStatus(const FeatureTokenData* data);
    static FeatureStatus FirstStatus(const FeatureTokenData& data);
    static FeatureStatus GetLocal(const std::string& key);
    static void SendFeatureStatusUnlockedAnalytics(const std::string& key, FeatureStatus status);
    static void TryClaimFeatureToken(const std::string& key, FeatureStatus status);

    void OnTransitionStarted(const GameStateMessage::StateChange& change);
    /// Every row in table order; with `exceptUnlocked`, what is unlocked is left as it is.
    void UpdateAllStatus(bool exceptUnlocked);
    void UpdateStatus(const FeatureTokenData& data, bool exceptUnlocked);
    void UpdateStatusInternal(const std::string& key, FeatureStatus status, bool sendMessage);

    OrderedMap<std::string, FeatureStatus> m_FeatureStatusMap;
};
