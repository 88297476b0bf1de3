#include "act/runtime/act_sequencer.h"

#include <algorithm>
#include <limits>

#include "act/graph/act_track.h"
#include "act/runtime/act_condition_group.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/base/prefetch.h"
#include "engine/base/random.h"

using Core::DebugUtil::Error;

namespace {
// What goes wrong only when a chain is misused is said out of line, so that the code that a frame runs stays short.

[[gnu::noinline, gnu::cold]] void RefuseNullArgument() {
    throw engine::ArgumentNullException("ActSequencer.Initialize()");
}

[[gnu::noinline, gnu::cold]] void ReportProcessed(const ActParams& params, std::string_view errorPrefix) {
    Error(errorPrefix, params.ToString(),
          " have already been processed, they need to be reset before they can be used again");
}

[[gnu::noinline, gnu::cold]] void ReportNotPlaying(std::string_view call, const Ref<ActNodeRT>& node,
                                                   std::string_view rest) {
    Error(call, node ? node->GetName() : "", rest);
}

[[gnu::noinline, gnu::cold]] void ReportCycle(const ActTreeRT& tree, const ActNodeRT& candidate) {
    Error(tree.GetName(), " ActSequencer.SwitchChild() ", candidate.ToString(), " leads back to itself");
}
} // namespace

Ref<ActSequencer> ActSequencer::TryCreateAndSequence(const Ref<ActTreeRT>& tree, const Ref<ActParams>& params,
                                                     const Ref<IActSequenceOwner>& owner, float timeScale) {
    return TryCreateRoot(tree, params, owner, Free, timeScale);
}

Ref<ActSequencer> ActSequencer::TryCreateAndSequenceWithNodeName(const Ref<ActTreeRT>& tree,
                                                                 const Ref<ActParams>& params,
                                                                 const Ref<IActSequenceOwner>& owner,
                                                                 std::string_view nodeName, float timeScale) {
    return TryCreateRoot(tree, params, owner, {nodeName, Free.ID}, timeScale);
}

Ref<ActSequencer> ActSequencer::TryCreateAndSequenceWithNodeID(const Ref<ActTreeRT>& tree, const Ref<ActParams>& params,
                                                               const Ref<IActSequenceOwner>& owner, int nodeID,
                                                               float timeScale) {
    return TryCreateRoot(tree, params, owner, {Free.Name, nodeID}, timeScale);
}

Ref<ActSequencer> ActSequencer::Create(const Ref<ActSequencer>& parent, const Ref<ActTreeRT>& tree,
                                       const Ref<ActNodeRT>& node, const Ref<ActParams>& params,
                                       const Ref<IActSequenceOwner>& owner, float timeScale) {
    if (!tree || !node || !params || owner.IsEmpty()) [[unlikely]]
        RefuseNullArgument();
    const Ref<ActSequencer> sequencer = Request();
    sequencer->m_ParentSequencer = parent;
    sequencer->m_Tree = tree;
    sequencer->m_Node = node;
    sequencer->m_Slots = node->GetTrackSlots();
    sequencer->m_NodeHasPolledOpportunities = node->HasPolledOpportunities();
    sequencer->m_NodeHasTimedOpportunities = node->HasTimedOpportunities();
    sequencer->m_NodeHasEndOpportunities = node->HasEndOpportunities();
    sequencer->m_Opportunities = node->GetOpportunities();
    sequencer->m_Params = params;
    sequencer->m_Owner = owner;
    sequencer->m_TimeScale = timeScale;
    sequencer->m_Timer = -1;
    return sequencer;
}

Ref<ActSequencer> ActSequencer::TryCreateRoot(const Ref<ActTreeRT>& tree, const Ref<ActParams>& params,
                                              const Ref<IActSequenceOwner>& owner, Forced forced, float timeScale) {
    const Ref<ActSequencer> root = Create(nullptr, tree, tree ? tree->GetRoot() : nullptr, params, owner, timeScale);
    if (TryProcess(*params, ".InitializeInternal() Act params ") && root->Sequence(forced)) return root;
    root->Dispose();
    return nullptr;
}

bool ActSequencer::TryProcess(ActParams& params, std::string_view errorPrefix) {
    if (params.GetState() != ActParams::State::None) [[unlikely]] {
        ReportProcessed(params, errorPrefix);
        return false;
    }
    params.Process();
    return true;
}

