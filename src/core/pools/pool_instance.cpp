#include "core/pools/pool_instance.h"

#include <bit>
#include <cstddef>

#include "core/logging/debug_util.h"
#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

using engine::SceneObject;
using engine::Transform;

QUOR_ENUM(PoolOrder, First, Second, Third, Last);

namespace {

/// The pose of a UI template is relative to the parent, any other is in world space.
Ref<Transform> CloneAt(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation,
                       const Ref<Transform>& parent) {
    // The clone stays dormant here until it is posed, so that its creation callbacks find it in its place.
    const Ref<SceneObject> staging = SceneObject::CreateDormant("Staging", TypeOf<Transform>());
    const Ref<Transform> clone = Instantiate(original, staging->GetTransform())->GetTransform();
    const bool isLocal = Is<engine::RectTransform>(clone);
    clone->SetLocalPosition(isLocal ? position : parent->InverseTransformPoint(position));
    clone->SetLocalRotation(isLocal ? rotation : engine::Inverse(parent->Rotation()) * rotation);
    clone->SetParent(parent, false);
    DestroyImmediate(staging);
    return clone;
}

template <class T>
std::vector<Ref<T>> Implementers(const std::vector<Ref<IPoolBehaviour>>& behaviours) {
    std::vector<Ref<T>> implementers;
    for (const Ref<IPoolBehaviour>& behaviour : behaviours) {
        if (Is<T>(behaviour)) implementers.push_back(Cast<T>(behaviour));
    }
    return implementers;
}

/// Goes by index, because a hook that destroys its clone and spawns again has the list refilled.
template <class T, class Visit>
void ForEach(const std::vector<Ref<T>>& list, Visit visit) {
    for (size_t i = 0; i < list.size(); ++i) visit(Ref<T>(list[i]));
}

} // namespace

template <class Hook>
void PoolInstance::RunPasses(Missing missing, Hook hook) {
    ForEach(m_InPasses, [&](const Ref<IPoolBehaviour>& behaviour) {
        if (behaviour) {
            hook(*behaviour);
        } else if (missing == Missing::Warn) {
            WarnOfMissingBehaviour();
        }
    });
}

void PoolInstance::OrderPasses() {
    // A stop walks the behaviours' list: its bounds lie in the instance's second line, with what a start reads.
    static_assert(offsetof(PoolInstance, m_Interfaces) + 2 * sizeof(void*) <= 128);
    // Each behaviour keeps its pass for the life of the clone, so the passes are laid out once: a stable sort keeps
    // the hierarchy's order within a pass.
    m_InPasses = m_Interfaces;
    std::ranges::stable_sort(m_InPasses, {},
                             [](const Ref<IPoolBehaviour>& behaviour) { return behaviour->ExecutionOrder(); });
}

std::string PoolInstance::ToString() const {
    return IsValid() ? m_Transform->Name() : "InvalidFXInstance";
}

void PoolInstance::Initialize(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation,
                              const Ref<Transform>& parent, bool autoLifetime, const Ref<Object>& owner) {
    ++m_Record->UseID;
    m_Record->Flags &= ~PoolRecord::Stopped;
    m_Transform = CloneAt(original, position, rotation, parent);
    m_Object = m_Transform->GetSceneObject().Get();
    m_TransformSeenAt = NeverSeen;
    m_Record->Transform = engine::LifeWatch(m_Transform.Get());
    m_Transform->SetName(Format("{0}({1})", original->Name(), m_Transform->GetSceneObject().InstanceId()));
    m_Transform->GetComponentsInChildren(true, m_Interfaces);
    OrderPasses();

    RunPasses(Missing::Skip, [](IPoolBehaviour& behaviour) { behaviour.OnInitialize(); });
    Play(owner);
    m_Updates = Implementers<IPoolUpdate>(m_Interfaces);
    m_LateUpdates = Implementers<IPoolLateUpdate>(m_Interfaces);
    OnInitialize(original);
    FillRecord();
    m_WalkedOnlyWhileStopping = m_Updates.empty() && m_AskedEachFrame;

    SetState(true, autoLifetime);
}

void PoolInstance::Start(Vector3 position, Quaternion rotation, const Ref<Transform>& parent, bool autoLifetime,
                         const Ref<Object>& owner) {
    ++m_Record->UseID;
    m_Record->Flags &= ~PoolRecord::Stopped;
    SetState(true, autoLifetime);

    // Most uses play under the parent of the last one, where the move would change nothing.
    if (!parent || m_Transform->Parent() != parent)
        m_Transform->SetParent(parent, !Is<engine::RectTransform>(m_Transform));
    m_Transform->SetPositionAndRotation(position, rotation);
    Replay(owner);
}

