#include "fx/animation/animation_behaviour2.h"

#include "core/game_util.h"
#include "core/options/quor_debug_options.h"
#include "core/util/util.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animator.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gfx/debug_lines.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

using namespace engine;
using Core::Util::EPSILON;

namespace {

/// How many clips the graph is sized for at once: those stacked by plays that came before the last one's fade ended
/// (at most this many: a later play drops the oldest), and the additive ones over them.
constexpr int StackedClips = 8;
constexpr int AdditiveClips = 4;
/// The entries a player makes at its first play: a full stack and the play that comes on top of it.
constexpr int KeptEntries = StackedClips + 1;

bool IsZero(Vector3 v) {
    return SqrMagnitude(v) < 0.0001f;
}

bool IsIdentity(Quaternion q) {
    return std::abs(q.w) > 0.999f;
}

bool Near(float a, float b) {
    return std::abs(a - b) < EPSILON;
}

void Marker(Vector3 at, Color color) {
    constexpr float Size = 0.05f;
    for (const Vector3& axis : {Axis::Right, Axis::Up, Axis::Forward})
        DebugLines::Draw(at - axis * Size, at + axis * Size, color);
}

void Box(Vector3 at, Quaternion rotation, Color color) {
    const Vector3 lift = at + Axis::Up * 0.1f;
    for (const Vector3& axis : {Axis::Right, Axis::Up, Axis::Forward})
        DebugLines::Draw(at - axis * 0.25f, at + axis * 0.25f, color, 0.2f);
    DebugLines::Draw(lift, lift + rotation * Axis::Forward, color, 0.2f);
}

} // namespace

void AnimationTweak::Apply() {
    if (!Joint) return;
    const bool shown = !Near(Weight, 0);
    if (shown) Marker(Joint->Position(), Color::Cyan);
    Joint->SetLocalRotation(Joint->LocalRotation() * Lerp(Quaternion(1, 0, 0, 0), Rotation(), Weight));
    Joint->SetLocalPosition(Joint->LocalPosition() + Translation() * Clamp01(Weight));
    if (shown) Marker(Joint->Position(), Color::Magenta);
}

void SimpleTweak::OnUpdate() {
    m_Timer += Time::DeltaTime();
}

float SimpleTweak::Progress() const {
    // A blend of no length is done at once.
    return m_BlendDuration <= EPSILON ? 1.0f : Clamp01(m_Timer / m_BlendDuration);
}

Quaternion SimpleTweak::Rotation() const {
    return Lerp(Quaternion(1, 0, 0, 0), m_Rotation, Progress());
}

std::string AnimationBehaviour2::PlayClip::ToString() const {
    if (!m_Playable) return Concat("none ", m_Index);
    const bool playing = m_Playable->GetPlayState() == AnimationPlayable::PlayState::Playing;
    return Concat(m_Playable->Clip()->Name(), " ", m_Index, " weight: ", Format("{0:F2}", m_Weight),
                  " time: ", Format("{0:F2}", m_Playable->Time()), "/", Format("{0:F2}", m_Playable->Clip()->Length()),
                  " ", playing ? "Playing" : "Paused");
}

// Creation -------------------------------------------------------------------------------------------------------

void AnimationBehaviour2::Awake() {
    m_Animator = GetComponentInChildren<Animator>(true);
    if (!m_Animator) m_Animator = GetSceneObject()->AddComponent<Animator>();
    m_Transform = GetTransform();
    m_DebtTransform = m_Animator->GetTransform();
    // Between the model root and its parent, so that the model can be moved back under the object.
    if (m_DebtTransform != m_Transform) {
        const Ref<Transform> parent = m_DebtTransform->Parent();
        m_RetargetingTransform =
            SceneObject::Create("RetargetTransform", parent ? parent : m_Transform)->GetTransform();
        m_RetargetingTransform->SetParent(parent, false);
        m_DebtTransform->SetParent(m_RetargetingTransform, false);
    }
    m_MotionRoot = GameUtil::GetMotionRoot(m_Transform);

    m_Graph = New<AnimationGraph>(m_Realtime ? AnimationTimeMode::UnscaledTime : AnimationTimeMode::GameTime);
    m_Mixer = New<AnimationMixer>(MixMode::Layered, 0);
    m_AdditiveMixer.Initialize(m_Graph, m_Mixer);
    m_Graph->SetOutput(m_Animator, m_Mixer);
    m_Graph->Play();
    // Room for the clips that a busy fight stacks as plays come faster than their fades, and for the additive ones
    // over them: neither the lists, the mixer nor the animator's poses grow while a graph stays within that.
    m_Playables.reserve(KeptEntries);
    m_Stack.reserve(StackedClips);
    m_Mixer->ReserveInputs(StackedClips + AdditiveClips);
    m_Animator->ReserveGraph(1 + StackedClips + AdditiveClips);
}

