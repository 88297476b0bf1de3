#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/pools/pool_behaviour.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/life_watch.h"
#include "engine/base/math.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

/// Which instances of one pool are free, by their index in it. An instance keeps its bit true to its state, so that
/// a spawn finds the first free one without asking every instance in use.
class PoolFreeSet {
public:
    void Set(int index, bool free);
    bool IsFree(int index) const;
    /// The lowest free index from `from` on, or -1.
    int First(int from = 0) const;
    /// The same without the search's memory of the first free word, for a walk that goes on from a visited index.
    int Next(int from) const {
        auto word = static_cast<size_t>(from) / 64;
        if (word >= m_Words.size()) return -1;
        const uint64_t bits = m_Words[word] & ~uint64_t{0} << (from % 64);
        return bits ? static_cast<int>(word * 64) + std::countr_zero(bits) : NextInLaterWords(word + 1);
    }
    /// Goes up at every change of a bit, so that a walk which looked ahead knows whether what it found still holds.
    uint32_t Changes() const { return m_Changes; }
    /// The lowest index from `from` on and below `count` whose bit is clear, or -1.
    int NextClear(int from, int count) const {
        for (auto word = static_cast<size_t>(from) / 64; word * 64 < static_cast<size_t>(count); ++word) {
            uint64_t clear = word < m_Words.size() ? ~m_Words[word] : ~uint64_t{0};
            if (word == static_cast<size_t>(from) / 64) clear &= ~uint64_t{0} << (from % 64);
            if (const int left = count - static_cast<int>(word * 64); left < 64) clear &= (uint64_t{1} << left) - 1;
            if (clear) return static_cast<int>(word * 64) + std::countr_zero(clear);
        }
        return -1;
    }

private:
    int NextInLaterWords(size_t word) const;

    std::vector<uint64_t> m_Words;
    uint32_t m_Changes = 0;
    /// No word before it has a bit set, so that a search skips the run of words in use at the front.
    mutable size_t m_FirstWord = 0;
};

/// Which instances of a director's update or late-update walk are in use, by their index in that walk: a set bit is an
/// instance in use. The instances keep it true, so that a walk visits only those and costs nothing for the free ones.
using PoolLiveSet = PoolFreeSet;

class PoolInstance;

/// What a director's walks and spawns read of one instance, kept by the director in the order in which it made its
/// instances, which is the order of its walks: whether it is in use, whether it ends by itself, and the behaviours
/// that answer and are driven first (most often the only ones). A walk reads these one after the other and reaches
/// into the instance only when the record says that it must. The instance keeps it true.
///
/// The references are kept by the instance's own lists as well; those lists hold the rest, from the second on.
///
/// A first driver that is also the first keeper may hand out the state of its updates (`IPoolUpdate::DriveState`):
/// while that says that it keeps the instance, a walk asks and drives the instance from the record and that state, and
/// reads neither the behaviour nor its lifetime, nor the transform's.
struct PoolRecord {
    enum Flag : uint8_t {
        /// `IsActiveInternal` can answer true.
        AsksInternal = 1 << 0,
        /// `m_Updates` has a first entry, which `Driver` holds, and has more than one.
        HasDriver = 1 << 1,
        MoreDrivers = 1 << 2,
        /// The same of `m_Interfaces` and `Keeper`.
        HasKeeper = 1 << 3,
        MoreKeepers = 1 << 4,
        /// `Stop` ran in the present use, so that what the instance said of its future before may no longer hold.
        Stopped = 1 << 5,
        /// The instance keeps `PlaysInternally` true to what `IsActiveInternal` would answer, which is then not asked:
        /// the stopping texts and animations of the world UI are asked several times a frame.
        ToldInternal = 1 << 6,
        PlaysInternally = 1 << 7,
    };

    Ref<IPoolUpdate> Driver;
    Ref<IPoolBehaviour> Keeper;
    /// The clone's transform, which tests false once its scene object is gone.
    engine::LifeWatch Transform;
    /// Kept by its director's pool.
    PoolInstance* Instance = nullptr;
    /// The driver's own state, when it hands one out; it lasts as long as the driver.
    PoolDriveState* Direct = nullptr;
    uint32_t UseID = 0;
    bool Active = false;
    bool TryingToStop = false;
    uint8_t Flags = AsksInternal;

    bool Has(Flag flag) const { return (Flags & flag) != 0; }
};

