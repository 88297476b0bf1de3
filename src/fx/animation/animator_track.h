#pragma once

#include "engine/anim/animator.h"
#include "engine/base/color.h"

namespace SM {

/// A step that runs while an animator state plays, on a timer of the state: it starts at its timing's start time and,
/// with an end event, ends at its end time or when the state is left.
class AnimatorTrack : public virtual Object {
    QUOR_TYPE(AnimatorTrack);

public:
    /// One time window, which tracks of a state share by its index.
    class Timing : public virtual Object {
        QUOR_TYPE(Timing);

    public:
        float m_StartTime = 0;
        /// The negative of one frame at 30 a second: "when the state is left".
        float m_EndTime = -1.0f / 30;
        int32_t m_ID = -1;

        bool IsValid() const { return m_ID >= 0; }
        void EditorSetID(int32_t id) { m_ID = id; }
        int32_t GetID() const { return m_ID; }
        Ref<Timing> ShallowCopy() const;
    };

    void Init(const Ref<Timing>& timing, engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
              int layerIndex, int count);
    void StateEnter();
    void StateUpdate(float speed);
    void StateExit();
    /// 0 without a timing or an end event, -1 for one that ends with its state, else the window's length.
    float GetDuration() const;

    virtual bool IsValid() const { return true; }
    virtual bool HasEndEvent() const { return true; }
    virtual bool AllowNegativeEndTime() const { return true; }
    virtual engine::Color _EditorGetColor() const { return engine::Color::Gray; }

    const Ref<engine::Animator>& GetAnimator() const { return m_Animator; }
    const Ref<Timing>& GetTiming() const { return m_Timing; }
    int32_t GetStateHash() const { return m_NameHash; }
    int GetCount() const { return m_Count; }
    int32_t GetTimingID() const { return m_TimingID; }
    void EditorSetTimingID(int32_t id) { m_TimingID = id; }
    Ref<AnimatorTrack> ShallowClone() const;

protected:
    virtual void OnInit() {}
    virtual void OnStart() {}
    virtual void OnCancelled() {}
    virtual void OnUpdate(float time) {}
    virtual void OnEnd() {}
    virtual void OnInterrupted() {}
    virtual void OnStateExit() {}

    const Ref<engine::Transform>& Root() const { return m_Root; }

private:
    bool Ready() const { return m_Valid && m_Timing; }

    int32_t m_TimingID = -1;
    Ref<engine::Transform> m_Root;
    Ref<engine::Animator> m_Animator;
    Ref<Timing> m_Timing;
    float m_Timer = 0;
    int32_t m_NameHash = 0;
    float m_StateSpeed = 1;
    int m_Count = 1;
    bool m_Started = false;
    bool m_Ended = false;
    bool m_Valid = false;
};

} // namespace SM