void PoolInstance::Restart(bool autoLifetime, const Ref<Object>& owner) {
    ++m_Record->UseID;
    m_Record->Flags &= ~PoolRecord::Stopped;
    SetState(true, autoLifetime);
    Replay(owner);
}

bool PoolInstance::IsFreeToRestart() {
    PoolRecord& record = *m_Record;
    if (!record.Active || KeptByDriver(record) || !record.TryingToStop || !TransformLives() || !FinishIsQuiet())
        return !IsActive();
    // As `CheckFinished` would find it, short of freeing it.
    return !IsPlaying(record);
}

void PoolInstance::Replay(const Ref<Object>& owner) {
    // Only a valid instance is started again.
    m_Object->SetActive(true);
    RunPasses(Missing::Warn, [](IPoolBehaviour& behaviour) { behaviour.OnReset(); });
    Play(owner);
    OnStart();
}

bool PoolInstance::RestartInUse(bool autoLifetime, const Ref<Object>& owner) {
    // A torn-down instance would ignore the stop and play on; one that has lost its object would be made again.
    if (m_Teardown || !m_Record->Active || !IsValid() || !RestartsInUse()) return false;
    // The stop's part: its behaviours hear of the kill, then the instance, whose object stays on.
    m_Record->Flags |= PoolRecord::Stopped;
    ForEach(m_Interfaces, [&](const Ref<IPoolBehaviour>& behaviour) {
        if (behaviour) {
            behaviour->OnStop(true);
        } else {
            WarnOfMissingBehaviour();
        }
    });
    OnRestartInUse();
    // The start's part, in a use of its own: it stays in use throughout, so its free and live bits are as they were.
    ++m_Record->UseID;
    m_Record->Flags &= ~PoolRecord::Stopped;
    SetState(true, autoLifetime);
    RunPasses(Missing::Warn, [](IPoolBehaviour& behaviour) { behaviour.OnReset(); });
    Play(owner);
    OnStart();
    return true;
}

void PoolInstance::Stop(bool kill) {
    if (m_Teardown) return;
    m_Record->Flags |= PoolRecord::Stopped;
    if (kill) {
        SetState(false, m_Record->TryingToStop);
    } else {
        SetState(m_Record->Active, true);
    }

    ForEach(m_Interfaces, [&](const Ref<IPoolBehaviour>& behaviour) {
        if (behaviour) {
            behaviour->OnStop(kill);
        } else {
            WarnOfMissingBehaviour();
        }
    });
    OnStop(kill);
    if (kill && IsValid()) m_Object->SetActive(false);
}

void PoolInstance::MoveRecord(PoolRecord* record) {
    PoolRecord* const to = record ? record : &m_OwnRecord;
    if (to == m_Record) return;
    *to = std::move(*m_Record);
    *m_Record = PoolRecord{};
    to->Instance = this;
    m_Record = to;
}

void PoolInstance::JoinFreeSet(PoolFreeSet* freeSet, int index) {
    m_FreeSet = freeSet;
    m_PoolIndex = index;
    if (m_FreeSet) m_FreeSet->Set(m_PoolIndex, !m_Record->Active);
}

void PoolInstance::JoinLiveSet(int walk, PoolLiveSet* liveSet, int index) {
    At(m_WalkSets, walk) = liveSet;
    At(m_WalkIndexes, walk) = index;
    if (liveSet) liveSet->Set(index, walk == 0 ? InUpdateWalk() : m_Record->Active);
}

void PoolInstance::SetState(bool active, bool stopping) {
    PoolRecord& record = *m_Record;
    const bool walked = InUpdateWalk();
    const bool changed = active != record.Active;
    record.Active = active;
    record.TryingToStop = stopping;
    if (record.Direct) record.Direct->Watched = active;
    if (changed) {
        if (m_FreeSet) m_FreeSet->Set(m_PoolIndex, !active);
        if (PoolLiveSet* late = m_WalkSets[1]) late->Set(m_WalkIndexes[1], active);
    }
    if (PoolLiveSet* update = m_WalkSets[0]; update && InUpdateWalk() != walked) update->Set(m_WalkIndexes[0], !walked);
}

void PoolInstance::Finish() {
    SetState(false, m_Record->TryingToStop);
    if (IsValid()) OnFinished();
}

bool PoolInstance::Drive(PoolRecord& record) {
    if (!record.Has(PoolRecord::HasDriver)) return false;
    // The hook may spawn again, which may make the clone again in place and refill the record: the rest are read from
    // the instance, which the caller keeps.
    PoolInstance& instance = *record.Instance;
    const bool more = record.Has(PoolRecord::MoreDrivers);
    if (const Ref<IPoolUpdate> first = record.Driver) first->OnUpdate();
    if (more) instance.UpdateFrom(1);
    return true;
}

