#pragma once

#include <utility>

#include "act/graph/act_context.h"
#include "act/graph/act_params.h"
#include "act/graph/timeline_item.h"
#include "core/util/kept_cast.h"
#include "engine/base/prefetch.h"
#include "engine/scene/asset.h"

class ActNodeRT;
class ActTreeRT;

/// Where one play of a track has got to. A node of a run-time tree keeps the plays of all its tracks side by side, each
/// beside its track, so that a frame learns which tracks have something to do without touching the others; a track
/// played by hand needs one of its own. It holds the track's times and end event as they were when the play began.
struct ActTrackPlay {
    /// A play runs from its start until it ends; one without an end event is over as soon as it starts.
    enum class Stage : uint8_t { Waiting, Running, Over };

    /// Negative: when the node exits.
    float StartTime = 0;
    float EndTime = 0;
    Stage Now = Stage::Waiting;
    bool PlaysAsMaster = false;
    /// Whether it ends once the node's time passes its end time.
    bool EndsByTime = false;
    /// Whether the running track is known to have no update of its own: a frame then leaves it alone until its end
    /// time, or until its sequencer's time scale changes.
    bool Idle = false;
    Act::EndEventType EndEvent = Act::EndEventType::EndTime;

    bool Started() const { return Now != Stage::Waiting; }
    bool IsRunning() const { return Now == Stage::Running; }
    /// Whether it keeps its node playing.
    bool Alive() const { return PlaysAsMaster && Now != Stage::Over; }
    /// Whether a frame at this node time starts or updates the track.
    bool IsDue(float time) const { return IsRunning() || (Now == Stage::Waiting && StartTime > 0 && time > StartTime); }
};

/// A timed action on a node's timeline. Each owner of a tree has its own copy, so a track may keep state.
///
/// In each play of its node it gets `TryStart` and `OnStart` at its start time (or `OnCancelled` if that never comes),
/// `OnUpdate` while it runs, exactly one of `OnEnd` and `OnInterrupted` if it has an end event, and `OnStateExit`.
class ActTrack : public engine::DataAsset, public Act::ITrack {
    QUOR_TYPE(ActTrack);

public:
    using EndEventType = Act::EndEventType;

    static int GetContextMask() { return ActContext::DEFAULT; }

    int GetNodeID() const override { return m_NodeID; }
    /// A node plays for as long as one of its master tracks is alive.
    bool IsMaster() const override { return ForceMaster() || (AllowMasterOrSlave() && m_Master); }
    bool HasEndEvent() const override { return GetEndEventType() != EndEventType::NoEndEvent; }
    float GetStartTime() const override { return m_StartTime; }
    bool HasNegativeEndTime() const override { return GetEndTime() < 0; }
    EndEventType GetEndEventType() const override { return EndEventType::EndTime; }
    bool IsActive() const override { return m_Active; }

    /// Whether the designer's master flag counts.
    bool AllowMasterOrSlave() const { return !ForceMaster() && !ForceSlave() && HasEndEvent(); }
    float GetEndTime() const;
    /// In node time; -1 when it has no set end.
    float GetFixedDuration() const;
    /// In real time, at the present speed.
    float GetScaledDuration() const;
    float GetDuration() const { return GetScaledDuration(); }
    virtual std::string ToString() const { return GetType().FullName(); }

    /// The order on a timeline: by start, then by end, then slaves first.
    virtual int CompareTo(const ActTrack& other) const;
    std::string EditorDisplayName() const;
    virtual float EditorDisplayDuration() const { return -1; }
    float _EditorDisplayEndTime() const override;
    Color _EditorGetColor() const override { return {0.5f, 0.25f, 0, 1}; }

