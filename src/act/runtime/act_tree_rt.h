#pragma once

#include "act/graph/act_condition.h"
#include "act/graph/act_track.h"
#include "act/graph/act_tree.h"
#include "engine/base/containers.h"
#include "engine/base/line_allocator.h"

class ActConditionGroup;
class ActNodeRT;
class ActParams;
class ActTreeRT;

/// An opportunity together with its target. Sequencers ask it every frame, so it keeps its own copy of the
/// opportunity's window (the tree never changes in play) rather than reading the asset, and the target's conditions
/// beside the target, so that a target whose conditions refuse is passed over without a look at its node. The tree
/// keeps the target and its conditions for as long as the opportunity is there.
class ActSequenceRT {
public:
    ActSequenceRT(const Act::NodeSequence& sequence, ActNodeRT& node) : m_Window(sequence.GetWindow()), m_Node(&node) {}

    const Act::NodeSequence::Window& GetWindow() const { return m_Window; }
    ActNodeRT& GetNode() const { return *m_Node; }
    /// Empty when the target has none.
    ActConditionGroup* GetConditions() const { return m_Conditions; }
    /// Whether it opens within its node's time and a poll of its target's conditions may pass; a poll skips the
    /// others, which it could never follow.
    bool IsPolled() const { return m_Polled; }
    /// False when the target's conditions cannot pass for params of that kind, which they would refuse at their
    /// first look.
    bool Admits(ActParams& params) const { return !m_Kind || m_Kind(params); }

private:
    friend class ActTreeRT;

    Act::NodeSequence::Window m_Window;
    bool m_Polled = false;
    ActCondition::KindTest m_Kind = nullptr;
    ActNodeRT* m_Node;
    ActConditionGroup* m_Conditions = nullptr;
};

/// A track of a node beside where its present or last play has got, so that a frame reads the two together. The node
/// keeps the track (`GetTracks`) for as long as the slot is there, and the slot points at it without a reference's
/// look at the track's state, which lies apart from what the track's update reads.
struct ActTrackSlot {
    ActTrackPlay Play;
    ActTrack* Track;
};

/// A node's slots start on a cache line, so that the four slots of a common node take two lines rather than three.
using ActTrackSlots = std::vector<ActTrackSlot, engine::LineAllocator<ActTrackSlot>>;

/// One node of an `ActTreeRT`, with that owner's copies of its conditions and tracks.
class ActNodeRT : public virtual Object {
public:
    explicit ActNodeRT(Act::Node node) : m_ID(node.GetID()), m_Node(std::move(node)) {}

    const Act::Node& GetNode() const { return m_Node; }
    std::string_view GetName() const { return m_Node.GetName(); }
    int GetID() const { return m_ID; }
    /// That of its first `RandomCondition`; -1 without one.
    float GetRandomWeight() const { return m_RandomWeight; }
    /// Whether it was built with a master track, and so may play without a child.
    bool IsMaster() const { return m_Master; }
    /// Empty when it has none.
    const Ref<ActConditionGroup>& GetConditions() const { return m_Conditions; }
    const std::vector<Ref<ActTrack>>& GetTracks() const { return m_Tracks; }
    /// Each track with its present or last play, in the order of `GetTracks`.
    ActTrackSlots& GetTrackSlots() { return m_TrackSlots; }
    const ActTrackSlots& GetTrackSlots() const { return m_TrackSlots; }
    const std::vector<ActSequenceRT>& GetOpportunities() const { return m_Opportunities; }
    /// Whether any opportunity opens within the node's time, or at its end: sequencers ask every frame, and most
    /// nodes have only one kind.
    bool HasTimedOpportunities() const { return m_HasTimedOpportunities; }
    bool HasEndOpportunities() const { return m_HasEndOpportunities; }
    /// Whether any of its opportunities `IsPolled`: most timed ones lead to nodes that wait for params, so a frame
    /// of this node need not poll.
    bool HasPolledOpportunities() const { return m_HasPolledOpportunities; }
    /// Whether a poll of its conditions may pass.
    bool IsPolled() const;

    /// What a choice among the children reads of each, side by side, so that a draw and the children passed over
    /// leave their nodes untouched. The node keeps each child and its conditions for as long as the entry is there.
    struct Choice {
        ActNodeRT* Node;
        /// Empty when it has none.
        ActConditionGroup* Conditions;
        /// As `GetRandomWeight`.
        float RandomWeight;
    };

