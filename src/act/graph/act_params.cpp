/*
 * Records how far one message has got in each node and refuses a reset while a node still plays
 * it. Play sets a node's record to Sequenced, and Stop moves it on to Interrupted or Finished,
 * after which that node may play it again. The first four records lie inside the object and the
 * rest in a list; FindState and ForEachState hide that split. Calls for the root node are ignored,
 * and misuse is reported without changing any record.
 */
#include "act/graph/act_params.h"

#include <utility>

#include "act/graph/act_tree.h"
#include "core/logging/debug_util.h"
#include "core/pools/record_memory.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

using Core::DebugUtil::Error;

namespace {
// A params' misuse is said out of line, so that the play and the stop of a node stay short.

[[gnu::noinline, gnu::cold]] void ReportStillSequenced(const ActParams& params) {
    Error(params.ToString(), ".Reset() Cannot reset params that are still sequenced ", params.DebugStateToString());
}

[[gnu::noinline, gnu::cold]] void ReportState(const ActParams& params, std::string_view call, int nodeID,
                                              std::string_view what, ActParams::State state) {
    Error(params.ToString(), call, Concat(nodeID), what, EnumName(state));
}

[[gnu::noinline, gnu::cold]] void ReportMissing(const ActParams& params, int nodeID) {
    Error(params.ToString(), ".Stop() Node ", Concat(nodeID), " not found");
}
} // namespace

ActParams::ActParams() : m_MoreStates(&RecordMemory()) {}

void* ActParams::operator new(size_t size) {
    return RecordMemory().allocate(size);
}

// The memory resource must get back the size it was asked for, so this is the sized form of
// delete.
void ActParams::operator delete(void* memory, size_t size) {
    RecordMemory().deallocate(memory, size);
}

ActParams::State ActParams::GetState() const {
    State furthest = m_Processed ? State::Processed : State::None;
    // The maximum relies on the order of the enum, where Sequenced is last: one node at Finished
    // and another at Sequenced give Sequenced, so a single playing node blocks Reset.
    ForEachState([&](const NodeState& state) { furthest = std::max(furthest, state.second); });
    return furthest;
}

void ActParams::Reset() {
    if (GetState() == State::Sequenced) [[unlikely]]
        return ReportStillSequenced(*this);
    m_Processed = false;
    // Dropping the count is enough, because the inline records beyond it are not read.
    m_InlineCount = 0;
    if (std::exchange(m_HasMoreStates, false)) m_MoreStates.clear();
}

// A second strong reference or any weak one raises a count to 2 and rules reuse out. Without a
// lifetime record the answer is no.
bool ActParams::CanBeSetUpAgain() const {
    const engine::detail::Lifetime* lifetime = GetLifetime();
    // One strong reference, and the one weak count that the strong ones hold together.
    return lifetime && lifetime->Strong == 1 && lifetime->Weak == 1 && GetState() != State::Sequenced;
}

void ActParams::Play(int nodeID) {
    if (nodeID == Act::Node::ROOT_ID) return;
    State* state = FindState(nodeID);
    if (!state) {
        // A node gets a new record only when it has none, so each has at most one. The fifth
        // distinct node finds the count at 4 and goes to the list.
        if (m_InlineCount < InlineStates) {
            m_States[m_InlineCount++] = {nodeID, State::Sequenced};
        } else {
            m_MoreStates.emplace_back(nodeID, State::Sequenced);
            m_HasMoreStates = true;
        }
    } else if (*state == State::Interrupted || *state == State::Finished) {
        *state = State::Sequenced;
    } else {
        ReportState(*this, ".Play() Node ", nodeID, " already has state ", *state);
    }
}

void ActParams::Stop(int nodeID, bool interrupted) {
    if (nodeID == Act::Node::ROOT_ID) return;
    State* state = FindState(nodeID);
    if (!state) [[unlikely]] {
        // Only a Sequenced record may change here, so a second Stop can't overwrite how the first
        // one ended.
        ReportMissing(*this, nodeID);
    } else if (*state == State::Sequenced) [[likely]] {
        *state = interrupted ? State::Interrupted : State::Finished;
    } else {
        ReportState(*this, ".Stop() Node ", nodeID, " is already ", *state);
    }
}

std::string ActParams::DebugStateToString() const {
    std::string text;
    ForEachState([&](const NodeState& state) { text += Concat(state.first, " ", EnumName(state.second), "\n"); });
    return text;
}

Ref<ActParams> ActParams::CopyAs(const engine::Type& type) const {
    const Ref<ActParams> copy = Duplicate();
    // A subclass without its own Duplicate would yield an object of its parent's type and lose its
    // own fields; comparing the types catches that.
    if (copy->GetType() != GetType()) throw engine::NotSupportedException(TypeName() + " does not override Duplicate");
    if (!GetType().IsA(type)) {
        throw engine::ArgumentException(
            Concat("ActParams.Copy() Type ", GetType().FullName(), " is not assignable to type ", type.Name()));
    }
    return copy;
}

// The pointer leads into the array or the list, so it must be used before another record is added
// or the records are reset.
ActParams::State* ActParams::FindState(int nodeID) {
    for (int i = 0; i < m_InlineCount; ++i) {
        if (m_States[static_cast<size_t>(i)].first == nodeID) return &m_States[static_cast<size_t>(i)].second;
    }
    if (!m_HasMoreStates) return nullptr;
    const auto found = std::ranges::find(m_MoreStates, nodeID, &NodeState::first);
    return found == m_MoreStates.end() ? nullptr : &found->second;
}

std::string GOParams::ToString() const {
    return Concat("GOParams(", m_SceneObject ? m_SceneObject->Name() : "", ")");
}

QUOR_ENUM(ActParams::State, None, Processed, Interrupted, Finished, Sequenced);
