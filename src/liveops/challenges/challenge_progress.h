#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/states/game_state_message.h"
#include "core/time/updatable.h"
#include "engine/base/containers.h"
#include "engine/base/numeric.h"
#include "liveops/challenges/base_challenge_data.h"

class AccountPropertyData;
class IAccountPropertyContext;
class IChallengeInfo;
struct ChallengeFacts;

/// Counts by challenge key: what the client counted since the server last confirmed each challenge.
using ChallengeDeltas = OrderedMap<std::string, int32_t>;

/// What of a `ChallengeProgress` outlives the app: every pending delta, and the updates that were sent and not
/// confirmed, by batch ID. The owner keeps it with its substate, so that a kill loses no count and a relaunch sends
/// each unconfirmed batch again under its own ID.
struct ChallengeProgressRecord {
    ChallengeDeltas pending;
    OrderedMap<std::string, ChallengeDeltas> unconfirmed;

    bool IsEmpty() const { return pending.empty() && unconfirmed.empty(); }
};

/// A challenge's key as its owner keeps it, which remembers where the key's entry lies in the one map of counts that
/// it was last looked up in, so that counting it again on each hit of a battle hashes nothing. The map's owner names
/// the map's layout, and takes a new one whenever an entry goes or the map is replaced, which moves the places that
/// keys remember: the place is then found again by the key.
class ChallengeKey {
public:
    /// Where a key's entry lies in a map of counts, as of one layout of that map.
    struct Place {
        /// The layout that `Index` belongs to; 0 for none.
        uint64_t Layout = 0;
        size_t Index = 0;

        /// The entry, when this place is of `layout` and still inside the map.
        int32_t* In(ChallengeDeltas& counts, uint64_t layout) const {
            return Layout == layout && Index < counts.size() ? &counts.nth(Index).value() : nullptr;
        }
    };

    explicit ChallengeKey(std::string key) : m_Key(std::move(key)) {}

    const std::string& Key() const { return m_Key; }

    /// Unique across every map, so that a key can tell both which map and which layout it remembers.
    static uint64_t NewLayout();
    /// The key's entry of `counts`, whose layout is `layout`, made 0 when there was none.
    int32_t& EntryIn(ChallengeDeltas& counts, uint64_t layout) {
        if (int32_t* entry = m_Place.In(counts, layout)) return *entry;
        return Find(counts, layout);
    }
    /// As `EntryIn`, where the caller also remembers the place in `place`, beside the rest of what it reads for the
    /// key: the key itself is read only when `place` is not current. Both places are kept up to date.
    int32_t& EntryIn(ChallengeDeltas& counts, uint64_t layout, Place& place) {
        if (int32_t* entry = place.In(counts, layout)) return *entry;
        int32_t& entry = EntryIn(counts, layout);
        place = m_Place;
        return entry;
    }

private:
    int32_t& Find(ChallengeDeltas& counts, uint64_t layout);

    std::string m_Key;
    Place m_Place;
};

/// What an owner of challenges (tasks, achievements) does for `ChallengeProgress`. The owner's rows name the property
/// they listen to (column `PlayerProperty`) and their mode (`ModifyType` of tasks and achievements,
/// `OnPropertyProgress` of events), which the owner passes to `ProgressChallenge`.
class IChallengeProgressOwner : public virtual Object {
public:
    /// The record of the challenge under the key, or none.
    virtual Ref<IChallengeInfo> FindChallengeInfo(std::string_view key) const = 0;
    /// Sends the deltas in the owner's update command, with the batch ID (payload key "batch_id"). Its reply ends in
    /// `OnUpdateSucceeded(batch)`, after the owner has applied the confirmed progress to its records, or in
    /// `OnUpdateFailed(batch)`. A batch may be sent again, always with the same deltas.
    virtual void SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) = 0;
    /// Routes the owner's progress-changed message with every pending delta, so that the battle keeps them with the
    /// run (achievements: `AchievementMessage::ChallengeProgressChanged`).
    virtual void RouteProgressChanged(const ChallengeDeltas& deltas) = 0;
    /// A debug log of each challenge's progress, target and pending delta.
    virtual void WriteProgressLog(std::string_view context) const {}
    /// The pending deltas or the unconfirmed batches changed: what `ChallengeProgress::Save` gives is to be stored.
    virtual void OnProgressRecordChanged() {}
};

