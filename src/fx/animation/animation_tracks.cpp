/*
 * Lets act tracks drive animation on a scene object, by playing a clip, laying an additive clip
 * over it or jittering a bone, and passes an animator's state events on to components. Each track
 * finds or adds the component it needs while it initializes, and its start and end callbacks then
 * only talk to that component. Player entries can be handed to later plays, so the clip track
 * remembers a play count and checks it before it trusts or pauses its entry. The debug track wraps
 * the clip track's steps with log lines.
 */
#include "fx/animation/animation_tracks.h"

#include "combat/units/combat_unit.h"
#include "core/pools/collection_pool.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "fx/animation/additve_animation_mixer.h"

using namespace engine;

// AnimationTrack -------------------------------------------------------------------------------------------------

bool AnimationTrack::OnInitialize(const Ref<ActParams>& actParams) {
    if (!GOTrack::OnInitialize(actParams) || !m_Animation) return false;
    // Clip tracks on the same object share one player, so a later track's play can blend over this
    // one's and take its place.
    m_Behaviour = m_SceneObject->GetOrAddComponent<AnimationBehaviour2>();
    return true;
}

void AnimationTrack::OnStart() {
    if (!m_Behaviour) return;
    m_Playable = m_Behaviour->Play(m_Animation, m_BlendDuration, m_AnimationStartTime, m_Speed, m_RootMotion);
    // Remembers which play of the entry is ours. If the entry stood at 3 plays now and a later
    // request raises it to 4, OwnsPlay turns false and this track leaves the entry alone.
    if (m_Playable) m_Play = m_Playable->m_Plays;
}

bool AnimationTrack::OnUpdate(float) {
    // The name is worded only for an error, since this runs every frame of every playing clip.
    const auto name = [this] { return m_SceneObject ? m_SceneObject->Name() : std::string(); };
    if (!m_Playable) {
        Log::Error(Concat(name(), " AnimationGOTrack.OnUpdate() Not playing anything"));
        return false;
    }
    // Only a non-looping clip with a negative end time is ended by its own length. In the other
    // cases the playable's time has no say here, so there is nothing to poll.
    if (!HasNegativeEndTime() || m_Animation->IsLooping()) {
        // Neither changes while the clip plays, so nor does the answer.
        IdleForThisPlay();
        return true;
    }
    // Ends the track quietly once the entry has left the stack or serves another play. The
    // ownership test matters because a reused entry can be valid again while it plays something
    // else.
    if (!OwnsPlay() || !m_Playable->IsValid()) return false;
    if (!m_Playable->m_Playable) {
        Log::Error(Concat(name(), " AnimationGOTrack.OnUpdate() No playable"));
        return false;
    }
    // The clip's last instant still counts as running: with a length of 2 seconds, a time of 2.0
    // goes on and 2.01 ends the track.
    return m_Playable->m_Playable->Time() <= m_Animation->Length();
}

void AnimationTrack::OnEnd() {
    // An entry handed to a later play is that play's to pause.
    if (OwnsPlay() && m_Playable->m_Playable) m_Playable->m_Playable->Pause();
}

void AnimationTrack::OnInterrupted() {
    // The qualified name bypasses virtual dispatch. A plain OnEnd() would reach the debug track's
    // override and log an end as well as the interruption.
    AnimationTrack::OnEnd();
}

float AnimationTrack::EditorDisplayDuration() const {
    if (!m_Animation || !HasNegativeEndTime() || m_Animation->IsLooping()) return -1;
    // Converts the rest of the clip to playing time: a 3 second clip started at 1 with speed 2
    // shows as (3 - 1) / 2 = 1 second. The -1 above covers no clip, a loop, or an end time that
    // isn't negative.
    return (m_Animation->Length() - m_AnimationStartTime) / m_Speed;
}

// AnimationDebugTrack --------------------------------------------------------------------------------------------

namespace {

std::string NameOf(const Ref<SceneObject>& object) {
    return object ? object->Name() : std::string();
}

float Now() {
    return static_cast<float>(Time::RealtimeSinceStartup());
}

} // namespace

bool AnimationDebugTrack::OnInitialize(const Ref<ActParams>& actParams) {
    const bool result = AnimationTrack::OnInitialize(actParams);
    Log::Info(
        Concat(NameOf(m_SceneObject), " AnimationDebugTrack.OnInitialize() ", result ? "True" : "False", " ", Now()));
    return result;
}

bool AnimationDebugTrack::TryStart(const Ref<ActParams>& params) {
    // Taken before the base call, so the durations logged at the end count from the attempt to
    // start and include the time spent in TryStart.
    m_StartTimestamp = Now();
    const bool result = AnimationTrack::TryStart(params);
    Log::Info(Concat(NameOf(m_SceneObject), " AnimationDebugTrack.TryStart() ", result ? "True" : "False", " ", Now()));
    return result;
}

void AnimationDebugTrack::OnEnd() {
    AnimationTrack::OnEnd();
    Log::Info(Concat(NameOf(m_SceneObject), " AnimationDebugTrack.OnEnd() ", Now() - m_StartTimestamp, " ", Now()));
}

void AnimationDebugTrack::OnInterrupted() {
    AnimationTrack::OnInterrupted();
    Log::Info(
        Concat(NameOf(m_SceneObject), " AnimationDebugTrack.OnInterrupted() ", Now() - m_StartTimestamp, " ", Now()));
}