void AnimationBehaviour2::OnDestroy() {
    if (m_Graph) m_Graph->Destroy();
}

// Requests -------------------------------------------------------------------------------------------------------

Ref<AnimationBehaviour2::PlayClip> AnimationBehaviour2::Play(const Ref<AnimationClip>& clip, float blendDuration,
                                                             float startTime, float speed, bool rootMotion) {
    if (!clip || !m_Graph) return nullptr;
    m_RetargetingTranslation = m_RetargetingRotation = false;
    const size_t before = m_Stack.size();
    if (before > 0 && blendDuration > EPSILON) {
        TakeDebt(blendDuration);
    } else {
        m_RootMotionDebt = {};
        m_RotationDebt = {1, 0, 0, 0};
        m_HasDebt = false;
    }
    m_FlipDebtAxis = false;
    m_RetargetRotation = {1, 0, 0, 0};
    m_RetargetPosition = {};
    m_LastTranslationProgress = m_LastRotationProgress = 0;
    MeasureRootMotion(clip, rootMotion);
    if (blendDuration > EPSILON && m_Stack.size() >= static_cast<size_t>(StackedClips)) {
        // Plays that keep coming before the last fade ends (a chase that starts its run again every few updates)
        // would stack without end. The stack keeps its room: its oldest clip leaves, and the next one, which by now
        // shows only through what the seven layers over it leave uncovered, becomes the base at full weight.
        m_Stack.front()->m_Index = -1;
        m_Stack.erase(m_Stack.begin());
        m_Stack.front()->m_Weight = 1;
    }

    const Ref<PlayClip> entry = EntryFor(clip);
    entry->m_Playable->SetTime(startTime);
    entry->m_Playable->SetSpeed(m_Speed * speed);
    entry->m_Speed = speed;
    entry->m_Tweaks.clear();
    ++entry->m_Plays;

    m_BlendDuration = blendDuration;
    if (blendDuration > EPSILON) {
        entry->m_Weight = 0;
    } else {
        // No fade, or one of no valid length: the clip shows alone at once.
        entry->m_Weight = 1;
        for (const Ref<PlayClip>& old : m_Stack) old->m_Index = -1;
        m_Stack.clear();
    }
    m_Stack.push_back(entry);
    RebuildMixer();
    m_AdditiveMixer.Reconnect();
    if (before == 0) m_Graph->Evaluate(0);
    return entry;
}

void AnimationBehaviour2::TakeDebt(float) {
    if (m_HasDebt) {
        const float w = m_Stack.back()->m_Weight;
        m_RootMotionDebt = Lerp(m_RootMotionDebt, Vector3(), Clamp01(w));
        m_RotationDebt = Lerp(m_RotationDebt, Quaternion(1, 0, 0, 0), w);
    }
    if (!m_RetargetingTransform || !m_MotionRoot) return;
    if (IsZero(m_RetargetingTransform->LocalPosition()) && IsIdentity(m_RetargetingTransform->LocalRotation())) return;
    const Quaternion toRetarget = Inverse(m_RetargetingTransform->Rotation());
    m_RootMotionDebt += toRetarget * (m_MotionRoot->Position() - m_RetargetingTransform->Position());
    m_RotationDebt = (toRetarget * m_MotionRoot->Rotation()) * m_RotationDebt;
    Vector3 a = Axis::Forward;
    Vector3 b = m_RotationDebt * Axis::Forward;
    if (m_FlipDebtAxis) std::swap(a, b);
    m_DebtAngle = Angle(a, b);
    if (m_DebtAngle >= EPSILON && m_DebtAngle <= 180 - EPSILON)
        m_DebtAxis = Normalized(Cross(a, b));
    else
        m_DebtAxis = m_FlipDebtAxis ? Axis::Down : Axis::Up;
    m_HasDebt = true;
}