bool ActSequencer::Sequence(Forced forced) {
    if (m_Node->IsPointer()) return SwitchChild(m_Params, false, 0, m_Node->GetPointer(), forced);
    // A node has one choice for each child.
    if (m_Node->GetChoices().empty()) return true;

    // Each weighted child owns a window of the draw, laid end to end in child order. A free choice tests a child's
    // conditions from its node's list of choices, and looks at the child itself only once they pass.
    const Ref<ActNodeRT> node = m_Node;
    float chance = DrawChance();
    const bool free = forced.ID == Free.ID && forced.Name.empty();
    for (const ActNodeRT::Choice& choice : node->GetChoices()) {
        const bool entered = free ? (!choice.Conditions || choice.Conditions->EvaluateConditions(m_Params, chance)) &&
                                        EnterChild(m_Params, Ref<ActNodeRT>(choice.Node), Free.ID)
                                  : SwitchChild(m_Params, false, chance, Ref<ActNodeRT>(choice.Node), forced);
        if (entered) return true;
        chance -= std::max(0.0f, choice.RandomWeight);
    }
    return node->IsMaster();
}

float ActSequencer::DrawChance() const {
    // Far enough below the sum that rounding cannot carry a draw past the last window.
    constexpr float HighestShare = 0.99999f;
    float sum = 0;
    for (const ActNodeRT::Choice& choice : m_Node->GetChoices()) sum += std::max(0.0f, choice.RandomWeight);
    return std::min(engine::Random::Range(0.0f, sum), sum * HighestShare);
}

bool ActSequencer::SwitchChild(const Ref<ActParams>& params, bool polling, float chance,
                               const Ref<ActNodeRT>& candidate, Forced forced) {
    if (forced.ID == Free.ID) {
        if (!forced.Name.empty() && forced.Name != candidate->GetName()) return false;
        if (!candidate->EvaluateConditions(params, chance, polling)) return false;
    } else if (forced.ID == candidate->GetID()) {
        forced = Free;
    } else if (!candidate->FindNode(forced.ID)) {
        return false;
    }
    return EnterChild(params, candidate, forced.ID);
}

bool ActSequencer::EnterChild(const Ref<ActParams>& params, const Ref<ActNodeRT>& candidate, int forcedID) {
    if (IsBeingSequenced(candidate)) [[unlikely]] {
        ReportCycle(*m_Tree, *candidate);
        return false;
    }

    const Ref<ActSequencer> child = Create(this, m_Tree, candidate, params, m_Owner, m_TimeScale);
    if (!child->Sequence({Free.Name, forcedID})) {
        child->Dispose();
        return false;
    }
    DropChild();
    m_ChildSequencer = child;
    m_ChildSlots = child->m_Slots.data();
    return true;
}

bool ActSequencer::IsBeingSequenced(const Ref<ActNodeRT>& node) const {
    return !IsPlaying() && (m_Node == node || (m_ParentSequencer && m_ParentSequencer->IsBeingSequenced(node)));
}

// A track may stop the chain that it runs in. The loops below therefore keep the node and the params that they hand
// on themselves, and end as soon as the sequencer has stopped.

void ActSequencer::Play() {
    if (IsPlaying()) [[unlikely]]
        return ReportNotPlaying(".Play() ", m_Node, " is already being played, call StopPlaying() first.");
    const Ref<ActNodeRT> node = m_Node;
    const Ref<ActParams> params = m_Params;
    m_Timer = 0;
    params->Play(node->GetID());
    ActTrackSlots& slots = node->GetTrackSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].Track->StateEnter(slots[i].Play, m_TimeScale, params);
        if (m_Node != node) return;
    }
    if (node->GetConditions()) node->GetConditions()->StateEnter(params);
    if (m_ChildSequencer) m_ChildSequencer->Play();
}

inline bool ActSequencer::UpdateChild(float deltaTime) {
    // Most nodes have no opportunity to poll, and most children go on playing.
    ActSequencer& child = *m_ChildSequencer;
    if (child.m_NodeHasPolledOpportunities && TrySequenceNode(m_Params, Trigger::Poll)) return true;
    return (child.IsPlaying() && child.Update(deltaTime)) || SequenceAfterChild();
}

bool ActSequencer::Update(float deltaTime) {
    if (!IsPlaying()) [[unlikely]] {
        ReportNotPlaying(".UpdateRecursive() Trying to call Update() on ", m_Node,
                         " which isn't playing anything, call Play() first");
        return false;
    }
    // A walk down the chain would wait on each sequencer and then on its slots, one after the other: the child's
    // are fetched while this one's tracks are read.
    if (m_ChildSequencer) {
        engine::Prefetch(&*m_ChildSequencer);
        engine::Prefetch(m_ChildSlots);
    }
    const float scaledDelta = m_TimeScale * deltaTime;
    m_Timer += scaledDelta;
    if (!m_Slots.empty() && !UpdateTracks(scaledDelta)) return false;

    if (m_ChildSequencer && UpdateChild(deltaTime)) return IsPlaying();
    if (IsPlaying() && IsAlive()) {
        // A leaf has no child to drop, and is the most common case.
        if (m_ChildSequencer) DropChild();
        return true;
    }
    StopSelf(false);
    return false;
}

