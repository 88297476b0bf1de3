#pragma once

#include "act/graph/act_context.h"
#include "act/graph/timeline_item.h"
#include "engine/scene/asset.h"

class ActCondition;
class ActTrack;

namespace Act {

/// A named state of a tree. With a pointer, it enters that node in place of its own children.
class Node {
    QUOR_TYPE(Node);

public:
    static constexpr int INVALID_ID = -1;
    static constexpr int ROOT_ID = 0;

    explicit Node(int id = ROOT_ID) : m_ID(id) {}

    std::string_view GetName() const { return m_ID == ROOT_ID ? "Root" : std::string_view(m_Name); }
    int GetID() const { return m_ID; }
    int GetPointerID() const { return m_PointerID; }
    std::string ToString() const;

private:
    std::string m_Name;
    int m_ID;
    int m_PointerID = INVALID_ID;
};

class NodeLink {
    QUOR_TYPE(NodeLink);

public:
    int GetParentID() const { return m_ParentID; }
    int GetChildID() const { return m_ChildID; }
    std::string ToString() const;

private:
    int m_ParentID = 0;
    int m_ChildID = 0;
};

/// An opportunity: a transition that is open during a window of its source node's time or, with a negative start
/// time, when that node has finished.
class NodeSequence final : public ITrack {
    QUOR_TYPE(NodeSequence);

public:
    /// When in its node's time it is open.
    struct Window {
        float StartTime;
        float EndTime;

        bool IsAvailable(float time) const {
            return !IsAvailableOnEnd() && time >= StartTime && (time < EndTime || EndTime < 0);
        }
        bool IsAvailableOnEnd() const { return StartTime < 0; }
    };

    int GetFromID() const { return m_FromID; }
    int GetToID() const { return m_ToID; }
    float GetEndTime() const { return m_EndTime; }
    Window GetWindow() const { return {m_StartTime, m_EndTime}; }
    bool IsAvailable(float time) const { return GetWindow().IsAvailable(time); }
    bool IsAvailableOnEnd() const { return GetWindow().IsAvailableOnEnd(); }
    std::string ToString() const;

    int GetNodeID() const override { return m_FromID; }
    bool IsMaster() const override { return false; }
    bool HasEndEvent() const override { return !IsAvailableOnEnd(); }
    float GetStartTime() const override { return m_StartTime; }
    bool HasNegativeEndTime() const override { return m_EndTime < 0; }
    EndEventType GetEndEventType() const override {
        return HasEndEvent() ? EndEventType::EndTime : EndEventType::NoEndEvent;
    }
    bool IsActive() const override { return true; }
    float _EditorDisplayEndTime() const override { return m_EndTime; }
    Color _EditorGetColor() const override { return {0.3f, 0.3f, 0.3f, 1}; }

private:
    int m_FromID = 0;
    int m_ToID = 0;
    float m_StartTime = 0;
    float m_EndTime = -1;
};

} // namespace Act

/// A behaviour as designers write it. It never changes in play: each owner runs its own `ActTreeRT` copy. The order
/// of each list is the order in which its entries are tried or run.
class ActTree : public engine::DataAsset {
    QUOR_TYPE(ActTree);

public:
    const Act::Node& GetRootNode() const { return m_RootNode; }
    /// Without the root.
    const std::vector<Act::Node>& GetAllNodes() const { return m_Nodes; }
    const std::vector<Act::NodeLink>& GetAllNodeLinks() const { return m_NodeLinks; }
    const std::vector<Ref<Act::NodeSequence>>& GetAllOpportunities() const { return m_Opportunities; }
    const std::vector<Ref<ActCondition>>& GetConditions() const { return m_Conditions; }
    const std::vector<Ref<ActTrack>>& GetTracks() const { return m_Tracks; }
    std::vector<Ref<Act::ITrack>> GetTrackAndOpportunities() const;
    /// Null when there is none.
    const Act::Node* GetNode(int id) const;
    int DontGetNextNodeID() const { return m_NextNodeID; }

    virtual int GetContextMask() const { return std::numeric_limits<int>::max(); }

    /// Kept for authors; nothing reads them in play.
    std::vector<std::string> m_VarNames;
    std::vector<int> m_VarValues;

private:
    std::vector<Act::Node> m_Nodes;
    std::vector<Act::NodeLink> m_NodeLinks;
    std::vector<Ref<Act::NodeSequence>> m_Opportunities;
    std::vector<Ref<ActCondition>> m_Conditions;
    std::vector<Ref<ActTrack>> m_Tracks;
    Act::Node m_RootNode;
    int m_NextNodeID = 1;
};

/// Animates a unit.
class AnimTree : public ActTree {
public:
    int GetContextMask() const override { return ActContext::DEFAULT | ActContext::ANIM_TREE; }
};

/// Drives a plain scene object.
class GOTree : public ActTree {
public:
    int GetContextMask() const override { return ActContext::DEFAULT; }
};

/// A unit's reactions to hits.
class HitTree : public ActTree {
public:
    int GetContextMask() const override { return ActContext::DEFAULT | ActContext::HIT_FX_TREE; }
};

/// Shows a status effect on a unit.
class StatusTree : public ActTree {
public:
    int GetContextMask() const override { return ActContext::DEFAULT | ActContext::STATUS_FX_TREE; }
};
