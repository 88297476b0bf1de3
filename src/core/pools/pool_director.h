#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/pools/pool_instance.h"
#include "core/pools/pool_list.h"
#include "core/services/director.h"
#include "core/time/updatable.h"
#include "engine/scene/time.h"

/// Keeps every instance that it ever cloned, by template, and hands a free one out again. It never destroys their
/// scene objects. Use it through `PoolDirector`; an override of a hook calls this class's too.
class PoolDirectorBase : public IDirector, public IUpdatable, public ILateUpdatable {
public:
    /// The capacity that a template's pool starts with; it is no limit.
    static constexpr int MAX_INSTANCES = 30;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;
    void OnLateUpdate(double deltaTime) override;

    /// The holder of the instances that were given no parent; made again whenever it is missing.
    const Ref<engine::Transform>& GetTransform();

    /// The instance ids of the templates that have a pool.
    std::vector<int32_t> GetIDs() const;
    void GetDebugItems(int32_t id, std::string& templateName, std::vector<Ref<PoolInstance>>& instances) const;

protected:
    using Template = Ref<engine::SceneObject>;
    using Parent = Ref<engine::Transform>;

    struct Placement {
        Vector3 Position;
        Quaternion Rotation;
        Ref<engine::Transform> Parent;
    };

    /// Whether the holder outlasts scene loads.
    virtual bool PersistAcrossScenes() const { return false; }
    /// How many free-standing instances of one template (placed in the world with no parent and left to play out) may
    /// be in use at once; a spawn past that gives an empty reference. 0 sets no limit.
    virtual int MaxFreeStanding() const { return 0; }
    virtual Ref<PoolInstance> NewInstance() const = 0;
    /// One update of the driver whose state this is (`IPoolUpdate::DriveState`), as its `OnUpdate` would run it, for
    /// a director whose drivers hand out their states; false, having run nothing, for one that does not know them.
    /// The update walk calls it only while the state says that its driver keeps its instance.
    virtual bool StepDirect(PoolDriveState& state) { return false; }
    /// Asks for what the steps of drivers a few records ahead in the update walk read first to be brought into the
    /// cache: of `soon`, its state's lines, which nobody has read yet; of `next`, whose lines were asked for a few
    /// records before, what its step reaches through them. Either may be null; it changes nothing but timing.
    virtual void FetchAhead(const PoolDriveState* soon, const PoolDriveState* next) const {}

    static Placement AtOffset(const Parent& parent, Vector3 offsetPosition, Quaternion offsetOrientation);
    static Placement AtLocator(const Parent& locator, bool child);

    Ref<PoolInstance> Instantiate(const Template& original, const Placement& placement, bool autoLifetime,
                                  const Ref<Object>& owner);
    /// Plays the template's instance, which is in use, again in place (`PoolInstance::RestartInUse`), when a kill of it
    /// and then a spawn of the template under `parent` (the holder when empty) would hand out that very instance: it is
    /// of the template's pool, under that parent, and no free instance comes before it in the pool. The spawn must not
    /// be free-standing, as that would count a use. False, having changed nothing, otherwise.
    bool RestartInPlace(const Template& original, const Ref<PoolInstance>& instance, const Parent& parent,
                        bool autoLifetime, const Ref<Object>& owner);
    /// Whether a free-standing spawn of the template would be let through now.
    bool HasRoomFreeStanding(const Template& original);
    /// The same answer, when it needs no question to any instance: the template is the one spawned last, and its uses
    /// were asked in this frame. Runs no hook, so the caller need not hold the director.
    bool TryKnownRoomFreeStanding(const Template& original, bool& room) const;
    bool HasPool(const Template& original) const;
    /// How many instances the template's pool holds, in use or free; 0 while it has none.
    int PoolSize(const Template& original) const;
    void AddLifetime(const Ref<PoolInstance>& instance, float duration, bool killOnEnd);
    void RecallInstances();

private:
    /// The records of the director's instances, in the order in which they were made, in blocks that never move, so
    /// that each instance keeps a pointer to its own.
    class Records {
    public:
        int Count() const { return m_Count; }
        PoolRecord& operator[](int index) {
            return (*m_Blocks[static_cast<size_t>(index) / BlockSize])[static_cast<size_t>(index) % BlockSize];
        }
        /// A new record at the end.
        PoolRecord& Add();
        /// Leaves every block to `retired`, so that what points into them stays readable until that goes.
        void RetireInto(Records& retired);
        void Clear() { *this = Records(); }

    private:
        static constexpr size_t BlockSize = 64;
        /// A record fills one cache line, so a walk reads each record's line and no other.
        struct alignas(64) Block : std::array<PoolRecord, BlockSize> {};
        static_assert(sizeof(PoolRecord) == 64);

