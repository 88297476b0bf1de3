/*
 * Cross-fades clips on a weighted mixer and stops the model from jumping when a clip with root
 * motion gives way to the next. PlayClip moves the object to where the old clip carried the model,
 * records that jump as a debt, measures the new clip and starts the fade. Retargeting calls must
 * follow it, since they read its measurements and it clears their results. Update then shifts the
 * weights, and LateUpdate places the transforms above the model from debt, weight and clip
 * progress.
 */
#include "fx/animation/animation_behaviour.h"

#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "core/util/vector_util.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animator.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

using namespace engine;
using Core::Util::EPSILON;

QUOR_REGISTER(AnimationBehaviour) {}

namespace {

// The sign is dropped because q and -q are the same turn. For a unit quaternion, turns below about
// 0.16 degrees count as none.
bool IsIdentity(Quaternion q) {
    return std::abs(q.w) > 0.999999f;
}

Quaternion AngleAxisOrUp(Vector3 from, Vector3 to) {
    const float angle = Angle(from, to);
    // Below one degree the cross product is too short to give a steady axis, so the vertical one
    // stands in.
    const Vector3 axis = angle < 1 ? Axis::Up : Normalized(Cross(from, to));
    return AngleAxis(angle, axis);
}

// Expects degrees from 0 up to 360, where both ends mean upright. With low at 0.1, 359.95 is flat
// and 359.5 is tilted.
bool Tilted(float degrees, float low) {
    return degrees > low && degrees < 360 - low;
}

} // namespace

bool AnimationBehaviour::Playable::IsValid() const {
    return m_Weight > EPSILON;
}

void AnimationBehaviour::Awake() {
    m_Animator = GetComponentInChildren<Animator>(true);
    // An animator added here sits on the object itself, so no retargeting transform is made, and
    // LateUpdate stops before any debt or retargeting.
    if (!m_Animator) m_Animator = GetSceneObject()->AddComponent<Animator>();
    m_DebtTransform = m_Animator->GetTransform();
    // The model root hangs below a transform of its own, which steers it towards a place and a facing.
    if (m_DebtTransform != GetTransform()) {
        const Ref<Transform> parent = m_DebtTransform->Parent();
        m_RetargetingTransform =
            SceneObject::Create("RetargetTransform", parent ? parent : GetTransform())->GetTransform();
        m_RetargetingTransform->SetParent(parent, false);
        m_DebtTransform->SetParent(m_RetargetingTransform, false);
    }
    m_MotionRoot = GameUtil::GetMotionRoot(GetTransform());
    m_Graph = New<AnimationGraph>(AnimationTimeMode::GameTime);
    m_Mixer = New<AnimationMixer>(MixMode::Weighted, 0);
    m_Graph->SetOutput(m_Animator, m_Mixer);
    m_Graph->Play();
    m_Playables.reserve(5);
}

void AnimationBehaviour::OnDestroy() {
    if (m_Graph) m_Graph->Destroy();
}

void AnimationBehaviour::OnInitializeUnit(CombatUnit&) {
    m_MotionRoot = GameUtil::GetMotionRoot(GetTransform());
}