bool ActSequencer::UpdateTracks(float scaledDelta) {
    // Most plays of a running node have nothing to do but update, and need no params. The slots stay where they are
    // while the tree is played: a track that stops the chain, or has this sequencer play another node, shows as
    // other slots here, and the loop reads none of the old ones after that.
    // A running track that has no update of its own is looked at only once its end time has passed: its play says
    // so, and the track's object stays untouched.
    const std::span<ActTrackSlot> slots = m_Slots;
    // The tracks lie apart: those that the loop will call are all fetched before the first is.
    for (const ActTrackSlot& slot : slots) {
        if (slot.Play.IsRunning() ? !slot.Play.Idle : slot.Play.IsDue(m_Timer)) slot.Track->FetchFrameLines();
    }
    for (ActTrackSlot& slot : slots) {
        if (slot.Play.IsRunning()) {
            if (slot.Play.Idle && !(slot.Play.EndsByTime && m_Timer > slot.Play.EndTime)) continue;
            slot.Track->UpdateRunning(slot.Play, m_TimeScale, scaledDelta, m_Timer);
        } else if (slot.Play.IsDue(m_Timer)) {
            const Ref<ActParams> params = m_Params;
            slot.Track->StateUpdate(slot.Play, m_TimeScale, scaledDelta, m_Timer, params);
        } else {
            continue;
        }
        if (m_Slots.data() != slots.data()) return false;
    }
    return true;
}

int ActSequencer::QuietUpdates(float deltaTime, int most) const {
    if (!IsPlaying() || most <= 0) return 0;
    // As `UpdateTracks` reads the slots: a running track is passed over while it is idle and its node's time has not
    // gone past its end, a waiting one while that time has not gone past its start.
    float until = std::numeric_limits<float>::infinity();
    for (const ActTrackSlot& slot : m_Slots) {
        const ActTrackPlay& play = slot.Play;
        if (play.IsRunning()) {
            if (!play.Idle) return 0;
            if (play.EndsByTime) until = std::min(until, play.EndTime);
        } else if (play.Now == ActTrackPlay::Stage::Waiting && play.StartTime > 0) {
            until = std::min(until, play.StartTime);
        }
    }
    // As `Update` goes on: a child that polls or has ended does more; a leaf whose tracks are all over ends. The
    // levels below answer first, as most chains that do something do it at their leaf.
    if (m_ChildSequencer) {
        const ActSequencer& child = *m_ChildSequencer;
        if (child.m_NodeHasPolledOpportunities || !child.IsPlaying()) return 0;
        most = child.QuietUpdates(deltaTime, most);
    } else if (!IsAlive()) {
        return 0;
    }
    // A timer that only grows, with nothing ahead of it, stays quiet.
    const float scaledDelta = m_TimeScale * deltaTime;
    if (until == std::numeric_limits<float>::infinity() && scaledDelta >= 0) return most;
    // Otherwise the same steps as the updates would take, one by one, so that the timer they reach is the one tested.
    float timer = m_Timer;
    int quiet = 0;
    while (quiet < most) {
        timer += scaledDelta;
        if (!(timer <= until) || timer < 0) break;
        ++quiet;
    }
    return quiet;
}

void ActSequencer::PassQuietUpdates(float deltaTime, int count) {
    for (int i = 0; i < count; ++i) {
        const float scaledDelta = m_TimeScale * deltaTime;
        m_Timer += scaledDelta;
    }
    if (m_ChildSequencer) m_ChildSequencer->PassQuietUpdates(deltaTime, count);
}

bool ActSequencer::SequenceAfterChild() {
    if (!m_ChildSequencer || !TrySequenceNode(m_Params, Trigger::End)) return false;
    if (m_ChildSequencer) m_ChildSequencer->Update(0);
    return true;
}

bool ActSequencer::TrySequenceNode(const Ref<ActParams>& params, Trigger trigger) {
    // The child's node is not read: the child keeps what this asks of it. Its opportunities stay where they are while
    // the loop hands on the child's place, as the tree keeps its nodes.
    const ActSequencer& child = *m_ChildSequencer;
    if (!(trigger == Trigger::End ? child.m_NodeHasEndOpportunities : child.m_NodeHasTimedOpportunities)) return false;

    const std::span<const ActSequenceRT> opportunities = child.m_Opportunities;
    for (const ActSequenceRT& opportunity : opportunities) {
        // A poll of the others could never pass.
        if (trigger == Trigger::Poll && !opportunity.IsPolled()) continue;
        const Act::NodeSequence::Window& window = opportunity.GetWindow();
        const bool open = trigger == Trigger::End ? window.IsAvailableOnEnd() : window.IsAvailable(child.m_Timer);
        if (open && opportunity.Admits(*params) && TakeOpportunity(params, trigger == Trigger::Poll, opportunity)) {
            m_ChildSequencer->Play();
            return true;
        }
    }
    return false;
}

