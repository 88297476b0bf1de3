/*
 * Runs steps and events together under one clock. A start first stops the run before it, then arms
 * the events, plays the steps and the events, and has an alpha start its betas. Updates advance
 * the steps and events until no step and no beta is playing, and the stop that follows calls the
 * events still owed. Since an action may start or stop the controller in the middle of a loop, the
 * loops that call out remember `m_Run` and give up once it has changed.
 */
#include "ui/animation/rizev_controller.h"

#include "core/pools/collection_pool.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/base/log.h"
#include "engine/reflect/field_shorthand.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "ui/animation/rizev_event.h"
#include "ui/animation/rizev_util.h"

QUOR_ENUM(RizevControllerMode, Solo, Alpha, Beta);

QUOR_REGISTER(RizevAdvanced) {
    QUOR_FIELDS(m_StartFrameDelay, m_UnscaledDeltaTime, m_IncrementBetaStartTime);
}

QUOR_REGISTER(RizevController) {
    type.Mark(engine::FieldShorthand{"m_Animations"});
    QUOR_FIELDS(m_Mode, m_AlphaID, m_Animations, m_AnimationEvents, m_AdvancedSettings);
}

QUOR_REGISTER(RizevTreeNode) {
    QUOR_FIELDS(m_Handler, m_Guaranteed, m_AfterStartDelay, m_Timing);
}

template <class Visit>
bool RizevController::ForEachPlayer(Visit visit) {
    const uint32_t run = m_Run;
    const auto walk = [&](const auto& players) {
        // Goes by index and asks for the size each time, because an action may register another
        // and so grow the events during the walk.
        for (size_t i = 0; m_Run == run && i < players.size(); ++i) visit(*players[i].Lock());
    };
    walk(m_Players);
    walk(m_Events);
    return m_Run == run;
}

void RizevController::Initialize(const Ref<engine::SceneObject>& sceneObject) {
    if (IsValid()) return;
    if (!sceneObject) throw engine::NullReferenceException("RizevController.Initialize() GameObject is null");
    m_SceneObject = sceneObject;
    BuildPlayers();
}

void RizevController::Play(const Ref<IRizevContext>& context, float) {
    if (!CanPlay()) {
        engine::Log::Warning("RizevController.StartAnimation() Only an alpha can start animation on a beta");
        return;
    }
    StartInternal(context, 0);
}

void RizevController::Stop() {
    if (!m_Playing) return;
    // Holds a reference for the rest of the call, in case an end action gives up the others.
    const Ref<RizevController> self = this;
    // Cleared before anything is called, so that a `Stop` from an end action returns at once and a
    // `Play` from one registers with the clock again.
    m_Playing = false;
    const uint32_t run = ++m_Run;
    m_FrameCount = 0;
    Chrono::Deregister(self);
    // Once the scene object is gone, neither the steps are stopped nor the end actions called.
    if (IsValid()) StopPlayers();
    // Ends early when an end action has started a new run, as the list may by then hold that run's
    // betas.
    for (size_t i = 0; m_Run == run && i < m_BetaControllers.size(); ++i) {
        if (const auto beta = m_BetaControllers[i]) beta->Stop();
    }
}

void RizevController::RegisterAction(const Action& action, float startTime) {
    // Recorded apart from the events, so that `BuildPlayers` can make the event again at every
    // rebuild.
    m_RegisteredActions.push_back({action, startTime});
    // An event added between two updates of a run has missed the arming, and counts its time from
    // now.
    if (IsValid()) m_Events.push_back(New<RizevEvent>(action, startTime));
}

void RizevController::RegisterActionOnStart(const Action& action) {
    RegisterAction(action, RizevEvent::AtStart);
}

void RizevController::RegisterActionOnEnd(const Action& action) {
    RegisterAction(action, RizevEvent::AtEnd);
}

void RizevController::UnregisterAction(const Action& action, float startTime) {
    const auto event = std::ranges::find_if(m_Events, [&](const auto& made) { return made->IsFor(action, startTime); });
    if (event != m_Events.end()) (*event)->UnregisterAction(action);
    // During a run the events may be in the middle of a walk, where erasing one would make it skip
    // the next. The emptied event stays until the next start drops it.
    if (!m_Playing) DropUnregisteredEvents();

    const auto record = std::find_if(m_RegisteredActions.rbegin(), m_RegisteredActions.rend(), [&](const auto& known) {
        return known.Callback == action && Core::Util::Approximately(known.StartTime, startTime);
    });
    // Steps the reverse iterator on by one, since `base` points one element past the one it stands
    // for.
    if (record != m_RegisteredActions.rend()) m_RegisteredActions.erase(std::next(record).base());
}

void RizevController::UnregisterActionOnStart(const Action& action) {
    UnregisterAction(action, RizevEvent::AtStart);
}

void RizevController::UnregisterActionOnEnd(const Action& action) {
    UnregisterAction(action, RizevEvent::AtEnd);
}