Ref<AnimationBehaviour::Playable> AnimationBehaviour::PlayClip(const Ref<AnimationClip>& clip, float blendDuration,
                                                               float startTime, float speed, bool rootMotion) {
    if (!clip || !m_Graph) return nullptr;
    if (blendDuration > EPSILON && m_MainIndex >= 0) {
        if (m_HasDebt) {
            const float w = m_Playables[static_cast<size_t>(m_MainIndex)]->m_Weight;
            // The part that the running fade has paid off goes first. A debt of 2 units at weight
            // 0.25 goes on as 1.5, which the new fade pays off from weight 0.
            m_RootMotionDebt = Lerp(m_RootMotionDebt, Vector3(), Clamp01(w));
            m_RotationDebt = Lerp(m_RotationDebt, Quaternion(1, 0, 0, 0), w);
        }
        if (m_RootMotion && m_MotionRoot) {
            // Taken in the model's frame, so moving the object below doesn't change it. The
            // position points from the motion root back to the model root: 2 units of travel
            // forward give a debt of 2 units backward.
            const Quaternion toModel = Inverse(m_DebtTransform->Rotation());
            m_RootMotionDebt += toModel * (m_DebtTransform->Position() - m_MotionRoot->Position());
            m_RotationDebt = (toModel * m_MotionRoot->Rotation()) * m_RotationDebt;
            m_HasDebt = true;
        }
    } else {
        m_RootMotionDebt = {};
        m_RotationDebt = {1, 0, 0, 0};
        m_HasDebt = false;
    }
    // A hard cut needs this too, or the object would stay where the old clip began. It has to
    // precede MeasureRootMotion, which re-poses the model.
    if (std::exchange(m_RootMotion, false) && m_MotionRoot) {
        // The replaced clip's travel becomes the object's.
        GetTransform()->SetPositionAndRotation(m_MotionRoot->Position(), m_MotionRoot->Rotation());
    }
    m_RootMotion = rootMotion;
    m_RetargetOffset = {};
    m_RetargetRotation = {1, 0, 0, 0};
    MeasureRootMotion(clip, rootMotion);

    m_MainIndex = -1;
    // A faded-out entry of the same clip is reused. A clip that still shows gets a second entry,
    // so it can fade into its own restart.
    for (size_t i = 0; i < m_Playables.size(); ++i) {
        if (!m_Playables[i]->IsValid() && m_Playables[i]->m_Playable->Clip() == clip) {
            m_MainIndex = static_cast<int32_t>(i);
            break;
        }
    }
    if (m_MainIndex < 0) {
        auto entry = New<Playable>();
        entry->m_Playable = New<ClipPlayable>(clip);
        m_Playables.push_back(entry);
        m_MainIndex = static_cast<int32_t>(m_Playables.size() - 1);
        // Entries and mixer inputs are added together and neither is removed, so an entry's
        // position in m_Playables is also its input number.
        m_Mixer->Connect(m_Mixer->AddInput(), entry->m_Playable);
    }
    const Ref<Playable>& current = m_Playables[static_cast<size_t>(m_MainIndex)];
    current->m_Playable->SetTime(startTime);
    current->m_Playable->SetSpeed(speed);
    current->m_Tweaks.clear();
    for (const Ref<Playable>& entry : m_Playables) {
        if (entry == current)
            entry->m_Playable->Play();
        else
            entry->m_Playable->Pause();
    }

    m_BlendDuration = blendDuration;
    if (blendDuration > EPSILON) {
        current->m_Weight = 0;
        m_Mixer->SetInputWeight(m_MainIndex, 0);
    } else {
        for (size_t i = 0; i < m_Playables.size(); ++i) {
            m_Playables[i]->m_Weight = m_Playables[i] == current ? 1.0f : 0.0f;
            m_Mixer->SetInputWeight(static_cast<int>(i), m_Playables[i]->m_Weight);
        }
    }
    return current;
}

void AnimationBehaviour::MeasureRootMotion(const Ref<AnimationClip>& clip, bool rootMotion) {
    m_Measured = {};
    if (!rootMotion || !m_MotionRoot) return;
    // The model shows the clip's last frame while it is measured.
    m_Test = m_Graph->PoseAt(clip, clip->Length());
    const Vector3 travel =
        Inverse(m_DebtTransform->Rotation()) * (m_MotionRoot->Position() - m_DebtTransform->Position());
    if (SqrMagnitude(travel) > EPSILON * EPSILON) {
        m_Measured.m_RootMotionDistance = Magnitude(travel);
        m_Measured.m_RootMotionDirection = travel / m_Measured.m_RootMotionDistance;
    }
    m_Measured.m_RootMotionAngle = Angle(m_DebtTransform->Forward(), m_MotionRoot->Forward());
    if (std::abs(m_Measured.m_RootMotionAngle) >= EPSILON) {
        m_Measured.m_RootMotionAxis =
            Inverse(m_DebtTransform->Rotation()) * Cross(m_DebtTransform->Forward(), m_MotionRoot->Forward());
    }
    // Gives the output back to the mixer and re-poses the model with no time passing, so that the
    // measured last frame doesn't stay on show.
    m_Graph->SetSource(m_Mixer);
    m_Graph->Evaluate(0);
}

void AnimationBehaviour::SetRetargetOffset(float distance, float offsetRetargetDuration,
                                           float offsetRetargetStartTime) {
    m_RetargetOffsetDuration = offsetRetargetDuration;
    m_RetargetOffsetStartTime = offsetRetargetStartTime;
    // Holds just the difference from the clip's own travel: a clip that covers 2 units and should
    // cover 3 gets 1 more along its direction, and one that covers 5 gets 2 against it.
    m_RetargetOffset = m_Measured.m_RootMotionDirection * (distance - m_Measured.m_RootMotionDistance);
}