bool ActSequencer::TakeOpportunity(const Ref<ActParams>& params, bool polling, const ActSequenceRT& opportunity) {
    // As a free choice of that node: its conditions first, read from the opportunity, and the node only once they pass.
    ActConditionGroup* conditions = opportunity.GetConditions();
    const bool passes =
        !conditions || (polling ? conditions->PoleConditions(params) : conditions->EvaluateConditions(params, 0));
    return passes && EnterChild(params, Ref<ActNodeRT>(&opportunity.GetNode()), Free.ID);
}

bool ActSequencer::IsAlive() const {
    return std::ranges::any_of(m_Slots, [](const ActTrackSlot& slot) { return slot.Play.Alive(); });
}

bool ActSequencer::NewParams(const Ref<ActParams>& params) {
    return TryProcess(*params, ".NewParams() Act params ") && NewParamsRecursive(params);
}

bool ActSequencer::NewParamsRecursive(const Ref<ActParams>& params) {
    if (!IsPlaying()) [[unlikely]] {
        ReportNotPlaying(".NewParamsRecursive() Can't update params for ", m_Node, " since it's not playing");
        return false;
    }
    if (!m_ChildSequencer) return false;
    // A child that ended in its first, empty step waits here until the next update.
    const bool takenBelow = m_ChildSequencer->IsPlaying() && m_ChildSequencer->NewParamsRecursive(params);
    return takenBelow || TrySequenceNode(params, Trigger::NewParams);
}

void ActSequencer::StopAndDispose() {
    if (m_Node.IsEmpty()) return;
    StopSelf(true);
    DropChild();
    Dispose();
}

void ActSequencer::StopSelf(bool interrupted) {
    if (!IsPlaying()) return;
    const Ref<ActNodeRT> node = m_Node;
    const Ref<ActParams> params = m_Params;
    m_Timer = -1;
    params->Stop(node->GetID(), interrupted);
    ActTrackSlots& slots = node->GetTrackSlots();
    for (size_t i = 0; i < slots.size(); ++i) slots[i].Track->StateExit(slots[i].Play, params, interrupted);
    if (node->GetConditions()) node->GetConditions()->StateExit();
    DropChild();
}

void ActSequencer::OnDispose() {
    m_Slots = {};
    m_Opportunities = {};
    m_Tree = nullptr;
    m_Node = nullptr;
    m_ChildSequencer = nullptr;
    m_ChildSlots = nullptr;
    m_ParentSequencer = nullptr;
    m_Params = nullptr;
}

bool ActSequencer::IsPlaying(std::string_view nodeName) const {
    return m_Node->GetName() == nodeName || (m_ChildSequencer && m_ChildSequencer->m_Node->GetName() == nodeName);
}

bool ActSequencer::IsPlaying(int nodeID) const {
    return m_Node->GetID() == nodeID || (m_ChildSequencer && m_ChildSequencer->IsPlaying(nodeID));
}

void ActSequencer::SetTimeScale(float scale) {
    m_TimeScale = scale;
    // The next update hands the new scale to the idle tracks too.
    for (ActTrackSlot& slot : m_Slots) slot.Play.Idle = false;
    if (m_ChildSequencer) m_ChildSequencer->SetTimeScale(scale);
}

void ActSequencer::SetNodeTimeScale(float scale, int nodeID) {
    if (m_Node->GetID() == nodeID) {
        SetTimeScale(scale);
    } else if (m_ChildSequencer) {
        m_ChildSequencer->SetNodeTimeScale(scale, nodeID);
    }
}

Ref<ActSequencer> ActSequencer::GetLeafSequencer() {
    return m_ChildSequencer ? m_ChildSequencer->GetLeafSequencer() : this;
}

Ref<ActSequencer> ActSequencer::GetRootSequencer() {
    return m_ParentSequencer ? m_ParentSequencer->GetRootSequencer() : this;
}

Ref<ActSequencer> ActSequencer::Copy() const {
    const Ref<ActSequencer> copy = New<ActSequencer>(*this);
    if (m_ChildSequencer) copy->m_ChildSequencer = m_ChildSequencer->Copy();
    return copy;
}

std::string ActSequencer::GetDebugString() const {
    if (!IsPlaying()) return {};
    return Concat(" t: ", m_Timer, "\n    parms: ", m_Params->ToString(), "\n",
                  m_ChildSequencer ? m_ChildSequencer->GetDebugString() : "");
}
