#include "core/pools/pool_director.h"

#include <algorithm>
#include <cmath>

#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/containers.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/prefetch.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

PoolRecord& PoolDirectorBase::Records::Add() {
    const auto index = static_cast<size_t>(m_Count++);
    if (index / BlockSize >= m_Blocks.size()) m_Blocks.push_back(std::make_unique<Block>());
    return (*m_Blocks[index / BlockSize])[index % BlockSize];
}

void PoolDirectorBase::Records::RetireInto(Records& retired) {
    for (std::unique_ptr<Block>& block : m_Blocks) retired.m_Blocks.push_back(std::move(block));
    Clear();
}

template <bool Late>
void PoolDirectorBase::Walk(const PoolLiveSet& live) {
    // Only the records in the live set are read: a free one would answer that it is not in use, and the pool may hold
    // thousands from earlier rooms. Instances that join the walk during it wait for the next one; one that a drive
    // starts again further on is driven, and one that it stops is not.
    //
    // Each is asked again once its drive is over, so that a use which the drive ended (a shot that met its target) is
    // let go at once: the next spawn of its pool finds it free without asking every instance in use. One with nothing
    // to drive is not asked twice, as nothing ran in between. One whose only driver keeps it is driven from the state
    // that the driver handed out, so that the walk reads that and the record, and nothing of the driver itself.
    const BusyScope busy(*this);
    const uint32_t generation = m_Generation;
    const int count = m_Records.Count();
    // A shot's step waits on its record, then on the driver's state that the record points to, then on the transform
    // that the state points to, and the shots' transforms lie apart: each is fetched a few records ahead, from what
    // was fetched a few records before, so that the misses of several shots overlap. By index, not by the live set:
    // a record that the walk passes over costs a look at one line, beside those that it reads. Only for a director
    // with many records (`FetchAheadFrom`).
    const bool fetches = count >= FetchAheadFrom;
    const auto directAt = [this, count](int index) -> const PoolDriveState* {
        if (index >= count) return nullptr;
        const PoolRecord& record = m_Records[index];
        // Only while its instance is in use is the state there to read.
        return record.Active ? record.Direct : nullptr;
    };
    // A hook that destroyed the director ends the walk; the records stay readable until it is over.
    for (int i = live.First(); i >= 0 && i < count && m_Generation == generation; i = live.Next(i + 1)) {
        if (!Late && fetches) {
            if (i + FetchRecordAhead < count) engine::Prefetch(&m_Records[i + FetchRecordAhead]);
            const PoolDriveState* soon = directAt(i + FetchStateAhead);
            const PoolDriveState* next = directAt(i + FetchStepAhead);
            if (soon || next) FetchAhead(soon, next);
        }
        PoolRecord& record = m_Records[i];
        if constexpr (Late) {
            if (!PoolInstance::Ask(record)) continue;
            record.Instance->LateUpdate();
        } else if (record.Active && PoolInstance::DrivenDirectly(record)) {
            // A shot in flight: its only driver keeps it, so it is in use and asks nothing before its step.
            if (!StepDirect(*record.Direct) && !PoolInstance::Drive(record)) continue;
        } else if (!PoolInstance::Ask(record) ||
                   (!(PoolInstance::DrivenDirectly(record) && StepDirect(*record.Direct)) &&
                    !PoolInstance::Drive(record))) {
            continue;
        }
        if (m_Generation != generation) return;
        PoolInstance::Ask(record);
    }
}

void PoolDirectorBase::OnCreate() {
    Chrono::Register(this);
    Chrono::RegisterLate(this);
}

void PoolDirectorBase::OnDestroy() {
    Chrono::Deregister(this);
    Chrono::DeregisterLate(this);
    ++m_Generation;
    for (const Ref<PoolInstance>& instance : AllInstances()) {
        instance->Teardown();
        instance->JoinFreeSet(nullptr, -1);
        instance->JoinLiveSet(0, nullptr, -1);
        instance->JoinLiveSet(1, nullptr, -1);
        instance->MoveRecord(nullptr);
    }
    m_LastTemplate = 0;
    m_LastPool = nullptr;
    if (m_Busy > 0) {
        for (auto& [id, pool] : m_Instances) m_Retired.push_back(pool);
        m_Records.RetireInto(m_RetiredRecords);
        m_HasRetired = true;
    }
    m_Instances.clear();
    m_Records.Clear();
    m_Updating = {};
    m_LateUpdating = {};
    m_Lifetimes.Clear();
}

