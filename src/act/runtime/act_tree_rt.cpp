/*
 * Turns a shared act graph into a separate structure that sequencers can run. Construction
 * resolves IDs into nodes, hangs instantiated conditions and tracks on them, then wires links and
 * opportunities, so each step relies on the nodes already being in `m_Nodes`. `Initialize` then
 * binds conditions and tracks to this tree, discards tracks that fail, and recomputes the poll
 * data cached on opportunities. `m_Nodes` holds the owning references, while parents, children and
 * pointers are weak or raw. A process-wide table of edit times lets a caller compare a copy's
 * creation time with its source's last change.
 */
#include "act/runtime/act_tree_rt.h"

#include "act/graph/act_track.h"
#include "act/graph/basic_conditions.h"
#include "act/runtime/act_condition_group.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/scene/time.h"

using Core::DebugUtil::Error;
using Core::DebugUtil::Warning;

// Depth-first, stopping at the first match. The ID is compared before the node is marked, so a
// match returns with no mark left behind. With links 1 to 2 and 2 to 1, a search from 1 for 9
// marks both, gets null on meeting 1 again, and clears both marks while unwinding.
Ref<ActNodeRT> ActNodeRT::FindNode(int id) {
    if (id == GetID()) return this;
    if (std::exchange(m_Searching, true)) return nullptr;
    Ref<ActNodeRT> found;
    for (size_t i = 0; !found && i < m_Children.size(); ++i) found = m_Children[i]->FindNode(id);
    m_Searching = false;
    return found;
}

// A node without conditions passes. `weightedChance` reaches the full evaluation only; a poll
// ignores it.
bool ActNodeRT::EvaluateConditions(const Ref<ActParams>& params, float weightedChance, bool polling) {
    if (!m_Conditions) return true;
    return polling ? m_Conditions->PoleConditions(params) : m_Conditions->EvaluateConditions(params, weightedChance);
}

bool ActNodeRT::IsPolled() const {
    return !m_Conditions || m_Conditions->IsPolled();
}

void ActNodeRT::AddCondition(const Ref<ActCondition>& condition) {
    if (!m_Conditions) m_Conditions = New<ActConditionGroup>();
    const auto isRandom = [](const Ref<ActCondition>& other) { return Is<RandomCondition>(other); };
    // Must run before `Add`, or the condition would find itself in the group and its weight would
    // never be taken. With weights 3 and then 5, the node keeps 3, though both conditions join the
    // group.
    if (isRandom(condition) && std::ranges::none_of(m_Conditions->GetConditions(), isRandom)) {
        m_RandomWeight = Cast<RandomCondition>(condition)->GetWeight();
    }
    m_Conditions->Add(condition);
}

void ActNodeRT::AddTrack(const Ref<ActTrack>& track) {
    m_Tracks.push_back(track);
    // Stays set even if `InitializeBlocks` later removes the master track.
    m_Master = m_Master || track->IsMaster();
}

ActTreeRT::ActTreeRT(const Ref<ActTree>& tree) : m_SourceTree(tree) {
    if (!tree) {
        throw engine::ArgumentNullException(
            "ActTreeRT() ActTree is null, a reference to an ActTree is probably unassigned somewhere");
    }
    // Taken before the graph is read, so that an edit marked later compares as newer than this
    // copy.
    m_CreationTime = ActTreeDirtyTimestamps::Timestamp();
    m_Name = tree->Name();
    // Nodes come first because everything after looks them up by ID. Conditions precede links
    // because `AddLink` copies the child's condition group and random weight by value, and a later
    // change would not reach the parent's choices.
    AddNodes();
    AddConditionsAndTracks();
    for (const Act::NodeLink& link : tree->GetAllNodeLinks()) AddLink(link);
    AddOpportunities();
}

ActTreeRT::ActTreeRT(const Ref<ActTree>& tree, const Ref<ActParams>& defaultParams) : ActTreeRT(tree) {
    Initialize(defaultParams);
}

