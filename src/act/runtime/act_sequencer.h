#pragma once

#include <span>

#include "act/graph/act_params.h"
#include "act/runtime/act_tree_rt.h"
#include "core/pools/object_pool.h"
#include "engine/base/line_allocator.h"

class ActSequencer;

/// A sequencer that its holder keeps: a parent its child, a controller its chain. Sequencers are disposed into their
/// pool and never destroyed, so a kept one stays usable, and the holder reads the pointer, which comes first, without
/// a reference's look at the object's state.
class HeldSequencer {
public:
    HeldSequencer() = default;
    HeldSequencer(std::nullptr_t) {}
    HeldSequencer(const Ref<ActSequencer>& sequencer) : m_Pointer(sequencer.Get()), m_Kept(sequencer) {}

    explicit operator bool() const { return m_Pointer != nullptr; }
    ActSequencer* operator->() const { return m_Pointer; }
    ActSequencer& operator*() const { return *m_Pointer; }
    const Ref<ActSequencer>& Get() const { return m_Kept; }

private:
    ActSequencer* m_Pointer = nullptr;
    Ref<ActSequencer> m_Kept;
};

/// Plays one node of a tree. Its child plays the chosen child of that node, and so on down to a leaf.
///
/// Sequencers are pooled. The creator of a chain calls `Play`, then `Update` each frame while that is true, then
/// `StopAndDispose`. Whoever may see it disposed by someone else holds a `PooledHandle`.
class ActSequencer final : public PooledObject<ActSequencer> {
public:
    class IActSequenceOwner : public virtual Object {
    public:
        /// For messages.
        virtual const std::string& OwnerName() const = 0;
    };

    /// Each chooses a chain that is not playing yet, or gives none. The params must be fresh or reset.
    static Ref<ActSequencer> TryCreateAndSequence(const Ref<ActTreeRT>& tree, const Ref<ActParams>& params,
                                                  const Ref<IActSequenceOwner>& owner, float timeScale);
    /// Only the root's child of that name may be entered.
    static Ref<ActSequencer> TryCreateAndSequenceWithNodeName(const Ref<ActTreeRT>& tree, const Ref<ActParams>& params,
                                                              const Ref<IActSequenceOwner>& owner,
                                                              std::string_view nodeName, float timeScale);
    /// The chain reaches that node, whatever the conditions on the way say.
    static Ref<ActSequencer> TryCreateAndSequenceWithNodeID(const Ref<ActTreeRT>& tree, const Ref<ActParams>& params,
                                                            const Ref<IActSequenceOwner>& owner, int nodeID,
                                                            float timeScale);

    // A sequencer starts on a cache line, so that what a frame reads of it lies in one line. Its lifetime then lies
    // apart, where no frame looks: the holders keep it by `HeldSequencer`.
    static void* operator new(size_t size) { return ::operator new(size, std::align_val_t{engine::CacheLineSize}); }
    static void operator delete(void* block) { ::operator delete(block, std::align_val_t{engine::CacheLineSize}); }

    void Play();
    /// False once it has stopped.
    bool Update(float deltaTime);
    /// Offers params to the open opportunities, the deepest first; true when one took them.
    bool NewParams(const Ref<ActParams>& params);
    void StopAndDispose();

    bool IsPlaying() const { return m_Timer >= 0; }
    /// Looks only at this node and its direct child.
    bool IsPlaying(std::string_view nodeName) const;
    bool IsPlaying(int nodeID) const;

    /// These reach the chain below, too.
    void SetTimeScale(float scale);
    void SetNodeTimeScale(float scale, int nodeID);
    void ClearTimeScale() { SetTimeScale(1); }

    const Ref<ActTreeRT>& GetTree() const { return m_Tree; }
    const Ref<ActNodeRT>& GetNode() const { return m_Node; }
    const Ref<ActSequencer>& GetChildSequencer() const { return m_ChildSequencer.Get(); }
    const Ref<ActParams>& GetParams() const { return m_Params; }
    float GetTimer() const { return m_Timer; }
    Ref<ActSequencer> GetLeafSequencer();
    Ref<ActSequencer> GetRootSequencer();

    /// Where the lines lie that an update of this sequencer reads first, and those of its child, which it fetches
    /// itself: for a walk over many chains that fetches them ahead. Only hints, which may outlast what they name.
    struct FirstLines {
        const void* Sequencer = nullptr;
        const void* Slots = nullptr;
        const void* Child = nullptr;
        const void* ChildSlots = nullptr;
    };
    FirstLines LinesToFetch() const { return {this, m_Slots.data(), m_ChildSequencer.operator->(), m_ChildSlots}; }