// Unit tracks ----------------------------------------------------------------------------------------------------

namespace {

/// The unit that default params name, when it is a combat unit.
Ref<CombatUnit> CombatUnitOf(const Ref<ActParams>& actParams) {
    // Gives null both for params of another type and for a unit that isn't a combat unit, and
    // callers then refuse to initialize.
    const auto params = Cast<UnitParams>(actParams);
    return params ? Cast<CombatUnit>(params->GetUnit()) : nullptr;
}

} // namespace

bool AnimationAddTrack::OnInitialize(const Ref<ActParams>& actParams) {
    const Ref<CombatUnit> unit = CombatUnitOf(actParams);
    if (!unit) return false;
    m_Behaviour = unit->GetSharedComponent<AnimationBehaviour2>();
    // A player is added only when the unit has none to share, so additive clips normally lie over
    // the same player that runs the unit's other clips.
    if (!m_Behaviour) m_Behaviour = unit->GetSceneObject()->AddComponent<AnimationBehaviour2>();
    return true;
}

void AnimationAddTrack::OnStart() {
    // Keeps no handle to the clip that it fires: the blend times and duration go along with the
    // request, and this track has no end step that would stop it.
    if (m_Behaviour && m_Behaviour->AdditiveMixer())
        m_Behaviour->AdditiveMixer()->Play(m_Animation, m_AnimationStartTime, m_BlendInDuration, m_Duration,
                                           m_BlendOutDuration, m_Speed);
}

void ShakeBehaviour::LateUpdate() {
    // X and Z are drawn separately, so a magnitude of 0.1 moves the point by up to 0.1 on each
    // axis, about 0.14 diagonally. The offset is added to the present position and never taken
    // back here, so the shake stays around one spot only while something else, such as the pose,
    // places the point anew each frame.
    const Vector3 offset{Random::Range(-Magnitude, Magnitude), 0, Random::Range(-Magnitude, Magnitude)};
    GetTransform()->SetPosition(GetTransform()->Position() + offset);
}

bool AnimationShakeTrack::OnInitialize(const Ref<ActParams>& actParams) {
    const Ref<CombatUnit> unit = CombatUnitOf(actParams);
    if (!unit) return false;
    const Ref<Transform> bone = unit->GetBone(m_BoneName);
    if (!bone) return false;
    // One shake component serves a bone however many tracks name it, so its magnitude is that of
    // the track initialized last.
    m_Shake = bone->GetComponent<ShakeBehaviour>();
    if (!m_Shake) m_Shake = bone->GetSceneObject()->AddComponent<ShakeBehaviour>();
    // Scales with the unit: an x extent of 0.5 and a track magnitude of 0.1 give an offset of at
    // most 0.05 on each axis.
    m_Shake->Magnitude = unit->GetExtents().x * m_Magnitude;
    // Initializing must not move the bone yet; OnStart switches the jitter on.
    m_Shake->SetEnabled(false);
    return true;
}

void AnimationShakeTrack::OnStart() {
    m_Shake->SetEnabled(true);
}

void AnimationShakeTrack::OnEnd() {
    m_Shake->SetEnabled(false);
}

void AnimationShakeTrack::OnInterrupted() {
    m_Shake->SetEnabled(false);
}

// The state behaviour that passes an animator's states on -------------------------------------------------------

namespace {

/// Calls every handler on the animator's object, in the order of its components.
class AnimationStateChangeBehaviour : public StateMachineBehaviour {
    QUOR_TYPE(AnimationStateChangeBehaviour);

public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override {
        Tell(animator, [&](IAnimationStateChangeHandler& handler) { handler.OnStateEnter(animator, state, layer); });
    }
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override {
        Tell(animator, [&](IAnimationStateChangeHandler& handler) { handler.OnStateUpdate(animator, state, layer); });
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override {
        Tell(animator, [&](IAnimationStateChangeHandler& handler) { handler.OnStateExit(animator, state, layer); });
    }

private:
    template <class Call>
    static void Tell(Animator& animator, const Call& call) {
        // Handlers are looked up anew for each event, so components added or removed between
        // events are respected. The loop walks this separate list, not the object's own, and
        // borrowing it from the pool spares an allocation per event.
        ListPool<Ref<IAnimationStateChangeHandler>>::Lease handlers;
        animator.GetComponents(*handlers);
        for (const Ref<IAnimationStateChangeHandler>& handler : *handlers) call(*handler);
    }
};

} // namespace

QUOR_REGISTER(AnimationTrack) {
    // Only the authored settings are listed. The player, the entry and its play count are found
    // again at run time.
    QUOR_FIELDS(m_Animation, m_BlendDuration, m_AnimationStartTime, m_Speed, m_RootMotion);
}

QUOR_REGISTER(AnimationDebugTrack) {}

QUOR_REGISTER(AnimationAddTrack) {
    QUOR_FIELDS(m_Animation, m_AnimationStartTime, m_BlendInDuration, m_Duration, m_BlendOutDuration, m_Speed);
}

QUOR_REGISTER(ShakeBehaviour) {
    // The shake track adds one to the point that it jitters.
    type.Mark(engine::MadeByCode{});
    QUOR_FIELDS(Magnitude);
}

QUOR_REGISTER(AnimationShakeTrack) {
    QUOR_FIELDS(m_BoneName, m_Magnitude);
}

QUOR_REGISTER(AnimationStateChangeBehaviour) {}
