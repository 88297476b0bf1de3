/*
 * Works out a track's times and takes one play of it from start to end. StateEnter fills the
 * ActTrackPlay and begins it at once if its start time is about 0, and StateExit settles whatever
 * is left when the node stops. The stage lives in the play, while the time scale and delta time
 * lie on the track itself. A separate helper spreads repeat marks over a duration.
 */
#include "act/graph/act_track.h"

#include <algorithm>

#include "core/util/util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

using Core::Util::Approximately;

float ActTrack::GetEndTime() const {
    switch (GetEndEventType()) {
        case EndEventType::NegativeEndTime: return -1;
        case EndEventType::NoEndEvent: return m_StartTime;
        default: return m_EndTime;
    }
}

float ActTrack::GetFixedDuration() const {
    if (!HasEndEvent()) return 0;
    // -1 marks a duration without a set end; a start of 1 and an end of 3 give 2.
    return m_EndTime < Core::Util::EPSILON ? -1 : m_EndTime - m_StartTime;
}

float ActTrack::GetScaledDuration() const {
    const bool hasSetEnd = HasEndEvent() && m_EndTime >= Core::Util::EPSILON;
    // Only a real duration is divided, so the markers 0 and -1 come through unchanged. A duration
    // of 2 at scale 2 gives 1.
    return hasSetEnd ? GetFixedDuration() / m_CurrentTimeScale : GetFixedDuration();
}

int ActTrack::CompareTo(const ActTrack& other) const {
    const auto sortedEnd = [](const ActTrack& track) {
        // An open end would sort first as -1, so it counts as the largest float and comes last
        // among equal starts.
        return track.HasEndEvent() && track.HasNegativeEndTime() ? std::numeric_limits<float>::max()
                                                                 : track.GetEndTime();
    };
    if (!Approximately(m_StartTime, other.m_StartTime)) return m_StartTime < other.m_StartTime ? -1 : 1;
    if (!Approximately(sortedEnd(*this), sortedEnd(other))) return sortedEnd(*this) < sortedEnd(other) ? -1 : 1;
    // With equal times a master sorts after the others, and the instance id settles what remains.
    if (IsMaster() != other.IsMaster()) return IsMaster() ? 1 : -1;
    return InstanceId() - other.InstanceId();
}

std::string ActTrack::EditorDisplayName() const {
    constexpr std::string_view suffix = "Track";
    const std::string& name = TypeName();
    return name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

float ActTrack::_EditorDisplayEndTime() const {
    const float duration = EditorDisplayDuration();
    return duration >= 0 ? m_StartTime + duration : GetEndTime();
}

bool ActTrack::Initialize(const Ref<ActTreeRT>& tree, const Ref<ActNodeRT>& node, const Ref<ActParams>& defaultParams) {
    m_Tree = tree;
    m_Node = node;
    return OnInitialize(defaultParams);
}

ActTrackPlay ActTrack::NewPlay() const {
    const EndEventType endEvent = GetEndEventType();
    return {.StartTime = m_StartTime,
            .EndTime = m_EndTime,
            .PlaysAsMaster = IsMaster(),
            .EndsByTime =
                endEvent == EndEventType::PositiveEndTime || (endEvent == EndEventType::EndTime && m_EndTime >= 0),
            .EndEvent = endEvent};
}

void ActTrack::StateEnter(ActTrackPlay& play, float timeScale, const Ref<ActParams>& params) {
    // The scale and delta time are set before Begin, so that the start hooks see the values of
    // this play.
    m_CurrentTimeScale = timeScale;
    m_DeltaTime = 0;
    play = NewPlay();
    if (Approximately(play.StartTime, 0)) Begin(play, params);
}

void ActTrack::StateExit(ActTrackPlay& play, const Ref<ActParams>& params, bool interrupted) {
    m_CurrentTimeScale = 1;
    // A play that still waits for a later start time is cancelled. One that was due at 0 is begun
    // even now, so that its start comes before its end.
    if (!play.Started()) play.StartTime > 0 ? OnCancelled() : Begin(play, params);
    if (play.IsRunning()) {
        // A set end time that has not been reached makes this an interruption, even if the node
        // itself was not interrupted.
        const bool endWasPending = play.EndEvent != EndEventType::NegativeEndTime && play.EndTime > 0;
        // The stage changes before the hooks run, so a call to End from inside them does nothing.
        play.Now = ActTrackPlay::Stage::Over;
        interrupted || endWasPending ? OnInterrupted() : OnEnd();
    }
    OnStateExit();
}

void ActTrack::Begin(ActTrackPlay& play, const Ref<ActParams>& params) {
    // It counts as running while it starts, so that a start that stops the node ends it.
    play.Now = play.EndEvent == EndEventType::NoEndEvent ? ActTrackPlay::Stage::Over : ActTrackPlay::Stage::Running;
    if (TryStart(params)) {
        OnStart();
    } else {
        // A refused start gets neither OnStart nor OnEnd.
        play.Now = ActTrackPlay::Stage::Over;
    }
}

void ActTrack::End(ActTrackPlay& play) {
    // Its own update may have stopped the node, which has ended it.
    if (std::exchange(play.Now, ActTrackPlay::Stage::Over) != ActTrackPlay::Stage::Over) OnEnd();
}

bool GOTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    const Ref<GOParams> params = Cast<GOParams>(defaultParams);
    if (!params) return false;
    m_SceneObject = params->GetSceneObject();
    m_Transform = m_SceneObject->GetTransform();
    return true;
}

QUOR_REGISTER(ActTrack) {
    type.Abstract();
    QUOR_FIELDS(m_StartTime, m_EndTime, m_NodeID, m_Active, m_Master);
}

QUOR_REGISTER(WaitTrack) {}

void AddRepeatSubTimes(float duration, int total, std::vector<float>& times) {
    constexpr float FramesPerSecond = 30;
    // N marks have N - 1 gaps, and the lower bound of 1 avoids a division by zero for a single
    // mark.
    const float gap = duration / static_cast<float>(std::max(total - 1, 1));
    for (int mark = 0; mark < total; ++mark) {
        // Marks snap to whole frames: with duration 1 and total 8 the second falls on frame 4.29,
        // becomes 4 and is stored as about 0.133. A total of 0 adds nothing.
        const int frames = engine::RoundToInt(static_cast<float>(mark) * gap * FramesPerSecond);
        times.push_back(static_cast<float>(frames) / FramesPerSecond);
    }
}
