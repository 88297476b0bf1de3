/*
 * Counts challenge progress on the client and sends it to the server in batches, each under its
 * own ID. A count goes into m_Deltas and stays there while a batch in m_Sent carries it; only a
 * success takes it off. Sending starts from the late update or from the end of a battle, and a
 * failed batch is sent again under the same ID. Erasing from m_Deltas or replacing it must be
 * followed by Relayout, because each ChallengeKey remembers an index into the map. The owner is
 * held weakly, so it is locked for each use.
 */
#include "liveops/challenges/challenge_progress.h"

#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/challenges/challenge_info.h"
#include "run/account_battle.h"

QUOR_REGISTER(ChallengeProgressRecord) {
    QUOR_FIELDS(pending, unconfirmed);
}

void ChallengeProgress::Enable() {
    if (m_Enabled) return;
    m_Enabled = true;
    Chrono::RegisterLate(this);
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &ChallengeProgress::OnStateChangeFinish));
}

void ChallengeProgress::Disable() {
    if (!m_Enabled) return;
    m_Enabled = false;
    Chrono::DeregisterLate(this);
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &ChallengeProgress::OnStateChangeFinish));
}

int32_t ChallengeProgress::PendingDelta(std::string_view key) const {
    const int32_t* delta = FindValue(m_Deltas, key);
    return delta ? *delta : 0;
}

// The counter is shared by all maps, so a place remembered in one map cannot pass for a place in
// another. The first layout is 1; 0 is never handed out.
uint64_t ChallengeKey::NewLayout() {
    static uint64_t s_Last = 0;
    return ++s_Last;
}

// Adds the key with a count of 0 when it is missing, and remembers its index for this layout.
int32_t& ChallengeKey::Find(ChallengeDeltas& counts, uint64_t layout) {
    auto entry = counts.try_emplace(m_Key, 0).first;
    m_Place = {.Layout = layout, .Index = static_cast<size_t>(entry - counts.begin())};
    return entry.value();
}

void ChallengeProgress::Relayout() {
    m_Layout = ChallengeKey::NewLayout();
}

bool ChallengeProgress::Count(int32_t& entry, int32_t delta) {
    // The sum is made in 64 bits and then clamped: 2147483647 plus 5 stays 2147483647 and does not
    // wrap.
    entry = engine::Saturate<int32_t>(int64_t{entry} + delta);
    TellCounted();
    return true;
}

void ChallengeProgress::TellCounted() const {
    const Ref<IChallengeProgressOwner> owner = m_Owner.Lock();
    if (!owner) return;
    // The counts are routed on only during a battle, while the change of the record is told in
    // every state.
    if (GameStateManager::IsGameState(GameState::Battle)) owner->RouteProgressChanged(m_Deltas);
    owner->OnProgressRecordChanged();
}

void ChallengeProgress::NotifyRecordChanged() const {
    if (const Ref<IChallengeProgressOwner> owner = m_Owner.Lock()) owner->OnProgressRecordChanged();
}

bool ChallengeProgress::IsWaiting() const {
    return std::ranges::any_of(m_Sent, [](const auto& entry) { return entry.second.Waiting; });
}

bool ChallengeProgress::TryModifyChallengeProgress(const std::string& key, int32_t delta) {
    // A delta of 0 stops before the map is touched, so no empty entry is added for the key.
    return delta != 0 && Count(m_Deltas[key], delta);
}

bool ChallengeProgress::TryModifyChallengeProgress(ChallengeKey& key, int32_t delta) {
    return delta != 0 && Count(Entry(key), delta);
}

bool ChallengeProgress::TrySetChallengeProgress(const std::string& key, int32_t value) {
    ChallengeKey handle(key);
    return TrySetChallengeProgress(handle, value);
}

bool ChallengeProgress::TrySetChallengeProgress(ChallengeKey& key, int32_t value) {
    const Ref<IChallengeProgressOwner> owner = m_Owner.Lock();
    const Ref<IChallengeInfo> challenge = owner ? owner->FindChallengeInfo(key.Key()) : nullptr;
    if (!challenge) {
        Core::DebugUtil::DevException("TrySetChallengeProgress() " + key.Key() +
                                      " but a challengeInfo does not exist for this id.");
        return false;
    }
    // The value is a total, while the map holds only what comes on top of the confirmed progress.
    // For a value of 10 with 6 confirmed and 3 pending, the delta is 1, and the pending 4 then
    // makes up the 10.
    const int64_t delta = int64_t{value} - challenge->Progress() - PendingDelta(key.Key());
    return TryModifyChallengeProgress(key, engine::Saturate<int32_t>(delta));
}