void PoolInstance::UpdateFrom(size_t index) {
    // By index, because a hook that destroys its clone and spawns again has the list refilled; each behaviour is kept
    // through its own hook.
    for (; index < m_Updates.size(); ++index) {
        if (const Ref<IPoolUpdate> behaviour = m_Updates[index]) behaviour->OnUpdate();
    }
}

void PoolInstance::Play(const Ref<Object>& owner) {
    RunPasses(Missing::Skip, [&](IPoolBehaviour& behaviour) { behaviour.OnPlay(owner); });
}

bool PoolInstance::IsKeptAliveFrom(size_t index) {
    for (; index < m_Interfaces.size(); ++index) {
        if (const Ref<IPoolBehaviour>& behaviour = m_Interfaces[index]) {
            if (behaviour->KeepAlive()) return true;
        } else {
            Core::DebugUtil::Error("FXInstance.IsActive() ", ToString(), " one of our animators has gone null");
        }
    }
    return false;
}

void PoolInstance::FillRecord() {
    PoolRecord& record = *m_Record;
    record.Transform = engine::LifeWatch(m_Transform.Get());
    record.Driver = m_Updates.empty() ? nullptr : m_Updates.front();
    record.Keeper = m_Interfaces.empty() ? nullptr : m_Interfaces.front();
    // The walks read the driver's state in place of asking the keeper, so the two must be one behaviour.
    record.Direct = record.Driver && record.Keeper && record.Driver.InstanceId() == record.Keeper.InstanceId()
                        ? record.Driver->DriveState(*m_Transform)
                        : nullptr;
    if (record.Direct) record.Direct->Watched = record.Active;
    uint8_t flags = HasInternalActivity() ? PoolRecord::AsksInternal : 0;
    if (!m_Updates.empty()) flags |= PoolRecord::HasDriver;
    if (m_Updates.size() > 1) flags |= PoolRecord::MoreDrivers;
    if (!m_Interfaces.empty()) flags |= PoolRecord::HasKeeper;
    if (m_Interfaces.size() > 1) flags |= PoolRecord::MoreKeepers;
    if (TellsInternalActivity())
        flags |= PoolRecord::ToldInternal | (IsActiveInternal() ? PoolRecord::PlaysInternally : 0);
    // A hook of the first play may already have stopped it.
    record.Flags = flags | (record.Flags & PoolRecord::Stopped);
}

void PoolInstance::WarnOfMissingBehaviour() const {
    Core::DebugUtil::Warning(ToString(), " FXInterface was destroyed, why?");
}

void PoolFreeSet::Set(int index, bool free) {
    // Indexes are never negative: taken unsigned, the bit's place is a plain mask.
    const auto at = static_cast<size_t>(index);
    const size_t word = at / 64;
    if (word >= m_Words.size()) m_Words.resize(word + 1);
    const uint64_t bit = uint64_t{1} << (at % 64);
    m_Words[word] = free ? m_Words[word] | bit : m_Words[word] & ~bit;
    ++m_Changes;
    if (free) m_FirstWord = std::min(m_FirstWord, word);
}

bool PoolFreeSet::IsFree(int index) const {
    const auto word = static_cast<size_t>(index) / 64;
    return word < m_Words.size() && (m_Words[word] >> (index % 64) & 1) != 0;
}

int PoolFreeSet::First(int from) const {
    const auto fromWord = static_cast<size_t>(from) / 64;
    if (fromWord <= m_FirstWord) {
        while (m_FirstWord < m_Words.size() && m_Words[m_FirstWord] == 0) ++m_FirstWord;
        if (fromWord < m_FirstWord) from = static_cast<int>(m_FirstWord * 64);
    }
    for (auto word = static_cast<size_t>(from) / 64; word < m_Words.size(); ++word) {
        uint64_t bits = m_Words[word];
        if (word == static_cast<size_t>(from) / 64) bits &= ~uint64_t{0} << (from % 64);
        if (bits) return static_cast<int>(word * 64) + std::countr_zero(bits);
    }
    return -1;
}

int PoolFreeSet::NextInLaterWords(size_t word) const {
    for (; word < m_Words.size(); ++word) {
        if (m_Words[word]) return static_cast<int>(word * 64) + std::countr_zero(m_Words[word]);
    }
    return -1;
}

PoolLifetime::PoolLifetime(const Ref<PoolInstance>& instance, float lifetime, bool killOnEnd)
    : m_Instance(instance),
      m_UseID(instance ? instance->UseID() : 0),
      m_TimeStamp(engine::Time::Elapsed() + lifetime),
      m_KillOnEnd(killOnEnd) {}

bool PoolLifetime::Update() {
    if (engine::Time::Elapsed() <= m_TimeStamp) return true;
    if (m_Instance && m_Instance->UseID() == m_UseID) m_Instance->Stop(m_KillOnEnd);
    return false;
}
