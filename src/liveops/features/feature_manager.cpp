/*
 * Keeps a map from feature ID to current status and works it out again from the feature table when
 * a state change with the InGame flag starts. UpdateStatus takes FirstStatus for a row that has no
 * entry yet and CheckStatus for one that has. Both results go through UpdateStatusInternal, which
 * writes the map, claims the token of an unlocked feature and announces later changes. OnDestroy
 * clears the map, so it is the claimed token that carries an unlock into the next run of the
 * manager.
 */
#include "liveops/features/feature_manager.h"

#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_message.h"
#include "core/game_util.h"
#include "core/player_prefs.h"
#include "core/services/director_marks.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

using ConditionType = FeatureTokenData::ConditionType;
using FeatureStatus = FeatureTokenData::FeatureStatus;

namespace {

// Days and Room hold from the value upwards, so Days with value 3 is met at 3, 4 and beyond. A
// build condition with value 0 is met on no build. The remaining kinds compare the held quantity
// of the condition key.
bool IsConditionMet(const FeatureTokenData& data, int32_t value) {
    switch (data.GetConditionType()) {
        case ConditionType::Days: return QuorAccount::User()->DaysSinceAccountCreation() >= value;
        case ConditionType::Room: return QuorAccount::Progress()->GetRoomIndex(data.ConditionKey()) >= value;
        case ConditionType::TavorinBuild: return value != 0 && GameUtil::IsTavorinBuild();
        default:
            return FeatureManager::EvaluateKeyCount(
                data.GetConditionType(), QuorAccount::Inventory()->GetKeyQuantity(data.ConditionKey()), value);
    }
}

} // namespace

bool FeatureManager::EvaluateKeyCount(ConditionType type, int current, int desired) {
    switch (type) {
        case ConditionType::KeyCGreater: return current > desired;
        case ConditionType::KeyCGreaterEqual: return current >= desired;
        case ConditionType::KeyCEqual: return current == desired;
        case ConditionType::KeyCLess: return current < desired;
        case ConditionType::KeyCLessEqual: return current <= desired;
        default: return false;
    }
}

bool FeatureManager::IsEnabled(std::string_view key) {
    const Ref<FeatureTokenData> row = FeatureTokenDB::GetOrDefault(key);
    return !row || row->Enabled();
}

// The caller's default answers both for a feature without an entry and for a disabled one.
// IsStatus differs: for a disabled row it goes by the row's own DefaultStatus.
FeatureStatus FeatureManager::GetCurStatus(std::string_view key, FeatureStatus defaultStatus) const {
    const FeatureStatus* status = FindValue(m_FeatureStatusMap, key);
    return status && IsEnabled(key) ? *status : defaultStatus;
}

bool FeatureManager::IsStatus(const Ref<FeatureTokenData>& data, FeatureStatus status) const {
    if (!data) return false;
    if (!data->Enabled()) return data->DefaultStatus() == status;
    const FeatureStatus* current = FindValue(m_FeatureStatusMap, data->ID());
    return current && *current == status;
}

void FeatureManager::OnCreate() {
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart,
                                     Bind(this, &FeatureManager::OnTransitionStarted));
}

void FeatureManager::OnDestroy() {
    m_FeatureStatusMap.clear();
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeStart,
                                       Bind(this, &FeatureManager::OnTransitionStarted));
}

// Disabled rows stay as they are, because UpdateStatusInternal returns early for them.
void FeatureManager::UpdateAllForceStatus(FeatureStatus status) {
    for (const Ref<FeatureTokenData>& row : FeatureTokenDB::GetValues()) {
        if (row) UpdateForceStatus(row->ID(), status);
    }
}

void FeatureManager::OnTransitionStarted(const GameStateMessage::StateChange& change) {
    // Once the map has entries, unlocked features are skipped, so a key count that later drops
    // below its condition does not lock a feature again.
    if (HasAnyFlag(change.State, GameState::InGame)) UpdateAllStatus(!m_FeatureStatusMap.empty());
}

void FeatureManager::UpdateAllStatus(bool exceptUnlocked) {
    for (const Ref<FeatureTokenData>& row : FeatureTokenDB::GetValues()) {
        if (row) {
            UpdateStatus(*row, exceptUnlocked);
        } else {
            CheckStatus(nullptr);
        }
    }
}

