#pragma once

#include <vector>

#include "fx/animation/animator_track.h"

namespace SM {

class AnimatorTrackMaster;
class CameraShakeTrack;
class DestroyTrack;
class SFXTrack;
class SpawnTrack;
class VisibilityTrack;

/// Sits on an animator state and runs the state's tracks: starts them as the state is entered, updates them while
/// it plays and ends them when it is left. The tracks are made at the first entry and serve every later one.
class AnimatorTrackPlayer : public engine::StateMachineBehaviour {
    QUOR_TYPE(AnimatorTrackPlayer);

public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

    void OnStart();
    void OnUpdate(float speed);
    void OnEnd();
    /// Its timing of that track's index, or none, with an error, when there is no valid one.
    Ref<AnimatorTrack::Timing> GetTiming(const AnimatorTrack& track) const;
    int32_t GetStateHash() const { return m_StateHash; }
    bool IsPlaying() const { return m_Playing; }
    /// The application is quitting: ends that come now must not act.
    void OnApplicationQuit() { m_Quitting = true; }

private:
    template <class T>
    void InitList(std::vector<Ref<T>>& list, engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                  int layerIndex);

    std::vector<Ref<AnimatorTrack::Timing>> m_TimingList;
    std::vector<Ref<SpawnTrack>> m_SpawnTrackList;
    std::vector<Ref<SFXTrack>> m_SFXTrackList;
    std::vector<Ref<CameraShakeTrack>> m_CameraShakeTrackList;
    std::vector<Ref<VisibilityTrack>> m_VisibilityTrackList;
    std::vector<Ref<DestroyTrack>> m_DestroyTrackList;
    std::vector<Ref<AnimatorTrack>> m_Tracks;
    bool m_Made = false;
    Ref<AnimatorTrackMaster> m_TrackMaster;
    int32_t m_StateHash = -1;
    bool m_Playing = false;
    bool m_Quitting = false;
    bool m_Unloading = false;
};

/// Keeps the player of the state that each layer of its animator plays, and drives it in the late update until the
/// layer moves on to a state that is not that one.
class AnimatorTrackMaster : public engine::Behaviour {
    QUOR_TYPE(AnimatorTrackMaster);

public:
    void OnEnter(AnimatorTrackPlayer& player, engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                 int layerIndex);

private:
    void LateUpdate() override;
    void OnApplicationQuit() override;

    std::vector<Ref<AnimatorTrackPlayer>> m_CurrentPlayers;
    Ref<engine::Animator> m_Animator;
};

} // namespace SM