void AnimationBehaviour::SetRetargetRotation(Vector3 targetFacing, float rotationRetargetDuration,
                                             float rotationRetargetStartTime) {
    if (Magnitude(targetFacing) < EPSILON) return;
    targetFacing = Normalized(targetFacing);
    m_RetargetRotationDuration = rotationRetargetDuration;
    m_RetargetRotationStartTime = rotationRetargetStartTime;
    const Vector3 travel = Core::Util::SafeLookRotation(m_Measured.m_RootMotionDirection, Axis::Up) * Axis::Forward;
    const Vector3 target = Inverse(GetTransform()->Rotation()) * targetFacing;
    const Quaternion q = AngleAxisOrUp(travel, target);
    Vector3 euler = EulerAngles(q);
    // fmod keeps the sign, so 360 is added and the sum wrapped again: -30 becomes 330 and 400
    // becomes 40. Tilted relies on this range.
    for (float* angle : {&euler.x, &euler.y, &euler.z}) *angle = std::fmod(std::fmod(*angle, 360.0f) + 360.0f, 360.0f);
    if (Tilted(euler.x, 0.1f) || Tilted(euler.z, 0.1f)) {
        // A turn is expected about the vertical alone.
        const std::string angles = Concat(ToString(euler.x), ", ", ToString(euler.y), ", ", ToString(euler.z));
        Core::DebugUtil::Error("AnimationBehaviour.SetRetargetRotation() Bad angles ", angles);
        if (Tilted(euler.x, 1) || Tilted(euler.z, 1)) {
            Core::DebugUtil::Error("AnimationBehaviour.SetRetargetRotation() REALLY Bad angles ", angles);
        }
    }
    m_RetargetRotation = q;
}

void AnimationBehaviour::Retarget(Vector3 direction, float, float offsetRetargetDuration, float offsetRetargetStartTime,
                                  float rotationRetargetDuration, float rotationRetargetStartTime) {
    m_RetargetOffsetDuration = offsetRetargetDuration;
    m_RetargetOffsetStartTime = offsetRetargetStartTime;
    m_RetargetRotationDuration = rotationRetargetDuration;
    m_RetargetRotationStartTime = rotationRetargetStartTime;
    // With neither a turn in the clip nor a duration, LateUpdate would have nothing to measure
    // progress by.
    if (std::abs(m_Measured.m_RootMotionAngle) < EPSILON && rotationRetargetDuration < EPSILON) return;
    const Quaternion r = AngleAxis(m_Measured.m_RootMotionAngle, m_Measured.m_RootMotionAxis);
    const Vector3 travel = r * GetTransform()->Forward();
    m_RetargetRotation = Inverse(r) * AngleAxisOrUp(travel, direction);
}

void AnimationBehaviour::AddTweak(const Ref<AnimationTweak>& tweak) {
    if (m_MainIndex >= 0 && static_cast<size_t>(m_MainIndex) < m_Playables.size()) {
        m_Playables[static_cast<size_t>(m_MainIndex)]->m_Tweaks.push_back(tweak);
    }
}

// Retargeting windows are compared with this clip time, so the play's start time and speed count
// towards them.
float AnimationBehaviour::CurrentTime() const {
    return m_MainIndex < 0 ? 0.0f
                           : static_cast<float>(m_Playables[static_cast<size_t>(m_MainIndex)]->m_Playable->Time());
}

void AnimationBehaviour::Update() {
    if (m_BlendDuration <= EPSILON) return;
    const float frame = Time::DeltaTime();
    const float d = std::min(frame, m_BlendDuration);
    for (size_t i = 0; i < m_Playables.size(); ++i) {
        Playable& entry = *m_Playables[i];
        // Each step closes the same share of the gap as it uses of the remaining time, so the fade
        // is linear. With 0.2 seconds left and frames of 0.05, the new weight goes 0, 0.25, 0.5.
        if (static_cast<int32_t>(i) == m_MainIndex)
            entry.m_Weight += d * (1 - entry.m_Weight) / m_BlendDuration;
        else
            entry.m_Weight -= d * entry.m_Weight / m_BlendDuration;
        m_Mixer->SetInputWeight(static_cast<int>(i), entry.m_Weight);
        for (const Ref<AnimationTweak>& tweak : entry.m_Tweaks) {
            tweak->Update();
            tweak->Weight = entry.m_Weight;
        }
    }
    m_BlendDuration -= frame;
}