void RizevController::OnValidate() {
    std::erase(m_AnimationEvents, nullptr);
    // The comparison dereferences both sides, which is why nulls go first. Events of equal time
    // keep their authored order.
    std::ranges::stable_sort(m_AnimationEvents, [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
}

void RizevController::OnUpdate(double) {
    if (!m_Playing) return;
    if (!IsValid()) {
        Stop();
        return;
    }
    const int delay = m_AdvancedSettings.StartFrameDelay();
    // With a delay of 3 the count goes to 1 and 2 and returns, then reaches 3 and runs; from then
    // on the first test fails and the count stays.
    if (m_FrameCount < delay && ++m_FrameCount < delay) return;

    const Ref<RizevController> self = this;
    const float frame =
        m_AdvancedSettings.UseUnScaledTime() ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // One long frame advances the animation by no more than `SPF15`.
    const float step = std::min(frame, Core::Util::SPF15);
    if (ForEachPlayer([step](IRizevPlayer& player) { player.UpdatePlaying(step); })) TryStop();
}

void RizevController::_InternalAddBeta(const Ref<RizevController>& beta) {
    if (!m_Playing) return;
    // Listed before it starts, so that a stop of this controller from one of the beta's start
    // actions reaches it too.
    m_BetaControllers.push_back(beta);
    StartBeta(*beta);
}

void RizevController::BuildPlayers() {
    m_Players = m_Animations.InstantiatePlayers(m_SceneObject);
    m_Events = m_AnimationEvents;
    std::erase(m_Events, nullptr);
    for (const auto& [action, startTime] : m_RegisteredActions) m_Events.push_back(New<RizevEvent>(action, startTime));
}

void RizevController::StartInternal(const Ref<IRizevContext>& context, float offsetStartTime) {
    if (!IsValid()) {
        engine::Log::Warning("RizevController.StartInternal() Cannot start uninitialized controller");
        return;
    }
    const Ref<RizevController> self = this;
    Stop();
    // An end action of the run just stopped may have destroyed the object.
    if (!IsValid()) return;
    if (std::exchange(m_EditorDirty, false)) {
        engine::Log::Warning("Dirty!");
        BuildPlayers();
    }

    // An end action of the interrupted run may have started another, which this one takes over.
    if (!std::exchange(m_Playing, true)) Chrono::Register(self, 0);
    const uint32_t run = ++m_Run;
    m_Context = context;
    m_FrameCount = 0;
    m_OffsetStartTime = offsetStartTime;
    DropUnregisteredEvents();
    // Armed before any fires, so that a start action which stops the run still gets the end actions called.
    for (const auto& event : m_Events) event->Arm(offsetStartTime);

    if (!ForEachPlayer([&](IRizevPlayer& player) { player.Play(m_Context, offsetStartTime); })) return;
    if (m_Mode == RizevControllerMode::Alpha) StartBetas();
    if (m_Run == run) TryStop();
}

void RizevController::StartBetas() {
    RizevUtil::GetBetas(m_SceneObject, m_AlphaID, m_BetaSources, m_BetaControllers);
    const uint32_t run = m_Run;
    // Goes from the back, so the last beta in the list starts first: with three betas and an
    // increment of 0.1, the offsets are 0 for the last, 0.1 for the middle one and 0.2 for the
    // first.
    for (size_t i = m_BetaControllers.size(); m_Run == run && i-- > 0;) StartBeta(*m_BetaControllers[i].Lock());
}

void RizevController::StartBeta(RizevController& beta) {
    beta.StartInternal(m_Context, m_OffsetStartTime);
    // Kept in a field, so that a beta which joins later carries on the same spacing.
    m_OffsetStartTime += m_AdvancedSettings.IncrementBetaStartTime();
}

void RizevController::TryStop() {
    const auto isPlaying = [](const auto& player) { return player->IsPlaying(); };
    // A beta that is null or has lost its object counts as finished, or it could hold the run open
    // for good.
    const auto isPlayingBeta = [](const auto& beta) { return beta && beta->IsValid() && beta->IsPlaying(); };
    if (std::ranges::none_of(m_Players, isPlaying) && std::ranges::none_of(m_BetaControllers, isPlayingBeta)) Stop();
}

void RizevController::StopPlayers() {
    // The events are settled before the first is called, as any of them may start the next run.
    ListPool<Ref<RizevEvent>>::Lease owed;
    for (const auto& event : m_Events) {
        if (event->TryClaimAtStop()) owed->push_back(event);
    }
    const uint32_t run = m_Run;
    for (size_t i = 0; m_Run == run && i < m_Players.size(); ++i) m_Players[i].Lock()->Stop();
    // Goes on even if one of them starts a new run, since they are owed by the old one and already
    // claimed.
    for (const auto& event : *owed) event->Invoke();
}

void RizevController::DropUnregisteredEvents() {
    std::erase_if(m_Events, [](const auto& event) { return event->IsUnregistered(); });
}