void PoolDirectorBase::OnUpdate(double deltaTime) {
    for (int i = 0, count = m_Lifetimes.Count(); i < count; ++i) {
        const Ref<PoolLifetime> lifetime = m_Lifetimes.GetAt(i);
        if (lifetime && !lifetime->Update()) m_Lifetimes.RemoveAt(i);
    }
    Walk<false>(m_Updating);
}

void PoolDirectorBase::OnLateUpdate(double deltaTime) {
    Walk<true>(m_LateUpdating);
}

const Ref<engine::Transform>& PoolDirectorBase::GetTransform() {
    if (!m_Transform) {
        const Ref<engine::SceneObject> holder = engine::SceneObject::Create(TypeName());
        if (PersistAcrossScenes()) engine::KeepAcrossScenes(holder);
        m_Transform = holder->GetTransform();
    }
    return m_Transform;
}

std::vector<int32_t> PoolDirectorBase::GetIDs() const {
    std::vector<int32_t> ids;
    for (const auto& [id, pool] : m_Instances) ids.push_back(id);
    return ids;
}

void PoolDirectorBase::GetDebugItems(int32_t id, std::string& templateName,
                                     std::vector<Ref<PoolInstance>>& instances) const {
    templateName.clear();
    instances.clear();
    if (const auto* pool = FindValue(m_Instances, id)) {
        templateName = (*pool)->DebugTemplateName;
        instances.assign((*pool)->Instances.begin(), (*pool)->Instances.end());
    }
}

PoolDirectorBase::Placement PoolDirectorBase::AtOffset(const Parent& parent, Vector3 offsetPosition,
                                                       Quaternion offsetOrientation) {
    if (!parent) return {offsetPosition, offsetOrientation, nullptr};
    return {parent->Position() + parent->Rotation() * offsetPosition, parent->Rotation() * offsetOrientation, parent};
}

PoolDirectorBase::Placement PoolDirectorBase::AtLocator(const Parent& locator, bool child) {
    return {locator->Position(), locator->Rotation(), child ? locator : nullptr};
}

Ref<PoolInstance> PoolDirectorBase::Instantiate(const Template& original, const Placement& placement, bool autoLifetime,
                                                const Ref<Object>& owner) {
    // A hook of the spawn may add pools, which moves the map's values but not the pools, or destroy the director,
    // which keeps them until the spawn is over.
    Pool* const pool = PoolOf(original);
    const BusyScope spawning(*this);
    const uint32_t generation = m_Generation;
    const Parent parent = placement.Parent ? placement.Parent : GetTransform();
    const int limit = MaxFreeStanding();
    const bool freeStanding = limit > 0 && !placement.Parent && autoLifetime;
    if (freeStanding && !AdmitsFreeStanding(*pool, limit)) return nullptr;

    Ref<PoolInstance> instance = FirstFree(*pool);
    if (instance && instance->IsValid()) [[likely]] {
        instance->Start(placement.Position, placement.Rotation, parent, autoLifetime, owner);
    } else {
        instance = Make(*pool, std::move(instance), original, placement, parent, autoLifetime, owner, generation);
    }
    if (freeStanding && m_Generation == generation)
        pool->FreeStanding.push_back({instance->m_Record, instance->UseID()});
    return instance;
}

Ref<PoolInstance> PoolDirectorBase::Make(Pool& pool, Ref<PoolInstance> instance, const Template& original,
                                         const Placement& placement, const Parent& parent, bool autoLifetime,
                                         const Ref<Object>& owner, uint32_t generation) {
    if (instance) {
        Core::DebugUtil::Warning(TypeName(), ".Instantiate() Re-initializing ", original->Name(),
                                 " instance, ideally instances should never be invalidated");
        instance->Initialize(original, placement.Position, placement.Rotation, parent, autoLifetime, owner);
        return instance;
    }
    instance = NewInstance();
    instance->Initialize(original, placement.Position, placement.Rotation, parent, autoLifetime, owner);
    // A hook of the clone that destroyed the director leaves it to nobody: it is handed out, and kept by nothing
    // that is going.
    if (m_Generation == generation) Join(pool, instance);
    return instance;
}