    // For the run-time tree and its sequencers, or whoever plays a track by hand; each call gets the same play.
    bool Initialize(const Ref<ActTreeRT>& tree, const Ref<ActNodeRT>& node, const Ref<ActParams>& defaultParams);
    /// A play that has not begun.
    ActTrackPlay NewPlay() const;
    void StateEnter(ActTrackPlay& play, float timeScale, const Ref<ActParams>& params);
    /// Only a due play needs the call, and the params are read only when the track starts in it.
    void StateUpdate(ActTrackPlay& play, float timeScale, float scaledDelta, float time, const Ref<ActParams>& params);
    /// `StateUpdate` of a play that is running already, which needs no params.
    void UpdateRunning(ActTrackPlay& play, float timeScale, float scaledDelta, float time);
    void StateExit(ActTrackPlay& play, const Ref<ActParams>& params, bool interrupted);
    /// Asks for the lines that an update reads first: the head, and the fields that it writes, which end the base.
    void FetchFrameLines() const {
        engine::Prefetch(this);
        engine::Prefetch(&m_CurrentTimeScale);
    }

protected:
    /// Once for each owner. False removes the track from that owner's tree.
    virtual bool OnInitialize(const Ref<ActParams>& defaultParams) { return true; }
    /// False skips this play.
    virtual bool TryStart(const Ref<ActParams>& params) { return true; }
    virtual void OnStart() {}
    virtual void OnCancelled() {}
    /// `time` counts from the track's start time. False ends the track. A track without an update of its own is
    /// called here once in each play and then left alone while it runs: an override never calls this one.
    virtual bool OnUpdate(float time) {
        m_UpdatesNothing = true;
        return true;
    }
    /// Called by an update that would answer true at every later update of this play: the frame then leaves the
    /// play alone, as it leaves a track without an update of its own, until its end time passes or its sequencer's
    /// time scale changes.
    void IdleForThisPlay() { m_IdlePlay = true; }
    virtual void OnEnd() {}
    virtual void OnInterrupted() {}
    virtual void OnStateExit() {}

    virtual bool ForceMaster() const { return false; }
    virtual bool ForceSlave() const { return false; }

    float CurrentTimeScale() const { return m_CurrentTimeScale; }
    float DeltaTime() const { return m_DeltaTime; }

private:
    void Begin(ActTrackPlay& play, const Ref<ActParams>& params);
    /// One update of a running play.
    void Step(ActTrackPlay& play, float time);
    void End(ActTrackPlay& play);

    /// Negative: when the node exits.
    float m_StartTime = 0;
    float m_EndTime = -1.0f / 30;
    int m_NodeID = 0;
    bool m_Active = true;
    bool m_Master = false;

protected:
    Weak<ActTreeRT> m_Tree;
    Weak<ActNodeRT> m_Node;

private:
    // Written in each frame in which the track runs. They come last, next to the fields of the track's own class,
    // which its update touches anyway.
    float m_CurrentTimeScale = 1;
    float m_DeltaTime = 0;
    /// Set by the update of this base, which only a track that has none of its own reaches.
    bool m_UpdatesNothing = false;
    /// Set by `IdleForThisPlay` during the update that it ends.
    bool m_IdlePlay = false;
};

// Inline, since a sequencer calls it for each running track in every frame.
inline void ActTrack::StateUpdate(ActTrackPlay& play, float timeScale, float scaledDelta, float time,
                                  const Ref<ActParams>& params) {
    m_CurrentTimeScale = timeScale;
    m_DeltaTime = scaledDelta;
    if (play.Now == ActTrackPlay::Stage::Waiting && play.StartTime > 0 && time > play.StartTime) Begin(play, params);
    if (play.IsRunning()) Step(play, time);
}

inline void ActTrack::UpdateRunning(ActTrackPlay& play, float timeScale, float scaledDelta, float time) {
    m_CurrentTimeScale = timeScale;
    m_DeltaTime = scaledDelta;
    Step(play, time);
}

inline void ActTrack::Step(ActTrackPlay& play, float time) {
    if ((play.EndsByTime && time > play.EndTime) || !OnUpdate(time - play.StartTime)) {
        m_IdlePlay = false;
        return End(play);
    }
    play.Idle = m_UpdatesNothing || std::exchange(m_IdlePlay, false);
}

/// A track that starts only with params of one kind.
template <class TParams>
class ParamsTrack : public ActTrack {
protected:
    /// Every start asks, so the cast is a kept one.
    bool TryStart(const Ref<ActParams>& params) override {
        return static_cast<bool>(m_Params = Core::Util::KeptCast<TParams>(params.Get()));
    }

    Ref<TParams> m_Params;
};

/// A track that works on its owner's scene object.
class GOTrack : public ParamsTrack<GOParams> {
protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;

    Ref<engine::SceneObject> m_SceneObject;
    Ref<engine::Transform> m_Transform;
};

/// Keeps its node playing until its end time.
class WaitTrack : public ActTrack {
public:
    Color _EditorGetColor() const override { return {0, 0.2f, 0.8f, 1}; }

private:
    bool ForceMaster() const override { return true; }
};

/// For the editor's time line: `total` marks spread evenly over `duration`, each on a frame at 30 a second.
void AddRepeatSubTimes(float duration, int total, std::vector<float>& times);