/// One pooled clone of a template. A subclass knows how its kind of object starts, stops and finishes; its hooks run
/// after those of the clone's behaviours.
class PoolInstance : public virtual Object {
    friend class PoolDirectorBase;

public:
    PoolInstance() { m_OwnRecord.Instance = this; }
    PoolInstance(const PoolInstance&) = delete;
    PoolInstance& operator=(const PoolInstance&) = delete;

    const Ref<engine::Transform>& GetTransform() const { return m_Transform; }
    /// The scene object's name.
    virtual std::string ToString() const;

    /// Clones the template and plays the clone. With `autoLifetime` it is free again once nothing keeps it alive.
    void Initialize(const Ref<engine::SceneObject>& original, Vector3 position, Quaternion rotation,
                    const Ref<engine::Transform>& parent, bool autoLifetime, const Ref<Object>& owner);
    /// Plays a free instance again, or one that `IsFreeToRestart` left in use.
    void Start(Vector3 position, Quaternion rotation, const Ref<engine::Transform>& parent, bool autoLifetime,
               const Ref<Object>& owner);
    /// Plays a free instance again where it stands, under the parent that it has, as `Start` does when given the
    /// pose and parent that it already has: its last user knows that nothing moved it since. One that
    /// `IsFreeToRestart` found played out but left in use is taken from there, as it would be once freed.
    void Restart(bool autoLifetime, const Ref<Object>& owner);
    /// Whether `Restart` may play it again now: it is free, or `IsActive` would free it. One that has played out
    /// and whose finish would change nothing (`FinishIsQuiet`) stays in use, so that the restart that follows passes
    /// it through the free set and its end for nothing: a shot's trail, stopped at the end of each flight, is asked
    /// this at the start of the next.
    bool IsFreeToRestart();
    /// Plays an instance that is in use again from its start, where it stands and under the parent that it has: what
    /// `Stop(true)` and then a `Start` at its own pose and parent would do, without switching its scene object off and
    /// on, which is most of their cost. Only for a kind that can (`RestartsInUse`); false, having changed nothing, for
    /// any other, and for one that is free, torn down or has lost its object. Its pool's own choice of instance is its
    /// director's to keep (`PoolDirectorBase::RestartInPlace`).
    bool RestartInUse(bool autoLifetime, const Ref<Object>& owner);
    /// Without `kill` the scene object stays active, and the instance is in use until nothing keeps it alive.
    void Stop(bool kill = false);
    /// From now on `Stop` does nothing.
    void Teardown() { m_Teardown = true; }

    /// Whether its scene object still exists: a spawn asks every instance that it hands out.
    bool IsValid() const { return TransformLives(); }
    /// Whether it is in use. This is also what frees an instance that has finished. As `Ask` answers, but an instance
    /// in use that is not stopping reads its transform's lifetime only once an object was destroyed since it last did:
    /// the world UI asks each of its objects every frame.
    bool IsActive() {
        PoolRecord& record = *m_Record;
        if (record.Active && !KeptByDriver(record) && (record.TryingToStop || !TransformLives())) CheckFinished(record);
        return record.Active;
    }
    /// `IsActive` of the record's instance, read from the record: a walk that reaches the record asks it so.
    [[gnu::always_inline]] static bool Ask(PoolRecord& record) {
        // Only one that is stopping, or whose object is gone, can have finished; one whose driver says that it keeps
        // it has not, and its object is there. The driver's word comes first, so that a kept one's transform is not
        // asked whether it lives.
        if (record.Active && !KeptByDriver(record) && (record.TryingToStop || !record.Transform)) CheckFinished(record);
        return record.Active;
    }
    /// Whether the record's first driver hands out its state and says there that it keeps the instance: then it is
    /// awake and not destroyed, so that its object and the transform are there, and its `KeepAlive` answers true, so
    /// that the instance is in use, and its update is its director's `StepDirect` of that state.
    [[gnu::always_inline]] static bool KeptByDriver(const PoolRecord& record) {
        return record.Direct && record.Direct->Keeps;
    }
    /// `Update` of the record's instance, the first behaviour driven from the record. False when there is nothing to
    /// drive, so that nothing can have changed since it was asked.
    static bool Drive(PoolRecord& record);
    /// Whether the record's update is its director's `StepDirect` of the driver's state: the driver is the only one,
    /// and keeps the instance.
    [[gnu::always_inline]] static bool DrivenDirectly(const PoolRecord& record) {
        return record.Direct && record.Direct->Keeps && !record.Has(PoolRecord::MoreDrivers);
    }
    /// Keeps its state in `record` from now on, which its director keeps in the order of its walks; null takes it
    /// back into the instance, as the director goes.
    void MoveRecord(PoolRecord* record);
    /// Keeps the bit at `index` of `freeSet` true to its state from now on; null leaves the set it was in.
    void JoinFreeSet(PoolFreeSet* freeSet, int index);
    /// Keeps the bit at `index` of `liveSet` set while it is in use from now on; `walk` 0 is the update walk, 1 the
    /// late-update one, and null leaves the set it was in.
    void JoinLiveSet(int walk, PoolLiveSet* liveSet, int index);
    /// Differs for each spawn of this instance.
    uint32_t UseID() const { return m_Record->UseID; }