bool ChallengeProgress::ProgressChallenge(ChallengeKey& key, const Ref<IChallengeInfo>& challenge,
                                          const BaseChallengeData& row, PropertyProgress mode,
                                          const Ref<AccountPropertyData>& property,
                                          const Ref<IAccountPropertyContext>& context) {
    const bool counted = CountUpdate(key, challenge.Get(), row, mode, ChallengeFacts(property, context));
    FinishUpdate();
    return counted;
}

// Counts like TrySetChallengeProgress, but with a record at hand it leaves the telling to
// FinishUpdate, so that an update over many challenges tells the owner once. Modes other than Set
// count nothing here.
bool ChallengeProgress::CountSet(ChallengeKey& key, const IChallengeInfo* challenge, PropertyProgress mode,
                                 int32_t value) {
    if (mode != PropertyProgress::Set) return false;
    // A challenge without its record is reported by the look-up of `TrySetChallengeProgress`.
    if (!challenge) return TrySetChallengeProgress(key, value);
    const int32_t delta = engine::Saturate<int32_t>(int64_t{value} - challenge->Progress() - PendingDelta(key.Key()));
    if (delta == 0) return false;
    int32_t& entry = Entry(key);
    entry = engine::Saturate<int32_t>(int64_t{entry} + delta);
    m_Untold = true;
    return true;
}

void ChallengeProgress::FinishUpdate() {
    if (!m_Untold) return;
    // Cleared before the owner is told, so that a count made during those calls marks the update
    // again and is not lost.
    m_Untold = false;
    TellCounted();
    if (const Ref<IChallengeProgressOwner> owner = m_Owner.Lock()) owner->WriteProgressLog("ProgressChallenge()");
}

bool ChallengeProgress::ProgressOnStart(ChallengeKey& key, const Ref<IChallengeInfo>& challenge,
                                        const BaseChallengeData& row, PropertyProgress mode) {
    return row.CanProgressOnStart() && ProgressChallenge(key, challenge, row, mode, nullptr, nullptr);
}

void ChallengeProgress::ReplaceDeltas(ChallengeDeltas deltas) {
    m_Deltas = std::move(deltas);
    Relayout();
    NotifyRecordChanged();
    if (m_Deltas.empty()) return;
    if (const Ref<IChallengeProgressOwner> owner = m_Owner.Lock()) owner->WriteProgressLog("OnBattleResume()");
}

// Takes back from the pending counts the part of `kept` that `banked` does not cover. With 7 kept,
// 4 banked and 10 pending, 3 are unbanked and 7 stay pending. Keys that are not pending are
// skipped. Neither argument may be m_Deltas itself, since entries are erased during the loop.
void ChallengeProgress::ResumeRun(const ChallengeDeltas& kept, const ChallengeDeltas& banked) {
    bool changed = false;
    for (const auto& [key, count] : kept) {
        auto entry = m_Deltas.find(key);
        if (entry == m_Deltas.end()) continue;
        const int32_t* bankedCount = FindValue(banked, key);
        const int64_t unbanked = int64_t{count} - (bankedCount ? *bankedCount : 0);
        if (unbanked == 0) continue;
        changed = true;
        if (const int32_t left = engine::Saturate<int32_t>(entry->second - unbanked); left != 0) {
            entry.value() = left;
        } else {
            m_Deltas.erase(entry);
        }
    }
    if (!changed) return;
    // One new layout after the loop covers all its erasures, as no remembered place is used in
    // between.
    Relayout();
    NotifyRecordChanged();
    if (const Ref<IChallengeProgressOwner> owner = m_Owner.Lock()) owner->WriteProgressLog("OnBattleResume()");
}

// Keeps the amounts and the batch IDs, but not whether a batch was waiting for its reply, nor the
// retry time.
ChallengeProgressRecord ChallengeProgress::Save() const {
    ChallengeProgressRecord record{.pending = m_Deltas};
    for (const auto& [batch, sent] : m_Sent) record.unconfirmed.emplace(batch, sent.Deltas);
    return record;
}

void ChallengeProgress::Restore(const ChallengeProgressRecord& record) {
    m_Deltas = record.pending;
    Relayout();
    m_Sent.clear();
    for (const auto& [batch, deltas] : record.unconfirmed) m_Sent.emplace(batch, SentBatch{.Deltas = deltas});
}