        std::vector<std::unique_ptr<Block>> m_Blocks;
        int m_Count = 0;
    };

    struct Pool {
        std::string DebugTemplateName;
        PoolList<PoolInstance> Instances{MAX_INSTANCES};
        /// Kept by the instances themselves.
        PoolFreeSet Free;
        /// The instances' records, by their index, so that the check of those in use reads only the records.
        std::vector<PoolRecord*> Records;
        /// The frame in which the instances in use were last asked whether they have finished.
        int CheckedFrame = -1;
        /// The free-standing uses handed out, while the limit is kept, and the frame in which those were last asked
        /// whether they still play.
        struct Use {
            PoolRecord* Record = nullptr;
            uint32_t UseID = 0;
            /// The game time before which it certainly still plays, as it said when last asked (rounded down), so
            /// that the sweep need not ask it again until then.
            float PlaysUntil = -std::numeric_limits<float>::infinity();
            /// `engine::DestroyedCount()` when its transform, which its instance holds, was last seen alive.
            uint64_t AliveAt = 0;
        };
        std::vector<Use> FreeStanding;
        int FreeStandingFrame = -1;
    };

    /// The template's pool, made when it has none.
    Pool* PoolOf(const Template& original);
    /// While a spawn or a walk runs, the pools and records outlive the director's destruction.
    class BusyScope {
    public:
        explicit BusyScope(PoolDirectorBase& director) : m_Director(director) { ++director.m_Busy; }
        ~BusyScope() {
            if (--m_Director.m_Busy == 0 && m_Director.m_HasRetired) m_Director.DropRetired();
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        PoolDirectorBase& m_Director;
    };

    /// Lets go of what was kept through the destruction, once nothing runs.
    void DropRetired();
    /// Whether one more free-standing use of the pool stays within the limit.
    bool AdmitsFreeStanding(Pool& pool, int limit);

    /// A free instance of the pool; while none is known to be free, those in use are asked, once a frame, whether
    /// they have finished.
    static Ref<PoolInstance> FirstFree(Pool& pool);
    static Ref<PoolInstance> FirstKnownFree(Pool& pool);
    /// Makes the clone that a spawn found no free instance for, or makes again in place one that lost its object;
    /// out of line, so that a spawn that reuses an instance runs a short body.
    [[gnu::noinline]] Ref<PoolInstance> Make(Pool& pool, Ref<PoolInstance> instance, const Template& original,
                                             const Placement& placement, const Parent& parent, bool autoLifetime,
                                             const Ref<Object>& owner, uint32_t generation);
    /// Gives the new instance a record and its places in the pool and the walks.
    void Join(Pool& pool, const Ref<PoolInstance>& instance);
    /// Drives the instances in use, in the order of the records: `late` picks the late-update walk.
    template <bool Late>
    void Walk(const PoolLiveSet& live);
    /// How many records ahead of the one that it drives the update walk fetches a record, a driver's state
    /// (`FetchAhead`'s `soon`) and what the step reaches through it (its `next`).
    static constexpr int FetchRecordAhead = 7;
    static constexpr int FetchStateAhead = 4;
    static constexpr int FetchStepAhead = 2;
    /// The walks of a director with fewer records fetch nothing ahead: their lines stay in the cache from frame to
    /// frame, and at 150 and 500 shots in flight the looks cost their instructions and took no time off the steps.
    static constexpr int FetchAheadFrom = 768;

    std::vector<Ref<PoolInstance>> AllInstances() const;

    /// Shared, because a hook that runs during a spawn may spawn from other templates.
    OrderedMap<int32_t, std::shared_ptr<Pool>> m_Instances;
    /// The pool of the template spawned last, by the template's instance id (never 0), so that a run of spawns of one
    /// template looks nothing up.
    int32_t m_LastTemplate = 0;
    Pool* m_LastPool = nullptr;
    int m_Busy = 0;
    /// Goes up as the director is destroyed, so that a walk or a spawn whose hook did it stops there.
    uint32_t m_Generation = 0;
    std::vector<std::shared_ptr<Pool>> m_Retired;
    Records m_RetiredRecords;
    bool m_HasRetired = false;
    Records m_Records;
    /// The records of the two walks' instances that are in use, by their index, kept by the instances: an instance
    /// takes part in the update walk when it has behaviours to drive or is asked each frame, in the late one when it
    /// has late behaviours.
    PoolLiveSet m_Updating;
    PoolLiveSet m_LateUpdating;
    PoolList<PoolLifetime> m_Lifetimes{30};
    Ref<engine::Transform> m_Transform;
};

/// The base of `TSingleton`, the registered director that pools instances of `TInstance`. Every static operation but
/// `Exists()` creates the director when it is missing. A spawn of a missing template gives an empty reference.
///
/// The director in the registry is kept from its `OnCreate` to its `OnDestroy`, so that a spawn looks nothing up: an
/// override of either hook calls `PoolDirector`'s.
template <class TInstance, class TSingleton>
class PoolDirector : public PoolDirectorBase {
public:
    static bool Exists() { return Director::Exists<TSingleton>(); }
    static Ref<TSingleton> Instance() {
        if (s_Current) return s_Current.Lock();
        return Director::GetOrCreate<TSingleton>();
    }
    /// Whether the template was ever spawned.
    static bool Exists(const Template& original) { return Instance()->HasPool(original); }
    /// How many instances of the template were cloned.
    static int Size(const Template& original) { return Instance()->PoolSize(original); }