    /// How many of the next updates of the chain from here, up to `most`, each by `deltaTime`, would do nothing but
    /// move its timers: no track due, none running with an update of its own or past its end, no poll, and no level
    /// that ends. 0 when the next update may do more.
    int QuietUpdates(float deltaTime, int most) const;
    /// Moves the timers of the chain from here as that many such updates would, to the bit.
    void PassQuietUpdates(float deltaTime, int count);

    /// A snapshot of the chain, to look at and never to play.
    Ref<ActSequencer> Copy() const;
    std::string ToString() const override { return {}; }
    std::string GetDebugString() const;

private:
    /// What a choice of child is bound to.
    struct Forced {
        std::string_view Name;
        int ID;
    };
    static constexpr Forced Free{{}, Act::Node::INVALID_ID};

    enum class Trigger { Poll, NewParams, End };

    static Ref<ActSequencer> Create(const Ref<ActSequencer>& parent, const Ref<ActTreeRT>& tree,
                                    const Ref<ActNodeRT>& node, const Ref<ActParams>& params,
                                    const Ref<IActSequenceOwner>& owner, float timeScale);
    static Ref<ActSequencer> TryCreateRoot(const Ref<ActTreeRT>& tree, const Ref<ActParams>& params,
                                           const Ref<IActSequenceOwner>& owner, Forced forced, float timeScale);
    static bool TryProcess(ActParams& params, std::string_view errorPrefix);

    bool Sequence(Forced forced);
    float DrawChance() const;
    bool SwitchChild(const Ref<ActParams>& params, bool polling, float chance, const Ref<ActNodeRT>& candidate,
                     Forced forced);
    /// The candidate has passed: it is sequenced down towards the forced node, if any, and becomes the child.
    bool EnterChild(const Ref<ActParams>& params, const Ref<ActNodeRT>& candidate, int forcedID);
    bool IsBeingSequenced(const Ref<ActNodeRT>& node) const;
    bool TrySequenceNode(const Ref<ActParams>& params, Trigger trigger);
    /// Follows the opportunity as `SwitchChild` would follow a free choice of its target.
    bool TakeOpportunity(const Ref<ActParams>& params, bool polling, const ActSequenceRT& opportunity);
    /// False once the sequencer has stopped.
    bool UpdateTracks(float scaledDelta);
    /// Each level applies its own time scale, so a child gets the unscaled step. False once the child has ended.
    bool UpdateChild(float deltaTime);
    /// Follows an opportunity at the end of the child's node, and gives the new child its first, empty step.
    bool SequenceAfterChild();
    bool NewParamsRecursive(const Ref<ActParams>& params);
    bool IsAlive() const;
    void StopSelf(bool interrupted);
    void DropChild() {
        if (m_ChildSequencer) std::exchange(m_ChildSequencer, nullptr)->StopAndDispose();
    }
    void OnDispose() override;

    // What a frame reads comes first, side by side.

    /// Scaled seconds since the node started; -1 while it is not playing.
    float m_Timer = -1;
    float m_TimeScale = 1;
    /// Kept here so that a frame, and a parent that looks for an opportunity of this node, need not look at the node.
    bool m_NodeHasPolledOpportunities = false;
    bool m_NodeHasTimedOpportunities = false;
    bool m_NodeHasEndOpportunities = false;
    /// The node's track slots, which stay where they are once its tree is initialised; empty once disposed.
    std::span<ActTrackSlot> m_Slots;
    /// The child's track slots, which stay where they are while it is the child: a frame fetches them with the child
    /// before it reads either. Only a hint, so it may outlast the child. With the child's pointer that comes next, it
    /// ends the line that a frame reads; the child's reference, which no frame reads, runs on into the next.
    const ActTrackSlot* m_ChildSlots = nullptr;
    HeldSequencer m_ChildSequencer;
    /// The node's opportunities, which stay where they are as long as its tree; empty once disposed.
    std::span<const ActSequenceRT> m_Opportunities;
    Ref<ActNodeRT> m_Node;
    Ref<ActParams> m_Params;
    Ref<ActTreeRT> m_Tree;
    Weak<ActSequencer> m_ParentSequencer;
    Weak<IActSequenceOwner> m_Owner;
};

using IActSequenceOwner = ActSequencer::IActSequenceOwner;