// Pending counts less what the batches in m_Sent carry: 8 pending with 5 in a batch gives 3. It
// works on a copy, so m_Deltas and the remembered places stay as they are.
ChallengeDeltas ChallengeProgress::Unsent() const {
    ChallengeDeltas unsent = m_Deltas;
    for (const auto& [batch, sent] : m_Sent) {
        for (const auto& [key, delta] : sent.Deltas) {
            const auto entry = unsent.find(key);
            if (entry == unsent.end()) continue;
            if (const int32_t left = engine::Saturate<int32_t>(int64_t{entry->second} - delta); left != 0) {
                unsent[key] = left;
            } else {
                unsent.erase(entry);
            }
        }
    }
    return unsent;
}

void ChallengeProgress::ChallengeProgressUpdateRequest() {
    if (!m_Owner.Lock()) return;
    // A failed batch may have been applied: only its own ID can tell the server so.
    for (const auto& [batch, sent] : m_Sent) {
        // One batch goes out for each call. The loop must end here, because a reply inside Send
        // may erase from m_Sent.
        if (!sent.Waiting) return Send(batch);
    }
    if (m_Deltas.empty()) return;
    // Batches still waiting are taken off, so that no count goes out under two IDs.
    ChallengeDeltas unsent = m_Sent.empty() ? m_Deltas : Unsent();
    if (unsent.empty()) return;
    const std::string batch = engine::Guid::NewGuid().ToString("N");
    // The batch is entered and the owner told before sending, so that a reply finds it and a
    // record saved on that notice already holds its ID.
    m_Sent.emplace(batch, SentBatch{.Deltas = std::move(unsent)});
    NotifyRecordChanged();
    Send(batch);
}

void ChallengeProgress::Send(const std::string& batch) {
    const Ref<IChallengeProgressOwner> owner = m_Owner.Lock();
    SentBatch* sent = FindValue(m_Sent, batch);
    if (!owner || !sent) return;
    // Set before the call, because a failure reported inside it clears the flag. Setting it
    // afterwards would leave the batch waiting, and IsFlushDue would hold back every later flush.
    sent->Waiting = true;
    // A copy: the reply may arrive, and end the batch, inside the call.
    const ChallengeDeltas deltas = sent->Deltas;
    owner->SendChallengeUpdate(deltas, batch);
}

void ChallengeProgress::OnUpdateSucceeded(const std::string& batch) {
    const auto found = m_Sent.find(batch);
    // A batch already settled is no longer found, so a repeated reply takes nothing off twice. A
    // success that comes after a reported failure still counts.
    if (found == m_Sent.end()) return;
    for (const auto& [key, sent] : found->second.Deltas) {
        auto entry = m_Deltas.find(key);
        if (entry == m_Deltas.end()) continue;
        const int32_t left = engine::Saturate<int32_t>(int64_t{entry->second} - sent);
        // What was counted while the batch was out stays to be sent. A remainder below 1 is a progress set lower
        // meanwhile, which no server takes back: it leaves the map with the settled rest, and the reply's progress
        // stands.
        if (left < 1) {
            m_Deltas.erase(entry);
            Relayout();
        } else {
            entry.value() = left;
        }
    }
    // Erased only after the loop, which reads the batch's own deltas.
    m_Sent.erase(batch);
    m_Failures = 0;
    m_RetryAt = 0;
    NotifyRecordChanged();
}

void ChallengeProgress::OnUpdateFailed(const std::string& batch) {
    SentBatch* sent = FindValue(m_Sent, batch);
    // Only the first failure of a sending counts, so a repeated report does not lengthen the wait.
    // The batch stays in m_Sent to be sent again.
    if (!sent || !sent->Waiting) return;
    sent->Waiting = false;
    ++m_Failures;
    // The wait doubles with each failure in a row: 1, 2, then 4 seconds for the third, up to
    // LongestRetryWait. The exponent stops at 16.
    const double wait = std::min(LongestRetryWait, std::ldexp(1.0, std::min(m_Failures - 1, 16)));
    m_RetryAt = engine::Time::RealtimeSinceStartup() + wait;
}

void ChallengeProgress::OnLateUpdate(double) {
    if (IsFlushDue()) ChallengeProgressUpdateRequest();
}

bool ChallengeProgress::IsFlushDue() const {
    // An unfinished run holds back the flush, since ResumeRun may still take some of its counts
    // back.
    return !GameStateManager::IsGameState(GameState::Battle) && !GameStateManager::CurrentTransition() &&
           !IsWaiting() && engine::Time::RealtimeSinceStartup() >= m_RetryAt && !AccountBattle::HoldsUnfinishedRun();
}

void ChallengeProgress::OnStateChangeFinish(const GameStateMessage::StateChange& change) {
    // Leaving a battle does not wait for the retry time or for a batch that is out, as the late
    // update does.
    if (change.PreviousState == GameState::Battle && !AccountBattle::HoldsUnfinishedRun())
        ChallengeProgressUpdateRequest();
}