    /// At a place in the world.
    static Ref<TInstance> Spawn(const Template& original, Vector3 position, Quaternion rotation, const Parent& parent,
                                bool autoLifetime, const Ref<Object>& owner = nullptr) {
        return SpawnAt(original, {position, rotation, parent}, autoLifetime, owner);
    }
    /// At an offset from the parent, whose scale plays no part.
    static Ref<TInstance> Spawn(const Template& original, const Parent& parent, Vector3 offsetPosition,
                                Quaternion offsetOrientation, bool autoLifetime, const Ref<Object>& owner = nullptr) {
        return SpawnAt(original, AtOffset(parent, offsetPosition, offsetOrientation), autoLifetime, owner);
    }
    /// Where the locator is; under it when `child` is set.
    static Ref<TInstance> Spawn(const Template& original, const Parent& locator, bool child, bool autoLifetime,
                                const Ref<Object>& owner = nullptr) {
        return SpawnAt(original, AtLocator(locator, child), autoLifetime, owner);
    }

    /// Whether a free-standing spawn of the template (no parent, and left to play out) would be let through now, so
    /// that a caller can skip working out its pose when it would not.
    static bool AdmitsFreeStanding(const Template& original) {
        if (!original) return false;
        // A crowded frame asks at every hit. Its uses are swept at its first question and only grow after it, so a
        // template refused once stays refused until the next frame: that is told from one remembered pair, without
        // the director or the pool.
        const int32_t id = original.InstanceId();
        const int frame = engine::Time::FrameCount();
        if (s_Refused.Template == id && s_Refused.Frame == frame) return false;
        bool room = false;
        if (const TSingleton* director = s_Current.Get();
            !director || !director->TryKnownRoomFreeStanding(original, room))
            room = Instance()->HasRoomFreeStanding(original);
        if (!room) s_Refused = {id, frame};
        return room;
    }

    /// Plays the instance, which is in use, again from its start where it stands, when killing it and spawning the
    /// template under the parent would hand it out again (`PoolDirectorBase::RestartInPlace`); false, having changed
    /// nothing, when the caller must kill and spawn.
    static bool RestartInUse(const Template& original, const Ref<PoolInstance>& instance, const Parent& parent,
                             bool autoLifetime, const Ref<Object>& owner = nullptr) {
        if (!original || !instance) return false;
        return Instance()->RestartInPlace(original, instance, parent, autoLifetime, owner);
    }

    /// Stops the instance's present use after so many seconds of game time.
    static void SetDuration(const Ref<PoolInstance>& instance, float duration, bool killOnEnd = false) {
        Instance()->AddLifetime(instance, duration, killOnEnd);
    }

    /// Kills all instances and moves them under the holder. Call it before destroying a hierarchy that may hold some.
    static void ProtectInstancesFromParentDestruction() { Instance()->RecallInstances(); }

    void OnCreate() override {
        PoolDirectorBase::OnCreate();
        s_Current = static_cast<TSingleton*>(this);
        s_Refused = {};
    }
    void OnDestroy() override {
        if (s_Current == this) s_Current = nullptr;
        s_Refused = {};
        PoolDirectorBase::OnDestroy();
    }

private:
    static Ref<TInstance> SpawnAt(const Template& original, const Placement& placement, bool autoLifetime,
                                  const Ref<Object>& owner) {
        if (!original) return nullptr;
        return static_cast<TInstance*>(Instance()->Instantiate(original, placement, autoLifetime, owner).Get());
    }

    Ref<PoolInstance> NewInstance() const final { return New<TInstance>(); }

    /// The director that the registry holds, while it does.
    static inline constinit Weak<TSingleton> s_Current;
    /// The template whose free-standing spawns were last refused, by instance id, and the frame in which they were.
    struct Refusal {
        int32_t Template = 0;
        int Frame = -1;
    };
    static inline constinit Refusal s_Refused{};
};