void AnimationBehaviour2::MeasureRootMotion(const Ref<AnimationClip>& clip, bool rootMotion) {
    m_Measured = {};
    if (!rootMotion || !m_MotionRoot) return;
    // The model shows the clip's last frame while it is measured.
    m_Test = m_Graph->PoseAt(clip, clip->Length());
    const Vector3 travel = m_MotionRoot->Position() - m_DebtTransform->Position();
    if (!IsZero(travel)) {
        const Vector3 local = Inverse(m_DebtTransform->Rotation()) * travel;
        m_Measured.m_RootMotionDistance = Magnitude(local);
        m_Measured.m_RootMotionDirection = Normalized(local);
    }
    const Vector3 modelForward = m_DebtTransform->Forward();
    const Vector3 rootForward = m_MotionRoot->Forward();
    m_Measured.m_RootMotionAngle = Angle(rootForward, modelForward);
    if (m_Measured.m_RootMotionAngle >= EPSILON && m_Measured.m_RootMotionAngle <= 180 - EPSILON) {
        const Vector3 axis = Cross(modelForward, rootForward);
        if (Magnitude(axis) < EPSILON) {
            Log::Warning(Concat(Name(), " AnimationBehaviour2.PlayClip() Zero axis for root rotation ",
                                m_Measured.m_RootMotionAngle));
        } else {
            m_Measured.m_RootMotionAxis = Normalized(axis);
        }
    }
    m_Graph->SetSource(m_Mixer);
    m_Graph->Evaluate(0);
}

Ref<AnimationBehaviour2::PlayClip> AnimationBehaviour2::EntryFor(const Ref<AnimationClip>& clip) {
    if (m_Playables.empty()) {
        // Room for a full stack and the next play, made at the first: a fight's busiest moment, which may come late,
        // then takes entries that are already there.
        for (int i = 0; i < KeptEntries; ++i) {
            auto entry = New<PlayClip>();
            entry->m_Playable = New<ClipPlayable>(clip);
            m_Playables.push_back(entry);
        }
        return m_Playables.front();
    }
    Ref<PlayClip> spare;
    for (const Ref<PlayClip>& entry : m_Playables) {
        if (entry->m_Index >= 0) continue;
        if (entry->m_Playable->Clip() == clip) return entry;
        // The last free one is handed on, so that the clips played lately keep theirs (those made at the first play
        // lie at the end), and one that holds tweaks keeps them for its clip's next play.
        if (entry->m_Tweaks.empty()) spare = entry;
    }
    if (spare) {
        spare->m_Playable->SetClip(clip);
        return spare;
    }
    auto entry = New<PlayClip>();
    entry->m_Playable = New<ClipPlayable>(clip);
    m_Playables.push_back(entry);
    return entry;
}

void AnimationBehaviour2::RebuildMixer() {
    m_Mixer->SetInputCount(0);
    for (size_t i = 0; i < m_Stack.size(); ++i) {
        const Ref<PlayClip>& entry = m_Stack[i];
        entry->m_Index = m_Mixer->AddInput();
        m_Mixer->Connect(entry->m_Index, entry->m_Playable);
        m_Mixer->SetInputWeight(entry->m_Index, entry->m_Weight);
        m_Mixer->SetInputAdditive(entry->m_Index, false);
        // Older layers freeze where they are.
        if (i + 1 == m_Stack.size())
            entry->m_Playable->Play();
        else
            entry->m_Playable->Pause();
    }
}

void AnimationBehaviour2::SetSpeed(float speed) {
    m_Speed = speed;
    if (!m_Stack.empty() && m_Stack.back()->m_Playable)
        m_Stack.back()->m_Playable->SetSpeed(m_Speed * m_Stack.back()->m_Speed);
}

void AnimationBehaviour2::SetRealtime(bool realtime) {
    m_Realtime = realtime;
    if (m_Graph) m_Graph->SetTimeMode(realtime ? AnimationTimeMode::UnscaledTime : AnimationTimeMode::GameTime);
}