// Take a Locked row with Days 3, no token and nothing saved. At 1 day Locked is stored silently.
// At 3 days CheckStatus gives Unlocked, which differs from the known status, so analytics, the
// token claim and the message follow.
void FeatureManager::UpdateStatus(const FeatureTokenData& data, bool exceptUnlocked) {
    const FeatureStatus* known = FindValue(m_FeatureStatusMap, data.ID());
    if (exceptUnlocked && known && *known == FeatureStatus::Unlocked) return;
    if (!known) return UpdateStatusInternal(data.ID(), FirstStatus(data), false);

    const FeatureStatus status = CheckStatus(&data);
    if (status == *known) return;
    SendFeatureStatusUnlockedAnalytics(data.ID(), status);
    UpdateStatusInternal(data.ID(), status, true);
}

// The order matters: a held token wins, then a status saved on the device, then the condition. The
// first two return without analytics, so an unlock carried over is not reported as new. A saved
// Locked is taken as it stands, and the next transition tests the condition.
FeatureStatus FeatureManager::FirstStatus(const FeatureTokenData& data) {
    if (QuorAccount::Inventory()->HasKey(data.ID())) return FeatureStatus::Unlocked;
    if (const FeatureStatus local = GetLocal(data.DeprecatedID()); local != FeatureStatus::None) return local;
    const FeatureStatus status = CheckStatus(&data);
    SendFeatureStatusUnlockedAnalytics(data.ID(), status);
    return status;
}

FeatureStatus FeatureManager::CheckStatus(const FeatureTokenData* data) {
    if (!data) {
        engine::Log::Warning("[FeatureManager] CheckStatus : FeatureData is null");
        return FeatureStatus::None;
    }
    const auto value = engine::Parse<int32_t>(data->ConditionValue());
    // A kind that this build does not know (a newer table's) tells nothing, so neither the row's default nor a key
    // comparison stands in for it.
    const auto kind = static_cast<int>(data->GetConditionType());
    // The range test relies on Days being the first enumerator and TavorinBuild the last. A kind
    // added after TavorinBuild would give None here until the bound is moved.
    if (kind < static_cast<int>(ConditionType::Days) || kind > static_cast<int>(ConditionType::TavorinBuild))
        return FeatureStatus::None;
    return IsConditionMet(*data, value) ? FeatureStatus::Unlocked : data->DefaultStatus();
}

FeatureStatus FeatureManager::GetLocal(const std::string& key) {
    FeatureStatus status = FeatureStatus::None;
    // An empty key skips the lookup and leaves None, which FirstStatus reads as nothing saved.
    if (!key.empty()) TryParseEnum(PlayerPrefs::GetString("Feature_" + key), status);
    return status;
}

// A disabled feature gets no entry, no token and no message. The map is written before the message
// goes out, so a listener that calls GetCurStatus already sees the new status.
void FeatureManager::UpdateStatusInternal(const std::string& key, FeatureStatus status, bool sendMessage) {
    if (!IsEnabled(key)) return;
    m_FeatureStatusMap[key] = status;
    TryClaimFeatureToken(key, status);
    if (sendMessage)
        FeatureMessage::Route(FeatureMessage::Type::ChangeFeatureStatus, New<FeatureMessageData>(key, status));
}

void FeatureManager::SendFeatureStatusUnlockedAnalytics(const std::string& key, FeatureStatus status) {
    if (status != FeatureStatus::Unlocked) return;
    AnalyticsMessage::Route(AnalyticsMessage::Type::FeatureStatusUnlocked, New<FeatureMessageData>(key, status));
}

void FeatureManager::TryClaimFeatureToken(const std::string& key, FeatureStatus status) {
    // A feature that is unlocked because its token is held passes through here too; the key test
    // keeps that token from being claimed twice.
    if (status != FeatureStatus::Unlocked || QuorAccount::Inventory()->HasKey(key)) return;
    AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed, AccountMessage::ClaimData(key, 1));
}

QUOR_REGISTER(FeatureManager) {
    type.Mark(GameStateDirectorCreate{GameState::Login}).Mark(GameStateDirectorPersist{GameState::All});
}
