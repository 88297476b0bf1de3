/*
 * Plays the tracks attached to an animator state and ends them when that state is left. The player
 * gathers its typed track lists into one list on first entry and then hands itself to the master,
 * a component beside the animator. The master holds one current player per layer, starts it, and
 * in its late update compares state hashes to decide whether to advance or end it. Leaving a state
 * is thus noticed by that comparison or by the next entry on the layer.
 */
#include "fx/animation/animator_track_player.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "fx/audio/sfx_track.h"
#include "fx/effects/fx_tracks.h"

namespace SM {

template <class T>
void AnimatorTrackPlayer::InitList(std::vector<Ref<T>>& list, engine::Animator& animator,
                                   const engine::AnimatorStateInfo& stateInfo, int layerIndex) {
    for (const Ref<T>& track : list)
        if (track) track->Init(GetTiming(*track), animator, stateInfo, layerIndex, static_cast<int>(list.size()));
    for (const Ref<T>& track : list)
        if (track) m_Tracks.push_back(track);
}

void AnimatorTrackPlayer::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                       int layerIndex) {
    m_StateHash = stateInfo.ShortNameHash;
    // True only on the first entry. Running this again would append every track to m_Tracks a
    // second time, and each would then be entered and updated twice. The order of the calls below
    // is also the order in which tracks run within a frame.
    if (!std::exchange(m_Made, true)) {
        InitList(m_SpawnTrackList, animator, stateInfo, layerIndex);
        InitList(m_SFXTrackList, animator, stateInfo, layerIndex);
        InitList(m_CameraShakeTrackList, animator, stateInfo, layerIndex);
        InitList(m_VisibilityTrackList, animator, stateInfo, layerIndex);
        InitList(m_DestroyTrackList, animator, stateInfo, layerIndex);
    }
    if (!m_TrackMaster) {
        m_TrackMaster = animator.GetComponent<AnimatorTrackMaster>();
        if (!m_TrackMaster) m_TrackMaster = animator.GetSceneObject()->AddComponent<AnimatorTrackMaster>();
    }
    m_TrackMaster->OnEnter(*this, animator, stateInfo, layerIndex);
}

Ref<AnimatorTrack::Timing> AnimatorTrackPlayer::GetTiming(const AnimatorTrack& track) const {
    const int32_t id = track.GetTimingID();
    // With two timings, ids 0 and 1 are inside, while 2 and the default -1 are reported as not
    // found.
    const bool inside = id >= 0 && id < static_cast<int32_t>(m_TimingList.size());
    if (inside && m_TimingList[static_cast<size_t>(id)] && m_TimingList[static_cast<size_t>(id)]->IsValid())
        return m_TimingList[static_cast<size_t>(id)];
    const auto animator = track.GetAnimator();
    engine::Log::Error(
        Concat(animator ? animator->Name() : std::string("AnimatorTrackPlayer"),
               inside ? " TrackPlayer.GetTiming() Invalid timing " : " TrackPlayer.GetTiming() Cannot find timing ", id,
               " for track ", track.GetType().Name()));
    return nullptr;
}

void AnimatorTrackPlayer::OnStart() {
    m_Playing = true;
    for (const Ref<AnimatorTrack>& track : m_Tracks) track->StateEnter();
}

void AnimatorTrackPlayer::OnUpdate(float speed) {
    for (const Ref<AnimatorTrack>& track : m_Tracks) track->StateUpdate(speed);
}

void AnimatorTrackPlayer::OnEnd() {
    m_Playing = false;
    // Tracks must not act on objects that are being torn down.
    if (m_Quitting || m_Unloading) return;
    for (const Ref<AnimatorTrack>& track : m_Tracks) track->StateExit();
}

void AnimatorTrackMaster::OnEnter(AnimatorTrackPlayer& player, engine::Animator& animator,
                                  const engine::AnimatorStateInfo&, int layerIndex) {
    m_Animator = &animator;
    // Sized once, with at least one slot. The at() below throws for a layer beyond that size.
    if (m_CurrentPlayers.empty()) m_CurrentPlayers.resize(static_cast<size_t>(std::max(1, animator.LayerCount())));
    Ref<AnimatorTrackPlayer>& slot = m_CurrentPlayers.at(static_cast<size_t>(layerIndex));
    // The old player ends before the new one starts. This also holds when a state re-enters itself
    // and both are the same player: its tracks must exit before StateEnter resets their timers.
    if (slot) slot->OnEnd();
    slot = &player;
    slot->OnStart();
}

void AnimatorTrackMaster::LateUpdate() {
    if (!m_Animator || m_CurrentPlayers.empty()) return;
    for (size_t layer = 0; layer < m_CurrentPlayers.size(); ++layer) {
        Ref<AnimatorTrackPlayer>& player = m_CurrentPlayers[layer];
        if (!player) continue;
        const int32_t current = m_Animator->GetCurrentAnimatorStateInfo(static_cast<int>(layer)).ShortNameHash;
        const int32_t next = m_Animator->GetNextAnimatorStateInfo(static_cast<int>(layer)).ShortNameHash;
        const int32_t hash = player->GetStateHash();
        // A next hash of 0 is taken as no transition. While A blends into B, current is A and next
        // is B, so B's player is updated and A's is ended as soon as the blend begins. With no
        // transition, the player of the current state goes on.
        if (hash == next || (hash == current && next == 0)) {
            player->OnUpdate(m_Animator->Speed());
        } else {
            player->OnEnd();
            // Emptying the slot keeps a later OnEnter from ending the same player twice.
            player = nullptr;
        }
    }
}

void AnimatorTrackMaster::OnApplicationQuit() {
    // Players aren't components of the object, so the master passes the quit on to those in its
    // slots.
    for (const Ref<AnimatorTrackPlayer>& player : m_CurrentPlayers)
        if (player) player->OnApplicationQuit();
}

} // namespace SM

QUOR_REGISTER(SM::AnimatorTrackPlayer) {
    QUOR_FIELDS(m_TimingList, m_SpawnTrackList, m_SFXTrackList, m_CameraShakeTrackList, m_VisibilityTrackList,
                m_DestroyTrackList);
}

QUOR_REGISTER(SM::AnimatorTrackMaster) {
    // The animator track player adds one beside each animator that it drives.
    type.Mark(engine::MadeByCode{});
}