void AnimationBehaviour2::AddTweak(const Ref<AnimationTweak>& tweak) {
    if (m_Stack.empty()) return;
    m_Stack.back()->m_Tweaks.push_back(tweak);
    m_Tweaked = true;
}

void AnimationBehaviour2::SetRetargetPosition(Vector3 position, float duration, float startTime) {
    m_RetargetOffsetStartTime = startTime;
    m_RetargetOffsetDuration = duration;
    m_RetargetPosition = position;
    m_RetargetingTranslation = true;
    if (!m_RetargetingRotation) {
        m_RetargetRotation =
            m_Transform->Rotation() * AngleAxis(m_Measured.m_RootMotionAngle, m_Measured.m_RootMotionAxis);
        m_RetargetingRotation = true;
    }
}

void AnimationBehaviour2::SetRetargetRotation(Quaternion rotation, float duration, float startTime) {
    m_RetargetRotationStartTime = startTime;
    m_RetargetRotationDuration = duration;
    m_RetargetRotation = rotation;
    m_RetargetingRotation = true;
}

float AnimationBehaviour2::GetCurrentAnimationTime() const {
    return m_Stack.empty() ? 0.0f : static_cast<float>(m_Stack.back()->m_Playable->Time());
}

// Frames ---------------------------------------------------------------------------------------------------------

float AnimationBehaviour2::FrameTime() const {
    return m_Realtime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
}

void AnimationBehaviour2::Update() {
    if (m_BlendDuration > EPSILON && !m_Stack.empty()) {
        const float frame = FrameTime();
        const float d = std::min(frame, m_BlendDuration);
        PlayClip& top = *m_Stack.back();
        top.m_Weight = Clamp01(top.m_Weight + d * (1 - top.m_Weight) / m_BlendDuration);
        m_Mixer->SetInputWeight(top.m_Index, top.m_Weight);
        m_BlendDuration -= frame;
        if (Near(top.m_Weight, 1)) {
            for (size_t i = 0; i + 1 < m_Stack.size(); ++i) {
                m_Mixer->Disconnect(m_Stack[i]->m_Index);
                m_Stack[i]->m_Index = -1;
            }
            m_Stack.erase(m_Stack.begin(), m_Stack.end() - 1);
        }
    }
    if (m_Tweaked) UpdateTweaks();
    m_AdditiveMixer.Update();
}

void AnimationBehaviour2::UpdateTweaks() {
    for (const Ref<PlayClip>& entry : m_Playables) {
        if (entry->m_Index < 0) continue;
        for (const Ref<AnimationTweak>& tweak : entry->m_Tweaks) {
            tweak->Update();
            tweak->Weight = entry->m_Weight;
        }
    }
}

void AnimationBehaviour2::ApplyTweaks() {
    // A clip that left the stack keeps its tweaks, at their last weight, until it plays again.
    bool any = false;
    for (const Ref<PlayClip>& entry : m_Playables) {
        for (const Ref<AnimationTweak>& tweak : entry->m_Tweaks) tweak->Apply();
        any = any || !entry->m_Tweaks.empty();
    }
    m_Tweaked = any;
}

void AnimationBehaviour2::LateUpdate() {
    if (m_Tweaked) ApplyTweaks();
    if (!m_RetargetAtRest && m_RetargetingTransform) {
        m_RetargetingTransform->SetLocalPosition({});
        m_RetargetingTransform->SetLocalRotation({1, 0, 0, 0});
        m_RetargetAtRest = true;
    }
    if (m_DebtTransform != m_Transform) {
        DebtTransform().SetLocalPosition({});
        DebtTransform().SetLocalRotation({1, 0, 0, 0});
    }
    if (m_HasDebt) ApplyDebt();
    if (m_RetargetingTranslation || m_RetargetingRotation) Retarget();
}

Transform& AnimationBehaviour2::DebtTransform() {
    if (DestroyedCount() == m_DebtAliveAt) return *m_DebtBone;
    // Some object has been destroyed since: the reference is asked, and throws as before for one that is gone.
    Transform& debt = *m_DebtTransform;
    if (m_DebtTransform) {
        m_DebtBone = &debt;
        m_DebtAliveAt = DestroyedCount();
    }
    return debt;
}