void AnimationBehaviour::LateUpdate() {
    for (const Ref<Playable>& entry : m_Playables)
        for (const Ref<AnimationTweak>& tweak : entry->m_Tweaks) tweak->Apply();
    // Both transforms start from rest each frame, or the offsets below would add up from frame to
    // frame.
    if (m_RetargetingTransform) {
        m_RetargetingTransform->SetLocalPosition({});
        m_RetargetingTransform->SetLocalRotation({1, 0, 0, 0});
    }
    // Resetting an animator that sits on the object itself would move the object to its parent's
    // origin.
    if (m_DebtTransform != GetTransform()) {
        m_DebtTransform->SetLocalPosition({});
        m_DebtTransform->SetLocalRotation({1, 0, 0, 0});
    }
    if (!m_RetargetingTransform) return;
    if (m_HasDebt && m_MainIndex >= 0) {
        const float w = m_Playables[static_cast<size_t>(m_MainIndex)]->m_Weight;
        const Quaternion e = Euler(0.1f, -0.1f, 0.1f);
        // The fading clip still puts its share of the old travel into the pose. The debt shrinks
        // at the same pace and cancels it: 2 units become 1.5 at weight 0.25 and nothing at 1.
        const Quaternion q = Lerp(Inverse(e * m_RotationDebt), Quaternion(1, 0, 0, 0), w);
        const Vector3 debt = MoveTowards(m_RootMotionDebt, Vector3(), Clamp01(w) * Magnitude(m_RootMotionDebt));
        m_DebtTransform->SetLocalPosition(m_DebtTransform->LocalPosition() + q * debt);
        m_DebtTransform->SetLocalRotation(q * m_RetargetingTransform->LocalRotation());
        if (std::abs(w - 1) < EPSILON) {
            m_RootMotionDebt = {};
            m_RotationDebt = {1, 0, 0, 0};
            m_HasDebt = false;
        }
    }
    // Rotation goes before the offset, which is laid out along the turned axes.
    if (!IsIdentity(m_RetargetRotation)) {
        float p = 0;
        if (m_RetargetRotationDuration > 0) {
            p = Clamp01((CurrentTime() - m_RetargetRotationStartTime) / m_RetargetRotationDuration);
        } else if (m_Measured.m_RootMotionAngle > EPSILON && m_MotionRoot) {
            const Vector3 f = Inverse(m_RetargetingTransform->Rotation()) * m_MotionRoot->Forward();
            // The double cross product flattens the motion root's forward onto the plane across
            // the axis, so just the turn about that axis counts. 30 of 90 degrees gives a third.
            p = Angle(Cross(m_Measured.m_RootMotionAxis, Cross(f, m_Measured.m_RootMotionAxis)), Axis::Forward) /
                m_Measured.m_RootMotionAngle;
        } else {
            Core::DebugUtil::Warning(Name(),
                                     " AnimationBehaviour.Update() Can't retarget animation with no root rotation");
        }
        m_RetargetingTransform->SetRotation(Lerp(Quaternion(1, 0, 0, 0), m_RetargetRotation, p) *
                                            m_RetargetingTransform->Rotation());
    }
    if (SqrMagnitude(m_RetargetOffset) > 0) {
        float p = 0;
        if (m_RetargetOffsetDuration > 0) {
            p = Clamp01((CurrentTime() - m_RetargetOffsetStartTime) / m_RetargetOffsetDuration);
        } else if (m_Measured.m_RootMotionDistance > EPSILON && m_MotionRoot) {
            const Vector3 along = m_RetargetingTransform->Rotation() * m_Measured.m_RootMotionDirection;
            // The share of the clip's travel done so far: 1.5 of 2 units gives 0.75, and that part
            // of the offset is added.
            p = Dot(m_MotionRoot->Position() - m_RetargetingTransform->Position(), along) /
                m_Measured.m_RootMotionDistance;
        } else {
            Core::DebugUtil::Warning(Name(),
                                     " AnimationBehaviour.Update() Can't retarget animation with no root motion");
        }
        m_RetargetingTransform->SetPosition(m_RetargetingTransform->Position() +
                                            m_RetargetingTransform->Rotation() * (p * m_RetargetOffset));
    }
}