void PoolDirectorBase::Join(Pool& pool, const Ref<PoolInstance>& instance) {
    // The record is taken once the clone is made, so that the records' order is the order in which the instances
    // joined, as spawns in the clone's hooks joined before it.
    const int record = m_Records.Count();
    instance->MoveRecord(&m_Records.Add());
    const int index = pool.Instances.Add(instance);
    if (index >= CountOf(pool.Records)) pool.Records.resize(static_cast<size_t>(index) + 1);
    pool.Records[static_cast<size_t>(index)] = instance->m_Record;
    instance->JoinFreeSet(&pool.Free, index);
    if (instance->RequiresUpdate()) instance->JoinLiveSet(0, &m_Updating, record);
    if (instance->RequiresLateUpdate()) instance->JoinLiveSet(1, &m_LateUpdating, record);
}

bool PoolDirectorBase::RestartInPlace(const Template& original, const Ref<PoolInstance>& instance, const Parent& parent,
                                      bool autoLifetime, const Ref<Object>& owner) {
    if (!parent && autoLifetime && MaxFreeStanding() > 0) return false;
    // A template that never spawned has no instance to play again, and a refusal makes it no pool.
    if (original.InstanceId() != m_LastTemplate && !m_Instances.contains(original.InstanceId())) return false;
    // Found as a spawn finds it, which keeps it as the last pool spawned from.
    Pool* const pool = PoolOf(original);
    const BusyScope restarting(*this);
    const int index = instance->m_PoolIndex;
    if (instance->m_FreeSet != &pool->Free || index < 0 || index >= pool->Instances.Count() ||
        pool->Instances[index] != instance)
        return false;
    // A spawn hands out the first free instance, and the kill would make this one free.
    if (const int free = pool->Free.First(); free >= 0 && free < index) return false;
    if (!instance->IsValid() || instance->GetTransform()->Parent() != (parent ? parent : GetTransform())) return false;
    return instance->RestartInUse(autoLifetime, owner);
}

bool PoolDirectorBase::HasRoomFreeStanding(const Template& original) {
    const BusyScope asking(*this);
    const int limit = MaxFreeStanding();
    return limit <= 0 || AdmitsFreeStanding(*PoolOf(original), limit);
}

bool PoolDirectorBase::TryKnownRoomFreeStanding(const Template& original, bool& room) const {
    if (!m_LastPool || original.InstanceId() != m_LastTemplate ||
        m_LastPool->FreeStandingFrame != engine::Time::FrameCount())
        return false;
    const int limit = MaxFreeStanding();
    room = limit <= 0 || CountOf(m_LastPool->FreeStanding) < limit;
    return true;
}

PoolDirectorBase::Pool* PoolDirectorBase::PoolOf(const Template& original) {
    const int32_t id = original.InstanceId();
    if (id == m_LastTemplate) return m_LastPool;
    std::shared_ptr<Pool>& kept = m_Instances[id];
    if (!kept) kept = std::make_shared<Pool>(Pool{original->Name()});
    m_LastTemplate = id;
    m_LastPool = kept.get();
    return m_LastPool;
}

void PoolDirectorBase::DropRetired() {
    m_HasRetired = false;
    m_Retired.clear();
    m_RetiredRecords.Clear();
}