    bool RequiresUpdate() const { return !m_Updates.empty() || m_AskedEachFrame; }
    bool RequiresLateUpdate() const { return !m_LateUpdates.empty(); }
    void Update() { UpdateFrom(0); }
    void LateUpdate() {
        for (size_t i = 0; i < m_LateUpdates.size(); ++i) {
            if (const Ref<IPoolLateUpdate> behaviour = m_LateUpdates[i]) behaviour->OnLateUpdate();
        }
    }

    /// The first behaviour that is a `T`.
    template <class T>
    Ref<T> GetFXInterface() const {
        for (const Ref<IPoolBehaviour>& behaviour : m_Interfaces) {
            if (Ref<T> match = Cast<T>(behaviour)) return match;
        }
        return nullptr;
    }

protected:
    /// True while the object is still playing.
    virtual bool IsActiveInternal() = 0;
    /// Once per clone; `OnStart` is not called for its first use.
    virtual void OnInitialize(const Ref<engine::SceneObject>& original) = 0;
    virtual void OnStart() = 0;
    virtual void OnStop(bool kill) = 0;
    /// Once it has ended by itself, as it is freed: what it still shows beyond what has played out goes. Not called
    /// for a kill, nor once its object is gone.
    virtual void OnFinished() {}
    /// Whether `OnFinished` would change nothing now, so that a use that has played out may be played again without
    /// it. Asked only of one that is stopping and valid.
    virtual bool FinishIsQuiet() const { return false; }
    /// Whether `RestartInUse` may play it again in place: `OnRestartInUse` then does to its parts what its
    /// `OnStop(true)` and the switch of its scene object off and on would, so that only the switch is left out.
    virtual bool RestartsInUse() const { return false; }
    /// For `RestartInUse`, between its behaviours' `OnStop(true)` and their `OnReset`: what its own `OnStop(true)` and
    /// the switch off and on do to its parts, leaving the object on. `OnStart` follows, as after a start.
    virtual void OnRestartInUse() {}

    /// Whether `IsActiveInternal` can ever answer true; one that cannot is not asked. Read once, as the clone is made.
    virtual bool HasInternalActivity() const { return true; }
    /// The game time (`Time::Elapsed`) before which `IsActiveInternal` certainly answers true, as long as the instance
    /// is neither stopped nor started again; minus infinity when nothing is certain. The free-standing cap asks it
    /// instead of asking each of its uses every frame.
    virtual double PlaysCertainlyUntil() { return -std::numeric_limits<double>::infinity(); }
    /// Whether `IsActiveInternal`'s answer changes only where the instance then calls `TellPlaysInternally`, so that
    /// the record keeps it and no ask reaches into the instance. Read once, as the clone is made.
    virtual bool TellsInternalActivity() const { return false; }
    /// What `IsActiveInternal` now answers, from an instance that `TellsInternalActivity`.
    void TellPlaysInternally(bool playing) {
        m_Record->Flags =
            playing ? m_Record->Flags | PoolRecord::PlaysInternally : m_Record->Flags & ~PoolRecord::PlaysInternally;
    }

    /// The scene object of `m_Transform`, which lives as long as the transform does: while `IsValid`, a start or a stop
    /// switches it through this, and reads neither the transform's way to it nor its lifetime.
    engine::SceneObject& OwnObject() const { return *m_Object; }

