#pragma once

#include "act/runtime/act_sequencer.h"

class IActSequenceControllerOwner : public virtual Object {
public:
    /// The owner's default params; a fresh object each time.
    virtual Ref<ActParams> CreateParams() = 0;
};

class IActParamsFilter : public virtual Object {
public:
    /// The params may be empty.
    virtual bool AllowParams(const Ref<ActParams>& params) = 0;
};

/// Runs one owner's trees, one at a time. Requests and params wait until the next `Update`, and a chain that ends is
/// replaced at once.
class ActSequenceController : public virtual Object {
public:
    enum class UpdateMode { GameTime, Realtime };

    static constexpr int PARAMS_LIST_SIZE = 10;
    /// The room that the queue is made with, once: a crowded fight fills a queue with a frame's hits well past its
    /// capacity, and a queue that grew would allocate in the middle of the fight. The warning counts by the capacity.
    static constexpr int PARAMS_LIST_ROOM = 32;

    /// The owner must also be an `IActSequenceOwner`.
    ActSequenceController(const Ref<ActTree>& mainTree, const std::vector<Ref<ActTree>>& secondaryTrees,
                          const Ref<IActSequenceControllerOwner>& owner, UpdateMode updateMode);

    /// Initialises the trees and requests the start node.
    void Start(bool update);
    void Update();
    /// Takes this frame's update now, in place of the host's regular call.
    void ForceUpdate();
    /// Drops the queued params, and plays the start node or a fresh sequence.
    void Reset();
    void Stop();

    /// Params that the playing tree refuses are offered to the other trees.
    void SendParams(const Ref<ActParams>& params);
    void FilterParams(IActParamsFilter& filter);
    /// A child of the root of any tree.
    void PlayNode(std::string_view nodeName, const Ref<ActParams>& params = nullptr);
    /// Any node of the main tree. This wins over a request by name.
    void PlayNode(int nodeID, const Ref<ActParams>& params = nullptr);
    void SetStartNode(int id, const Ref<ActParams>& params = nullptr);
    void SetStartNodeName(std::string_view name, const Ref<ActParams>& params = nullptr);

    /// The tree is tried after the other secondary ones, before the main tree.
    void AddTree(const Ref<ActTree>& tree);
    void SetSpeed(float speed);
    void SetUpdateMode(UpdateMode mode) { m_UpdateMode = mode; }

    bool IsPlaying(std::string_view nodeName) const { return m_Sequencer && m_Sequencer->IsPlaying(nodeName); }
    bool IsPlaying(int nodeID) const { return m_Sequencer && m_Sequencer->IsPlaying(nodeID); }
    /// The chain as its updates so far have left it.
    const Ref<ActSequencer>& GetSequencer() const {
        CatchUp();
        return m_Sequencer.Get();
    }
    /// The main tree comes last.
    const std::vector<Ref<ActTreeRT>>& GetAllRuntimeTrees() const { return m_AllTrees; }
    const Ref<ActTreeRT>& GetMainRuntimTree() const { return m_AllTrees.back(); }
    std::string GetDebugName() const;
    std::string SequencerToString() const { return GetSequencer() ? m_Sequencer->ToString() : ""; }
    std::string SequencerDebugString() const { return GetSequencer() ? m_Sequencer->GetDebugString() : ""; }

private:
    /// The most updates that a quiet chain passes by before one reads it again.
    static constexpr int MOST_QUIET_UPDATES = 64;

    /// `Update` itself; `Update` also fetches the next controller's lines ahead.
    void UpdateChain();
    /// Whether this update finds nothing to do but move the chain's timers, as its last one foresaw; it then only
    /// counts the update, and the chain is not read.
    bool PassQuietUpdate(float deltaTime);
    /// After an update: how many of the next ones, each by the same step, will be quiet.
    void ForeseeQuietUpdates(float deltaTime);
    /// Moves the chain's timers as the quiet updates passed by would have, and foresees no more: whatever reads or
    /// changes the chain calls this first.
    void CatchUp() const;
    float FrameDeltaTime() const;
    bool TryRequestStartNode();
    void PlayScriptedNodeID();
    void PlayScriptedNode();
    bool DeliverParams();
    void OfferToOtherTrees(const Ref<ActParams>& params);
    void ReSequence();
    // What goes wrong is said out of line, away from the code of an update and a delivery.
    [[gnu::noinline, gnu::cold]] void WarnOfFullQueue() const;
    [[gnu::noinline, gnu::cold]] void ReportNullParams() const;
    [[gnu::noinline, gnu::cold]] void ReportNoSequence() const;
    [[gnu::noinline, gnu::cold]] void ReportNoNode(int nodeID) const;
    bool TryPlayAnyTree(const Ref<ActParams>& params, std::string_view nodeName);
    void Replace(const Ref<ActSequencer>& chain, bool takeEmptyStep);
    void StopChain();
    void DropQueue();

    // What every update reads comes first, side by side, within 32 bytes of the controller's start (its host keeps
    // them in one line with its own mark).
    bool m_UpdatedThisFrame = false;
    bool m_Resequence = false;
    /// Whether `m_ScriptedNode` names a node; an update reads this rather than the name, which lies further on.
    bool m_HasScriptedNode = false;
    /// Whether `m_NewParamsList` holds entries; an update reads this rather than the list.
    bool m_HasQueued = false;
    UpdateMode m_UpdateMode;
    int m_NodeID = Act::Node::INVALID_ID;
    /// A chain whose next updates would only move its timers is not read in them: how many more such updates were
    /// foreseen, with the step and the frame of the next, and how many have been passed by since the chain was read.
    /// Those are caught up, one step at a time as the updates would have taken them, before anything reads it.
    mutable int16_t m_QuietAhead = 0;
    mutable int16_t m_QuietPassed = 0;
    float m_QuietDelta = 0;
    int m_QuietFrame = 0;
    HeldSequencer m_Sequencer;
    /// Entries that have been delivered or filtered out are blanked.
    std::vector<Ref<ActParams>> m_NewParamsList;

    std::string m_ScriptedNode;
    float m_Speed = 1;
    Ref<ActParams> m_ScriptedParams;
    Ref<ActParams> m_NodeIDParams;

    /// The queue's capacity as the warnings count it: 10 at first, doubled and kept as a frame's params pass it.
    int m_ParamsCapacity = PARAMS_LIST_SIZE;
    std::string m_StartNode;
    int m_StartNodeID = Act::Node::INVALID_ID;
    Ref<ActParams> m_StartNodeParams;
    std::vector<Ref<ActTreeRT>> m_AllTrees;
    Weak<IActSequenceControllerOwner> m_Owner;
    Weak<IActSequenceOwner> m_SequenceOwner;
};