/// The progress a player sees is the confirmed `Progress` of a challenge plus its pending delta here. Deltas are
/// counted on every update, kept during a battle, and sent when the game leaves it or, outside a battle and a change
/// of state, every quarter of a second while no update of this owner waits. An update carries only what no other sent
/// batch does, and its reply takes off what it sent, so what was counted meanwhile stays pending, and an entry that
/// comes to 0 goes. A failed update keeps its deltas and clears the wait, and the periodic flush tries again after 1,
/// 2, 4... up to 60 seconds.
///
/// While a run is stored that was not finished, nothing is sent: the run may yet be resumed, and play its unbanked room
/// again (`ResumeRun`).
///
/// Each update is a batch with an ID of its own. One that failed, which the server may have applied before its reply
/// was lost, is sent again under the same ID and with the same deltas before anything new goes, and the server applies
/// a batch ID once: so nothing counts twice.
///
/// One per feature instance that sends its own update (tasks: one per task). Its owner enables it while it counts.
class ChallengeProgress : public ILateUpdatable {
public:
    using PropertyProgress = BaseChallengeData::PropertyProgress;

    explicit ChallengeProgress(const Ref<IChallengeProgressOwner>& owner) : m_Owner(owner) {}

    /// Flushes from now on, and when a battle ends.
    void Enable();
    void Disable();

    const ChallengeDeltas& DirtyChallengeDeltas() const { return m_Deltas; }
    /// 0 when the key has no entry.
    int32_t PendingDelta(std::string_view key) const;
    bool HasDirtyChallengeProgress() const { return !m_Deltas.empty(); }
    /// Whether an update of this owner waits for its reply.
    bool IsWaiting() const;
    /// Whether a sent batch is not confirmed yet: waiting for its reply, or failed and to be sent again.
    bool HasUnconfirmed() const { return !m_Sent.empty(); }

    /// False for a delta of 0. In a battle it routes the owner's progress-changed message.
    bool TryModifyChallengeProgress(const std::string& key, int32_t delta);
    bool TryModifyChallengeProgress(ChallengeKey& key, int32_t delta);
    /// Makes the visible progress `value`. A key without a record is a developer error.
    bool TrySetChallengeProgress(const std::string& key, int32_t value);
    bool TrySetChallengeProgress(ChallengeKey& key, int32_t value);
    /// Counts one property update (or, with neither property nor context, the state at start) for an in-progress
    /// challenge, under its row's conditions and mode, and logs when it counted.
    bool ProgressChallenge(ChallengeKey& key, const Ref<IChallengeInfo>& challenge, const BaseChallengeData& row,
                           PropertyProgress mode, const Ref<AccountPropertyData>& property,
                           const Ref<IAccountPropertyContext>& context);
    /// Counts one update for a challenge as `ProgressChallenge` does, but tells the owner nothing yet: an owner that
    /// offers the update to each of its challenges calls `FinishUpdate` once after the last, so that a hit routes and
    /// logs once however many challenges it moves.
    bool CountUpdate(ChallengeKey& key, const IChallengeInfo* challenge, const BaseChallengeData& row,
                     PropertyProgress mode, const ChallengeFacts& facts) {
        int32_t delta = 0;
        return row.IsConditionMet(facts, challenge, delta) && CountMet(key, challenge, mode, delta);
    }
    /// The rest of `CountUpdate`, for an update whose conditions were met with `delta`.
    bool CountMet(ChallengeKey& key, const IChallengeInfo* challenge, PropertyProgress mode, int32_t delta) {
        if (mode != PropertyProgress::Add) return CountSet(key, challenge, mode, delta);
        if (delta == 0) return false;
        return Add(Entry(key), delta);
    }
    /// As `CountMet`, with the key's place in the pending map also remembered in `place` (see `ChallengeKey`).
    bool CountMet(ChallengeKey& key, ChallengeKey::Place& place, const IChallengeInfo* challenge, PropertyProgress mode,
                  int32_t delta) {
        if (mode != PropertyProgress::Add) return CountSet(key, challenge, mode, delta);
        if (delta == 0) return false;
        return Add(key.EntryIn(m_Deltas, m_Layout, place), delta);
    }
    /// Tells the owner what `CountUpdate` counted since the last call, if anything.
    void FinishUpdate();
    /// Counts from the state alone, when the row can.
    bool ProgressOnStart(ChallengeKey& key, const Ref<IChallengeInfo>& challenge, const BaseChallengeData& row,
                         PropertyProgress mode);
    /// Takes the deltas that a resumed run kept.
    void ReplaceDeltas(ChallengeDeltas deltas);
    /// As a resumed run starts: `kept` is the pending map that the run kept as of the last write before the kill, and
    /// `banked` as of its last banked room. The stored record is as of that same write, so taking off what the
    /// unbanked room counted (`kept` less `banked`) leaves what counted since the relaunch and lets the replayed
    /// room count once. A key the record no longer holds (its period ended) stays out.
    void ResumeRun(const ChallengeDeltas& kept, const ChallengeDeltas& banked);