void ActTreeRT::AddNodes() {
    m_Root = New<ActNodeRT>(m_SourceTree->GetRootNode());
    // A second node made from the same graph node. It stays out of `m_Nodes`, so lookups by ID
    // find `m_Root`, and `HolderOf` is the way to reach this one.
    m_RootBlocks = New<ActNodeRT>(m_SourceTree->GetRootNode());
    m_Nodes[m_Root->GetID()] = m_Root;
    for (const Act::Node& node : m_SourceTree->GetAllNodes()) {
        // The first node with an ID wins. The root is already in the map, so a listed node that
        // reuses its ID is reported here too.
        if (!m_Nodes.try_emplace(node.GetID(), New<ActNodeRT>(node)).second) {
            Error(m_Name, " ActTreeRT() Duplicate node ID ", Concat(node.GetID()));
        }
    }
    // Waits until every node exists, since a pointer may name one listed later. An ID that matches
    // nothing leaves the pointer empty, and `IsPointer` then returns false.
    for (const auto& [id, node] : m_Nodes) node->m_Pointer = GetNode(node->m_Node.GetPointerID());
}

void ActTreeRT::AddConditionsAndTracks() {
    for (const Ref<ActCondition>& condition : m_SourceTree->GetConditions()) {
        if (!condition) {
            Warning("ActTreeRT.BuildTree() Null condition in tree ", m_Name, ".");
        } else if (const Ref<ActNodeRT> holder = HolderOf(condition->GetNodeID())) {
            // The node gets an instance of its own, because `Initialize` binds it to this tree.
            holder->AddCondition(Instantiate(condition));
        }
    }
    for (const Ref<ActTrack>& track : m_SourceTree->GetTracks()) {
        if (!track) {
            Warning("ActTreeRT.BuildTree() Null track in tree ", m_Name, ".");
        } else if (const Ref<ActNodeRT> holder = HolderOf(track->GetNodeID()); holder && track->IsActive()) {
            holder->AddTrack(Instantiate(track));
        }
    }
    // Made once the tracks are, so that the slots of all nodes lie together and the tracks of a node follow each
    // other in memory.
    for (const auto& [id, node] : m_Nodes) HolderOf(id)->AddSlots();
}

// Slot i belongs to track i, and `InitializeBlocks` relies on that when it erases. Call it once
// per node, as a second call would append every track again.
void ActNodeRT::AddSlots() {
    m_TrackSlots.reserve(m_Tracks.size());
    for (const Ref<ActTrack>& track : m_Tracks) m_TrackSlots.push_back({track->NewPlay(), &*track});
}

void ActTreeRT::AddLink(const Act::NodeLink& link) {
    const Ref<ActNodeRT> parent = GetNode(link.GetParentID());
    const Ref<ActNodeRT> child = GetNode(link.GetChildID());
    if (!parent) return Warning(m_Name, " ActTreeRT() Link to invalid parent ", Concat(link.GetParentID()));
    if (!child) return Warning(m_Name, " ActTreeRT() Link to invalid child ", Concat(link.GetChildID()));

    // A node's conditions are all added before any link, so the choice keeps what it will have.
    parent->m_Children.emplace_back(child);
    parent->m_Choices.push_back({child.Get(), child->m_Conditions.Get(), child->m_RandomWeight});
    // The child is already among this parent's children and choices by now. With links 1 to 3 and
    // 2 to 3, both parents list node 3, but its `GetParent` stays 1.
    if (child->m_Parent) return Error(m_Name, " ActTreeRT() Node ", Concat(child->GetID()), " has multiple parents");
    child->m_Parent = parent;
}

void ActTreeRT::AddOpportunities() {
    for (const Ref<Act::NodeSequence>& sequence : m_SourceTree->GetAllOpportunities()) {
        if (!sequence) continue;
        const Ref<ActNodeRT> source = GetNode(sequence->GetFromID());
        const Ref<ActNodeRT> target = GetNode(sequence->GetToID());
        // An opportunity needs both ends, so one with an unknown ID at either is left out.
        if (!source || !target) continue;
        source->m_Opportunities.emplace_back(*sequence, *target);
        (sequence->IsAvailableOnEnd() ? source->m_HasEndOpportunities : source->m_HasTimedOpportunities) = true;
    }
    MarkOpportunities();
}

