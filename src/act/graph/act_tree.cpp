/*
 * Gives the authored tree its text forms, its lookup by ID and the reflection tables that name its
 * serialized fields. The tree's own table also registers a shorthand hook, through which a nested
 * source is flattened into the same fields that a flat asset lists directly.
 */
#include "act/graph/act_tree.h"

#include "act/graph/act_condition.h"
#include "act/graph/act_track.h"
#include "act/graph/tree_source.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

std::string Act::Node::ToString() const {
    return Concat("Node(", m_Name, " : ", m_ID, ")");
}

std::string Act::NodeLink::ToString() const {
    return Concat("NodeLink(", m_ParentID, ",", m_ChildID, ")");
}

std::string Act::NodeSequence::ToString() const {
    return Concat("NodeSequence(", m_FromID, ",", m_ToID, ")");
}

std::vector<Ref<Act::ITrack>> ActTree::GetTrackAndOpportunities() const {
    std::vector<Ref<Act::ITrack>> items(m_Tracks.begin(), m_Tracks.end());
    items.insert(items.end(), m_Opportunities.begin(), m_Opportunities.end());
    return items;
}

const Act::Node* ActTree::GetNode(int id) const {
    // The root lives outside m_Nodes, so it is tested first. Any other ID is searched for from the
    // front, and the result points into m_Nodes, so it must not outlive a change to that list.
    if (id == m_RootNode.GetID()) return &m_RootNode;
    const auto found = std::ranges::find(m_Nodes, id, &Act::Node::GetID);
    return found == m_Nodes.end() ? nullptr : &*found;
}

QUOR_ENUM(Act::EndEventType, EndTime, NoEndEvent, PositiveEndTime, NegativeEndTime);

QUOR_REGISTER(Act::Node) {
    QUOR_FIELDS(m_Name, m_ID, m_PointerID);
}

QUOR_REGISTER(Act::NodeLink) {
    QUOR_FIELDS(m_ParentID, m_ChildID);
}

QUOR_REGISTER(Act::NodeSequence) {
    QUOR_FIELDS(m_FromID, m_ToID, m_StartTime, m_EndTime);
}

QUOR_REGISTER(ActTree) {
    type.Shorthand(&Act::FlattenTreeSource);
    QUOR_FIELDS(m_Nodes, m_NodeLinks, m_Opportunities, m_Conditions, m_Tracks, m_VarNames, m_VarValues, m_RootNode,
                m_NextNodeID);
}

QUOR_REGISTER(AnimTree) {}
QUOR_REGISTER(GOTree) {}
QUOR_REGISTER(HitTree) {}
QUOR_REGISTER(StatusTree) {}
