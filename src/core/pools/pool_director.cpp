#include "core/pools/pool_director.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/containers.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace {

/// Drives the instances in use, in the order of the walk. Only those in the live set are asked: a free one would answer
/// that it is not active, and the pool may hold thousands from earlier rooms. Instances that join the walk during it
/// wait for the next one; one that a drive starts again further on is driven, and one that it stops is not.
///
/// Each is asked again once its drive is over, so that a use which the drive ended (a shot that met its target) is let
/// go at once: the next spawn of its pool finds it free without asking every instance in use.
///
/// The instances lie apart in memory and a drive takes a while, so each step fetches the instance two on, and what the
/// next one points at. The two found ahead are the next steps unless the drive changed the set.
template <void (PoolInstance::*Drive)()>
void DriveActive(const PoolList<PoolInstance>& instances, const PoolLiveSet& live,
                 const std::vector<PoolPlace>& places) {
    const int count = instances.Count();
    const int noted = std::min(count, CountOf(places));
    int i = live.First();
    int next = i >= 0 ? live.Next(i + 1) : -1;
    while (i >= 0 && i < count) {
        int after = -1;
        if (next >= 0 && next < count) {
            after = live.Next(next + 1);
            if (after >= 0 && after < noted) places[after].Fetch();
            if (const PoolInstance* coming = instances.PeekAt(next)) coming->FetchAhead();
        }
        const uint32_t changes = live.Changes();
        if (const Ref<PoolInstance> instance = instances.GetAt(i); instance && instance->IsActive()) {
            (*instance.*Drive)();
            instance->IsActive();
        }
        if (live.Changes() == changes) {
            i = next;
            next = after;
        } else {
            i = live.Next(i + 1);
            next = i >= 0 ? live.Next(i + 1) : -1;
        }
    }
}

/// Adds the instance to the walk, noting where it lies, and gives its index.
int JoinWalk(PoolList<PoolInstance>& instances, std::vector<PoolPlace>& places, const Ref<PoolInstance>& instance) {
    const int index = instances.Add(instance);
    if (index >= CountOf(places)) places.resize(static_cast<size_t>(index) + 1);
    places[static_cast<size_t>(index)] = instance->Place();
    return index;
}

} // namespace

void PoolDirectorBase::OnCreate() {
    Chrono::Register(this);
    Chrono::RegisterLate(this);
}

void PoolDirectorBase::OnDestroy() {
    Chrono::Deregister(this);
    Chrono::DeregisterLate(this);
    for (const Ref<PoolInstance>& instance : AllInstances()) {
        instance->Teardown();
        instance->JoinFreeSet(nullptr, -1);
        instance->JoinLiveSet(0, nullptr, -1);
        instance->JoinLiveSet(1, nullptr, -1);
    }
    m_LastTemplate = 0;
    m_LastPool = nullptr;
    if (m_Spawning > 0) {
        for (auto& [id, pool] : m_Instances) m_Retired.push_back(pool);
    }
    m_Instances.clear();
    m_UpdateInstances.Clear();
    m_LateUpdateInstances.Clear();
    m_UpdatePlaces.clear();
    m_LateUpdatePlaces.clear();
    m_Lifetimes.Clear();
}

void PoolDirectorBase::OnUpdate(double deltaTime) {
    for (int i = 0, count = m_Lifetimes.Count(); i < count; ++i) {
        const Ref<PoolLifetime> lifetime = m_Lifetimes.GetAt(i);
        if (lifetime && !lifetime->Update()) m_Lifetimes.RemoveAt(i);
    }
    DriveActive<&PoolInstance::Update>(m_UpdateInstances, m_Updating, m_UpdatePlaces);
}

void PoolDirectorBase::OnLateUpdate(double deltaTime) {
    DriveActive<&PoolInstance::LateUpdate>(m_LateUpdateInstances, m_LateUpdating, m_LateUpdatePlaces);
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
    const SpawnScope spawning(*this);
    const Parent parent = placement.Parent ? placement.Parent : GetTransform();
    const int limit = MaxFreeStanding();
    const bool freeStanding = limit > 0 && !placement.Parent && autoLifetime;
    if (freeStanding && !AdmitsFreeStanding(*pool, limit)) return nullptr;

    Ref<PoolInstance> instance = FirstFree(*pool);
    if (instance && !instance->IsValid()) {
        Core::DebugUtil::Warning(TypeName(), ".Instantiate() Re-initializing ", original->Name(),
                                 " instance, ideally instances should never be invalidated");
        instance->Initialize(original, placement.Position, placement.Rotation, parent, autoLifetime, owner);
    } else if (instance) {
        instance->Start(placement.Position, placement.Rotation, parent, autoLifetime, owner);
    } else {
        instance = NewInstance();
        instance->Initialize(original, placement.Position, placement.Rotation, parent, autoLifetime, owner);
        instance->JoinFreeSet(&pool->Free, JoinWalk(pool->Instances, pool->Places, instance));
        if (instance->RequiresUpdate())
            instance->JoinLiveSet(0, &m_Updating, JoinWalk(m_UpdateInstances, m_UpdatePlaces, instance));
        if (instance->RequiresLateUpdate())
            instance->JoinLiveSet(1, &m_LateUpdating, JoinWalk(m_LateUpdateInstances, m_LateUpdatePlaces, instance));
    }
    if (freeStanding) pool->FreeStanding.push_back({instance, instance->UseID()});
    return instance;
}

bool PoolDirectorBase::HasRoomFreeStanding(const Template& original) {
    const int limit = MaxFreeStanding();
    return limit <= 0 || AdmitsFreeStanding(*PoolOf(original), limit);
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

PoolDirectorBase::SpawnScope::~SpawnScope() {
    if (--m_Director.m_Spawning == 0) m_Director.m_Retired.clear();
}

bool PoolDirectorBase::AdmitsFreeStanding(Pool& pool, int limit) {
    // The uses that ended, or whose instance was handed out again, are dropped once a frame: an effect that played
    // out is found so a frame late at most, and a crowded frame asks no instance more than once.
    if (const int frame = engine::Time::FrameCount(); pool.FreeStandingFrame != frame) {
        pool.FreeStandingFrame = frame;
        if (pool.FreeStanding.capacity() == 0) pool.FreeStanding.reserve(static_cast<size_t>(limit));
        std::erase_if(pool.FreeStanding, [](const Pool::Use& use) {
            return !use.Instance || use.Instance->UseID() != use.UseID || !use.Instance->IsActive();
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
        // Asking may free the instance, which changes only its own bit. The instances lie apart in memory, so each
        // step fetches the one two on and what the next one points at, as the drive does.
        const int count = pool.Instances.Count();
        const int noted = std::min(count, CountOf(pool.Places));
        for (int i = pool.Free.NextClear(0, count); i >= 0;) {
            const int next = pool.Free.NextClear(i + 1, count);
            if (next >= 0) {
                if (const int after = pool.Free.NextClear(next + 1, count); after >= 0 && after < noted)
                    pool.Places[static_cast<size_t>(after)].Fetch();
                if (const PoolInstance* coming = pool.Instances.PeekAt(next)) coming->FetchAhead();
            }
            pool.Instances[i]->IsActive();
            i = next;
        }
        return FirstKnownFree(pool);
    }
    return nullptr;
}

Ref<PoolInstance> PoolDirectorBase::FirstKnownFree(Pool& pool) {
    for (int i = pool.Free.First(); i >= 0; i = pool.Free.Next(i + 1)) {
        const Ref<PoolInstance> instance = pool.Instances[i];
        // Asking frees an invalid instance too; a free one stays free.
        if (!instance->IsActive()) return instance;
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