// Runs at the end of construction and again from `Initialize`, so it must give a full result each
// time rather than add to the last one.
void ActTreeRT::MarkOpportunities() {
    for (const auto& [id, node] : m_Nodes) {
        // Cleared first, or a true from the earlier pass would outlive the conditions that caused
        // it.
        node->m_HasPolledOpportunities = false;
        for (ActSequenceRT& opportunity : node->m_Opportunities) {
            // An opportunity available on end is never polled, whatever its target's conditions
            // allow.
            opportunity.m_Polled = !opportunity.m_Window.IsAvailableOnEnd() && opportunity.m_Node->IsPolled();
            const Ref<ActConditionGroup>& conditions = opportunity.m_Node->GetConditions();
            // Both stay null for a target without conditions, and `Admits` then accepts any
            // params. The root is such a target, as its conditions sit on `m_RootBlocks`.
            opportunity.m_Conditions = conditions.Get();
            opportunity.m_Kind = conditions ? conditions->ParamsKind() : nullptr;
            node->m_HasPolledOpportunities = node->m_HasPolledOpportunities || opportunity.m_Polled;
        }
    }
}

// Diverts the root's ID to `m_RootBlocks`, which keeps `m_Root` itself free of conditions, tracks
// and slots. Null for an unknown ID.
Ref<ActNodeRT> ActTreeRT::HolderOf(int nodeID) const {
    return nodeID == m_Root->GetID() ? m_RootBlocks : GetNode(nodeID);
}

void ActTreeRT::Initialize(const Ref<ActParams>& defaultParams) {
    // The holder and the node differ for the root alone: its blocks live on `m_RootBlocks` but are
    // told that they belong to `m_Root`.
    for (const auto& [id, node] : m_Nodes) InitializeBlocks(*HolderOf(id), node, defaultParams);
    MarkOpportunities();
}

void ActTreeRT::InitializeBlocks(ActNodeRT& holder, const Ref<ActNodeRT>& node, const Ref<ActParams>& defaultParams) {
    if (holder.m_Conditions) holder.m_Conditions->Initialize(this, node, defaultParams);
    // The index advances only past a track that initialized, since erasing moves the next one into
    // its place. If B of A, B, C fails at 1, C moves to 1 and is tried next.
    for (size_t i = 0; i < holder.m_Tracks.size();) {
        // Held by value, because the erase below drops the node's reference while `Destroy` still
        // needs the track.
        const Ref<ActTrack> track = holder.m_Tracks[i];
        if (track->Initialize(this, node, defaultParams)) {
            ++i;
            continue;
        }
        if (track->IsMaster()) {
            Warning(Concat(m_Name, " ActTreeRT.Initialize() Master track ", track->Name(), " in ", node->ToString(),
                           " failed to initialize and will be removed from the tree, removing a master track will "
                           "break the intented logic of this tree"));
        }
        holder.m_Tracks.erase(holder.m_Tracks.begin() + static_cast<ptrdiff_t>(i));
        // Erased at the same index to keep slots and tracks in step; the slot's raw pointer must
        // not outlast the track.
        holder.m_TrackSlots.erase(holder.m_TrackSlots.begin() + static_cast<ptrdiff_t>(i));
        Destroy(track);
    }
}

Ref<ActNodeRT> ActTreeRT::GetNode(int id) const {
    const Ref<ActNodeRT>* node = FindValue(m_Nodes, id);
    return node ? *node : nullptr;
}

// A linear search in link order, so the first of several children with the same name is returned.
Ref<ActNodeRT> ActTreeRT::GetNode(std::string_view name) const {
    for (const Weak<ActNodeRT>& child : m_Root->GetChildren()) {
        if (child->GetName() == name) return child;
    }
    return nullptr;
}

namespace ActTreeDirtyTimestamps {

namespace {

/// By the tree's instance id.
std::unordered_map<int32_t, double>& TreeModifiedTimes() {
    // Shared by all trees and created on first use. An entry stays until the same tree is marked
    // again, which overwrites its time.
    static std::unordered_map<int32_t, double> s_TreeModifiedTime;
    return s_TreeModifiedTime;
}

} // namespace

double Timestamp() {
    return std::chrono::duration<double, std::milli>(engine::Time::UtcNow().time_since_epoch()).count();
}

void SetDirty(const ActTree& tree) {
    TreeModifiedTimes()[tree.InstanceId()] = Timestamp();
}

// A graph that was never marked is not dirty. Marked at 1500, it is dirty for a copy made at 1000
// but not for one made at 1500 or 2000.
bool IsDirty(const ActTree& tree, double timestamp) {
    const double* modified = FindValue(TreeModifiedTimes(), tree.InstanceId());
    return modified && *modified > timestamp;
}

} // namespace ActTreeDirtyTimestamps