void AnimationBehaviour2::ApplyDebt() {
    const float w = m_Stack.empty() ? 1.0f : m_Stack.back()->m_Weight;
    const Vector3 p = Lerp(m_RootMotionDebt, Vector3(), Clamp01(w));
    const Quaternion q = Inverse(AngleAxis(MoveTowards(m_DebtAngle, 0, w * m_DebtAngle), m_DebtAxis));
    m_DebtTransform->SetLocalPosition(q * -p);
    m_DebtTransform->SetLocalRotation(q);
    if (Near(w, 1)) {
        m_RootMotionDebt = {};
        m_RotationDebt = {1, 0, 0, 0};
        m_HasDebt = false;
    }
}

float AnimationBehaviour2::Progress(float start, float duration, float measured, float last,
                                    const char* lacking) const {
    if (duration > 0) return Clamp01((GetCurrentAnimationTime() - start) / duration);
    if (measured >= 0) return Clamp(measured, last, 1.0f);
    const std::string clip = m_Stack.empty() ? "" : m_Stack.back()->m_Playable->Clip()->Name();
    Log::Warning(Concat(Name(), " AnimationBehaviour2.UpdateRetargeting() Can't retarget animation ", clip, lacking));
    return 0;
}

float AnimationBehaviour2::Step(float progress, float last) {
    if (1 - progress < EPSILON) return 1;
    return Clamp01((progress - last) / (1 - progress));
}

void AnimationBehaviour2::Retarget() {
    if (!m_RetargetingTransform || !m_MotionRoot) return;
    const Quaternion frame = m_RetargetingTransform->Rotation();
    if (m_RetargetingTranslation) {
        float measured = -1;
        if (m_Measured.m_RootMotionDistance > EPSILON)
            measured = Dot(m_MotionRoot->Position() - m_RetargetingTransform->Position(),
                           frame * m_Measured.m_RootMotionDirection) /
                       m_Measured.m_RootMotionDistance;
        const float last = m_LastTranslationProgress;
        const float p =
            Progress(m_RetargetOffsetStartTime, m_RetargetOffsetDuration, measured, last, " with no root motion");
        m_LastTranslationProgress = p;
        m_Transform->SetPosition(Lerp(m_Transform->Position(), m_RetargetPosition, Step(p, last)));
    }
    if (m_RetargetingRotation) {
        float measured = -1;
        if (m_Measured.m_RootMotionAngle > EPSILON) {
            const Vector3 f = Inverse(frame) * m_MotionRoot->Forward();
            measured = Angle(Cross(m_Measured.m_RootMotionAxis, Cross(f, m_Measured.m_RootMotionAxis)), Axis::Forward) /
                       m_Measured.m_RootMotionAngle;
        }
        const float last = m_LastRotationProgress;
        const float p =
            Progress(m_RetargetRotationStartTime, m_RetargetRotationDuration, measured, last, " with no root rotation");
        m_LastRotationProgress = p;
        m_Transform->SetRotation(Lerp(m_Transform->Rotation(), m_RetargetRotation, Step(p, last)));
    }
    // The model stays on the object, which carries the motion.
    const Quaternion toRetarget = Inverse(m_RetargetingTransform->Rotation());
    const Vector3 v = toRetarget * (m_MotionRoot->Position() - m_RetargetingTransform->Position());
    const Quaternion s = toRetarget * m_MotionRoot->Rotation();
    m_RetargetingTransform->SetLocalRotation(Inverse(s));
    m_RetargetingTransform->SetLocalPosition(Inverse(s) * -v);
    m_RetargetAtRest = false;
    if (QuorDebugOptions::AnimationRetargeting.IsSet()) {
        Box(m_RetargetPosition, m_RetargetRotation, Color::Cyan);
        Box(m_Transform->Position(), m_Transform->Rotation(), Color::Blue);
    }
}

QUOR_REGISTER(AnimationBehaviour2) {
    // The model viewer and the animation tracks add one to the model that they play.
    type.Mark(engine::MadeByCode{});
    QUOR_FIELDS(m_Realtime);
}