bool PoolDirectorBase::AdmitsFreeStanding(Pool& pool, int limit) {
    // The uses that ended, or whose instance was handed out again, are dropped once a frame: an effect that played
    // out is found so a frame late at most, and a crowded frame asks no instance more than once.
    //
    // Asking a use that plays out by itself reads its instance and every part that plays, which lie apart in the heap.
    // One that said when last asked until when it certainly plays, and was neither stopped since nor lost its object,
    // would answer that it plays: until then only its record is read. Its object is still there while no object at
    // all was destroyed since it was last seen, as the instance holds its transform: only then is its lifetime read.
    if (const int frame = engine::Time::FrameCount(); pool.FreeStandingFrame != frame) {
        pool.FreeStandingFrame = frame;
        if (pool.FreeStanding.capacity() == 0) pool.FreeStanding.reserve(static_cast<size_t>(limit));
        const double now = engine::Time::Elapsed();
        const uint64_t destroyed = engine::DestroyedCount();
        std::erase_if(pool.FreeStanding, [now, destroyed](Pool::Use& use) {
            PoolRecord& record = *use.Record;
            if (record.UseID != use.UseID) return true;
            if (now < use.PlaysUntil && record.Active && !record.Has(PoolRecord::Stopped)) {
                if (use.AliveAt == destroyed) return false;
                if (record.Transform) {
                    use.AliveAt = destroyed;
                    return false;
                }
            }
            if (!PoolInstance::Ask(record)) return true;
            use.PlaysUntil = -std::numeric_limits<float>::infinity();
            if (record.TryingToStop && record.Has(PoolRecord::AsksInternal) && !record.Has(PoolRecord::Stopped)) {
                const double until = record.Instance->PlaysCertainlyUntil();
                // Rounded down, so that it is never later than what the instance said.
                auto kept = static_cast<float>(until);
                if (kept > until) kept = std::nextafter(kept, -std::numeric_limits<float>::infinity());
                use.PlaysUntil = kept;
            }
            return false;
        });
    }
    return CountOf(pool.FreeStanding) < limit;
}

Ref<PoolInstance> PoolDirectorBase::FirstFree(Pool& pool) {
    // An instance stops being in use when it is killed, which it tells the set at once, or when it has played out,
    // which only asking it finds. Those in use are asked only when no instance is known to be free, and at most once a
    // frame: an instance that is asked anyway each frame, as the world UI asks its texts, frees itself.
    if (const Ref<PoolInstance> free = FirstKnownFree(pool)) return free;
    if (const int frame = engine::Time::FrameCount(); pool.CheckedFrame != frame) {
        pool.CheckedFrame = frame;
        // Asking may free the instance, which changes only its own bit; it reads the records alone, unless one is
        // stopping and must ask its instance.
        const int count = std::min(pool.Instances.Count(), CountOf(pool.Records));
        for (int i = pool.Free.NextClear(0, count); i >= 0; i = pool.Free.NextClear(i + 1, count))
            PoolInstance::Ask(*pool.Records[static_cast<size_t>(i)]);
        return FirstKnownFree(pool);
    }
    return nullptr;
}

Ref<PoolInstance> PoolDirectorBase::FirstKnownFree(Pool& pool) {
    for (int i = pool.Free.First(); i >= 0; i = pool.Free.Next(i + 1)) {
        // Asking frees an invalid instance too; a free one stays free. The record is reached through the instance,
        // whose line the start that follows reads anyway, rather than through the pool's list of records.
        const Ref<PoolInstance>& instance = pool.Instances[i];
        if (!PoolInstance::Ask(*instance->m_Record)) return instance;
    }
    return nullptr;
}

bool PoolDirectorBase::HasPool(const Template& original) const {
    return m_Instances.contains(original->InstanceId());
}

int PoolDirectorBase::PoolSize(const Template& original) const {
    const auto* pool = FindValue(m_Instances, original->InstanceId());
    return pool ? (*pool)->Instances.Count() : 0;
}

void PoolDirectorBase::AddLifetime(const Ref<PoolInstance>& instance, float duration, bool killOnEnd) {
    m_Lifetimes.Add(New<PoolLifetime>(instance, duration, killOnEnd));
}

void PoolDirectorBase::RecallInstances() {
    for (const Ref<PoolInstance>& instance : AllInstances()) {
        if (instance->IsActive()) instance->Stop(true);
        if (instance->IsValid()) instance->GetTransform()->SetParent(GetTransform(), false);
    }
}

std::vector<Ref<PoolInstance>> PoolDirectorBase::AllInstances() const {
    std::vector<Ref<PoolInstance>> all;
    for (const auto& [id, pool] : m_Instances) all.insert(all.end(), pool->Instances.begin(), pool->Instances.end());
    return all;
}