    // What a start and a stop read of the instance lies first, in its first two cache lines: a shot's start and stop
    // are one use each of its own instance and of its trail's, which lie apart in the heap.
    Ref<engine::Transform> m_Transform;
    engine::SceneObject* m_Object = nullptr;

private:
    /// `engine::DestroyedCount` when the transform, which it holds since, was last found alive: while the count stands,
    /// it still lives, and `IsValid` and `IsActive` read nothing of its lifetime.
    mutable uint64_t m_TransformSeenAt = NeverSeen;
    /// Its own record until a director keeps one for it, and again once that director is gone.
    PoolRecord* m_Record = &m_OwnRecord;
    PoolFreeSet* m_FreeSet = nullptr;
    int m_PoolIndex = -1;

protected:
    /// Set in `OnInitialize` by an instance that goes on showing something once it has finished, until `OnFinished`
    /// takes it away: the update walk then asks it each frame, as it asks those with behaviours to drive, while it is
    /// stopping (one that is held and not stopping cannot have finished).
    bool m_AskedEachFrame = false;

private:
    bool m_Teardown = false;
    /// It has no behaviour to drive and is only asked each frame (`m_AskedEachFrame`): a held effect that only follows
    /// its parent, as a shot's trail does. Until it is stopping it cannot finish, so the update walk leaves it out.
    bool m_WalkedOnlyWhileStopping = false;
    /// The live sets of the update walk (0) and the late-update walk (1) that it keeps its bits in, and its index in
    /// each: the sets first, then the indexes, which pack tighter so.
    std::array<PoolLiveSet*, 2> m_WalkSets{};
    std::array<int32_t, 2> m_WalkIndexes{-1, -1};
    /// The behaviours in the order of their passes.
    std::vector<Ref<IPoolBehaviour>> m_InPasses;

protected:
    /// In hierarchy order. A subclass changes it only in its `OnInitialize`.
    std::vector<Ref<IPoolBehaviour>> m_Interfaces;

private:
    std::vector<Ref<IPoolUpdate>> m_Updates;

    enum class Missing { Skip, Warn };

    /// Runs the hook on each behaviour, pass by pass.
    template <class Hook>
    void RunPasses(Missing missing, Hook hook);
    void OrderPasses();
    void Play(const Ref<Object>& owner);
    /// What a start does once the instance is in its place.
    void Replay(const Ref<Object>& owner);
    /// Frees the record's instance when it has finished. The walks ask this of every instance in use twice a frame,
    /// so the answer of the first behaviour, most often the only one that keeps its instance, is read from the record.
    [[gnu::always_inline]] static void CheckFinished(PoolRecord& record) {
        if (!(record.Transform && (!record.TryingToStop || IsPlaying(record)))) record.Instance->Finish();
    }
    static bool IsPlaying(PoolRecord& record) {
        if (record.Has(PoolRecord::AsksInternal) &&
            (record.Has(PoolRecord::ToldInternal) ? record.Has(PoolRecord::PlaysInternally)
                                                  : record.Instance->IsActiveInternal()))
            return true;
        if (!record.Has(PoolRecord::HasKeeper)) return false;
        if (record.Keeper) {
            if (record.Keeper->KeepAlive()) return true;
            return record.Has(PoolRecord::MoreKeepers) && record.Instance->IsKeptAliveFrom(1);
        }
        return record.Instance->IsKeptAliveFrom(0);
    }
    void Finish();
    static constexpr uint64_t NeverSeen = ~uint64_t{0};
    bool TransformLives() const {
        const uint64_t destroyed = engine::DestroyedCount();
        if (m_TransformSeenAt == destroyed) return true;
        if (!m_Transform) return false;
        m_TransformSeenAt = destroyed;
        return true;
    }
    /// Sets whether it is in use and whether it is stopping, and keeps its bits in the free and live sets true to it.
    void SetState(bool active, bool stopping);
    /// Whether its bit in the update walk's live set is set: while it is in use, and for one that is only asked each
    /// frame, only while it is stopping, as until then there is nothing to find out.
    bool InUpdateWalk() const { return m_Record->Active && (m_Record->TryingToStop || !m_WalkedOnlyWhileStopping); }
    /// Drives the behaviours of `m_Updates` from `index` on.
    void UpdateFrom(size_t index);
    /// Whether a behaviour from `index` on keeps it; an empty one is reported and passed over.
    bool IsKeptAliveFrom(size_t index);
    void WarnOfMissingBehaviour() const;
    /// Brings the record's behaviours and transform up to date, once the behaviour lists are made.
    void FillRecord();

    std::vector<Ref<IPoolLateUpdate>> m_LateUpdates;
    /// In use only while no director keeps the record.
    PoolRecord m_OwnRecord;
};

/// A pending timed stop of one use of an instance.
class PoolLifetime : public virtual Object {
public:
    /// `lifetime` is in seconds of game time.
    PoolLifetime(const Ref<PoolInstance>& instance, float lifetime, bool killOnEnd);

    /// True while it is still waiting.
    bool Update();

private:
    Ref<PoolInstance> m_Instance;
    uint32_t m_UseID;
    double m_TimeStamp;
    bool m_KillOnEnd;
};