    Ref<ActNodeRT> GetParent() const { return m_Parent; }
    const std::vector<Weak<ActNodeRT>>& GetChildren() const { return m_Children; }
    /// One for each of `GetChildren`, in order.
    const std::vector<Choice>& GetChoices() const { return m_Choices; }
    int GetChildCount() const { return CountOf(m_Children); }
    Ref<ActNodeRT> GetPointer() const { return m_Pointer; }
    bool IsPointer() const { return static_cast<bool>(m_Pointer); }
    /// This node or a descendant.
    Ref<ActNodeRT> FindNode(int id);

    bool EvaluateConditions(const Ref<ActParams>& params, float weightedChance, bool polling);
    std::string ToString() const { return m_Node.ToString(); }

private:
    friend class ActTreeRT;

    void AddCondition(const Ref<ActCondition>& condition);
    void AddTrack(const Ref<ActTrack>& track);
    /// One for each track, once all are added.
    void AddSlots();

    // What sequencers read comes first: what a sequencer that enters, plays or stops the node reads of it (its
    // slots, opportunities and flags, its id, its conditions, its choices and its pointer) lies in the node's first
    // two lines, and what only building the tree and looking it up read lies after.
    ActTrackSlots m_TrackSlots;
    std::vector<ActSequenceRT> m_Opportunities;
    bool m_HasTimedOpportunities = false;
    bool m_HasEndOpportunities = false;
    bool m_HasPolledOpportunities = false;
    bool m_Master = false;
    /// `m_Node`'s, kept here.
    int m_ID;
    Ref<ActConditionGroup> m_Conditions;
    std::vector<Choice> m_Choices;
    Weak<ActNodeRT> m_Pointer;
    std::vector<Ref<ActTrack>> m_Tracks;
    std::vector<Weak<ActNodeRT>> m_Children;
    Weak<ActNodeRT> m_Parent;
    Act::Node m_Node;
    float m_RandomWeight = -1;
    /// Set while `FindNode` is below this node; faulty links may form a cycle.
    bool m_Searching = false;
};

/// One owner's working copy of an `ActTree`. Faults in the asset are logged, and the rest of it is built.
class ActTreeRT : public virtual Object {
public:
    /// `Initialize` must follow before a sequencer uses it.
    explicit ActTreeRT(const Ref<ActTree>& tree);
    ActTreeRT(const Ref<ActTree>& tree, const Ref<ActParams>& defaultParams);

    /// Binds the conditions and tracks to the owner, and drops the tracks that cannot work for it.
    void Initialize(const Ref<ActParams>& defaultParams);

    const Ref<ActTree>& GetSourceTree() const { return m_SourceTree; }
    const std::string& GetName() const { return m_Name; }
    const Ref<ActNodeRT>& GetRoot() const { return m_Root; }
    /// In the milliseconds of `ActTreeDirtyTimestamps`.
    double GetCreationTime() const { return m_CreationTime; }
    Ref<ActNodeRT> GetNode(int id) const;
    /// Finds only children of the root.
    Ref<ActNodeRT> GetNode(std::string_view name) const;

private:
    void AddNodes();
    void AddConditionsAndTracks();
    void AddLink(const Act::NodeLink& link);
    void AddOpportunities();
    /// Tells each opportunity whether a poll may follow it, and the kind of params its target takes; again once the
    /// conditions are initialised.
    void MarkOpportunities();
    Ref<ActNodeRT> HolderOf(int nodeID) const;
    void InitializeBlocks(ActNodeRT& holder, const Ref<ActNodeRT>& node, const Ref<ActParams>& defaultParams);

    Ref<ActTree> m_SourceTree;
    std::string m_Name;
    double m_CreationTime = 0;
    Ref<ActNodeRT> m_Root;
    /// Holds the conditions and tracks that name the root. They are initialised, but never evaluated or run.
    Ref<ActNodeRT> m_RootBlocks;
    OrderedMap<int, Ref<ActNodeRT>> m_Nodes;
};

/// When each tree was last edited, so that an authoring tool can tell which copies are out of date.
namespace ActTreeDirtyTimestamps {
/// Milliseconds since 1970.
double Timestamp();
void SetDirty(const ActTree& tree);
bool IsDirty(const ActTree& tree, double timestamp);
} // namespace ActTreeDirtyTimestamps