    /// What to store; see `ChallengeProgressRecord`.
    ChallengeProgressRecord Save() const;
    /// Takes a stored record in place of every delta and batch; its batches go again before anything new.
    void Restore(const ChallengeProgressRecord& record);

    /// Sends a batch that failed again, or else what is pending and no sent batch carries, when there is any.
    void ChallengeProgressUpdateRequest();
    void OnUpdateSucceeded(const std::string& batch);
    void OnUpdateFailed(const std::string& batch);

    double DeltaTime() const override { return 0.25; }
    void OnLateUpdate(double deltaTime) override;

private:
    static constexpr double LongestRetryWait = 60;

    /// The key's entry of the pending map, made 0 when there was none.
    int32_t& Entry(ChallengeKey& key) { return key.EntryIn(m_Deltas, m_Layout); }
    /// The saturated sum, told at the next `FinishUpdate`.
    bool Add(int32_t& entry, int32_t delta) {
        entry = engine::Saturate<int32_t>(int64_t{entry} + delta);
        m_Untold = true;
        return true;
    }
    bool Count(int32_t& entry, int32_t delta);
    /// `CountUpdate` for a mode other than `Add`.
    bool CountSet(ChallengeKey& key, const IChallengeInfo* challenge, PropertyProgress mode, int32_t value);
    /// Tells the owner that the pending deltas changed: routed in a battle, and to be stored.
    void TellCounted() const;
    /// After an entry went or the map was replaced, which moves the places that keys remember.
    void Relayout();
    bool IsFlushDue() const;
    /// The pending deltas less what the sent batches carry.
    ChallengeDeltas Unsent() const;
    void Send(const std::string& batch);
    void NotifyRecordChanged() const;
    void OnStateChangeFinish(const GameStateMessage::StateChange& change);

    Weak<IChallengeProgressOwner> m_Owner;
    ChallengeDeltas m_Deltas;
    uint64_t m_Layout = ChallengeKey::NewLayout();
    /// Whether `CountUpdate` counted since the last `FinishUpdate`.
    bool m_Untold = false;
    struct SentBatch {
        ChallengeDeltas Deltas;
        /// False once it failed, until it is sent again.
        bool Waiting = false;
    };
    /// Every batch sent and not confirmed, in the order they were first sent.
    OrderedMap<std::string, SentBatch> m_Sent;
    int32_t m_Failures = 0;
    double m_RetryAt = 0;
    bool m_Enabled = false;
};
