#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/pose.h"
#include "engine/base/containers.h"
#include "engine/base/line_allocator.h"
#include "engine/base/strings.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Material;
template <class T>
class SlotList;
struct PropertyTrack;

/// Where a layer of an animator stands.
struct AnimatorStateInfo {
    /// `Animator::StringToHash` of the state's name, and of "Layer.State".
    int32_t ShortNameHash = 0;
    int32_t FullPathHash = 0;
    int32_t TagHash = 0;
    /// Plays of the clip so far: 0.5 is half way through the first, 2.25 a quarter into the third.
    float NormalizedTime = 0;
    /// Seconds of one play at speed 1.
    float Length = 0;
    float Speed = 1;
    bool Loop = false;

    bool IsName(std::string_view name) const {
        return NameHash(name) == ShortNameHash || NameHash(name) == FullPathHash;
    }
    bool IsTag(std::string_view tag) const { return NameHash(tag) == TagHash; }
};

/// Poses the bones below its scene object, and floats of components there, from its controller's state machines or
/// from an `AnimationGraph` that has taken it over. Bones are found by name below the object; unless a skeleton is
/// set, every transform below the object is one.
///
/// The pose of a frame is made after the updates and their routines and before the late updates, so a late update
/// sees it and may correct it. Making it allocates nothing once every clip has been played once.
class Animator : public Behaviour {
    QUOR_TYPE(Animator);

public:
    static int32_t StringToHash(std::string_view name) { return NameHash(name); }

    const Ref<AnimatorController>& Controller() const { return m_Controller; }
    /// Starts its layers afresh in their first states.
    void SetController(Ref<AnimatorController> controller);
    const Ref<Skeleton>& GetSkeleton() const { return m_Skeleton; }
    void SetSkeleton(Ref<Skeleton> skeleton);

    AnimationTimeMode UpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(AnimationTimeMode mode) { m_UpdateMode = mode; }
    /// Multiplies the speed of every state.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    /// While it is on, the motion of the root-motion bone moves this object instead of the bone.
    bool ApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    const std::string& RootMotionBone() const { return m_RootMotionBone; }
    void SetRootMotionBone(std::string bone);

    // Parameters. A name or hash that the controller lacks is logged once and ignored.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t hash);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(int32_t hash) const;
    /// Whether a trigger is set and waits for a transition to take it; false for anything else.
    bool IsTriggerSet(int32_t hash) const;
    /// The controller's parameters; empty without one.
    std::span<const AnimatorParameter> Parameters() const;

    int LayerCount() const { return static_cast<int>(m_Layers.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    /// These throw `OutOfRangeException` for a layer that it does not have.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state that a transition leads to; all zero while there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Jumps to a state, leaving the current one (and any transition) at once.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    /// Moves its state machines, or the graph that drives it, by `seconds` and poses the bones now. `Update(0)` poses
    /// them where they are; an animator in `Manual` mode moves only so.
    void Update(float seconds);
    /// Back to the first states at time 0 with the parameters' defaults, without calling the state behaviours.
    void Rebind();

    /// Its copies of the controller's state behaviours.
    template <class T>
    Ref<T> GetBehaviour() const {
        for (const auto& layer : m_Layers)
            for (const auto& state : layer.States)
                for (const auto& behaviour : state)
                    if (auto found = Cast<T>(behaviour)) return found;
        return nullptr;
    }

    /// The graph that drives it in place of its controller, if any.
    const Ref<AnimationGraph>& Graph() const { return m_Graph; }
    /// Sizes its poses, when it binds, for a graph of up to so many nodes (clips and mixers), for the owner of a graph
    /// that changes as it plays: posing a graph that size then allocates nothing. A larger one grows them as it is
    /// posed.
    void ReserveGraph(int nodes) {
        m_ReservedNodes = static_cast<size_t>(std::max(0, nodes));
        m_WalkedMixer = nullptr;
    }

    /// The pose it made last: the local transforms of its skeleton's bones (a bone that no clip keys at rest), and
    /// after them the root motion of the frame. For inspection: it is laid out afresh at each call, and stays until
    /// the next.
    ConstPoseView CurrentPose() const;
    /// The transform of each bone of its skeleton; empty where the object has none of that name.
    const std::vector<Ref<Transform>>& BoneTransforms() const { return m_BoneTransforms; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationGraph;
    friend void AnimateAll();

    /// The enabled animators that have a controller or a graph to play, in the order they joined.
    static SlotList<Animator>& EnabledList();
    /// Joins or leaves that list as it is enabled and given something to play.
    void RefreshWalk();
    /// Is driven by that graph, or by none; the graph calls it again as its clock or source changes.
    void SetGraph(AnimationGraph* graph) {
        m_Graph = graph;
        m_DrivingGraph = graph;
        m_GraphSource = graph ? graph->m_SourceNode : nullptr;
        m_GraphMode = graph ? graph->m_Mode : AnimationTimeMode::Manual;
        m_GraphPlaying = graph && graph->m_Playing && !graph->m_Destroyed;
    }

    struct StatePlay {
        int State = -1;
        double Time = 0;
        double PreviousTime = 0;
    };
    struct LayerRun {
        StatePlay Current;
        StatePlay Next;
        float TransitionDuration = 0;
        float TransitionElapsed = 0;
        float Weight = 1;
        bool Entered = false;
        std::vector<std::vector<Ref<StateMachineBehaviour>>> States;
    };
    /// What each frame reads comes first, and the reference pose, which only an additive play reads, last.
    struct BoundClip {
        Ref<AnimationClip> Clip;
        int RootTrack = -1;
        /// Its kept pose (`StillPose`) holds the pose sampled at `StillTime`, kept while the clip stands there
        /// (paused, or held at its end), so that the next frame copies it rather than samples the clip again.
        bool HasStill = false;
        bool HasReference = false;
        /// It keys every part of every bone, and every float, that the poses hold: a sample of it overwrites all of
        /// them but the root motion, so it needs no rest pose under it.
        bool Covers = false;
        float StillTime = 0;
        /// The evaluation that reads `Still` in place, which no other node of the same clip may then overwrite.
        uint64_t LentIn = 0;
        ClipBinding Binding;
        Pose Reference;
        /// The skeleton's bone of each bone track, or -1: what `Binding` names by its place in the poses.
        std::vector<int> Bones;
    };
    /// What posing a node of a graph gave: its own scratch pose, or the kept pose of a clip that stands still, read in
    /// place rather than copied. `Slot` is the node's number either way, `Place` where the pose lies in the block
    /// (`PoseAt`). Two words, so that it comes back from the walk in registers.
    struct NodePose {
        size_t Slot = 0;
        size_t Place = RestPlace;
    };
    struct Channel {
        Ref<Component> Target;
        float* Field = nullptr;
        Ref<Material> Surface;
        std::string Property;
    };

    /// Binds the bones and lays out the poses where that is still to do; every evaluation asks.
    void Bind() {
        if (!m_Bound) BindAfresh();
    }
    void BindAfresh();
    BoundClip& BindClip(const Ref<AnimationClip>& clip);
    /// The same for a clip node of a graph, found at once where it was found before.
    BoundClip& BindClip(const ClipPlayable& node);
    /// The clip of a graph's node where it is bound already, without binding it; null where it is not.
    BoundClip* FindBound(const ClipPlayable& node);
    /// Binds the clips of the tree below the node, and gives the number of its nodes, each counted on every path
    /// that leads to it.
    size_t BindGraphClips(const AnimationPlayable& node);
    /// Grows the scratch to so many poses and the blend stack to so many layers, where they are smaller.
    void ReserveScratch(size_t poses, size_t blends);
    int BindChannel(const PropertyTrack& track);
    /// Lays every pose out at rest, for poses of a new size.
    void ResizePoses();
    /// Lays the block out afresh for so many scratch poses and the bound clips, each pose that was there kept as it
    /// stands, a new one at rest.
    void LayOutPoses(size_t scratch);

    // The places of the poses in the block, each pose `m_Rest`'s size.
    static constexpr size_t RestPlace = 0;
    static constexpr size_t OutputPlace = 1;
    static constexpr size_t FirstScratchPlace = 2;
    size_t ScratchPlace(size_t slot) const { return FirstScratchPlace + slot; }
    size_t StillPlace(const BoundClip& bound) const {
        return FirstScratchPlace + m_ScratchCount + static_cast<size_t>(&bound - m_Clips.data());
    }
    PoseView PoseAt(size_t place) {
        // Without floats the float block is empty, and is not read.
        return {std::span(m_PoseBlock).subspan(place * m_PoseBones, m_PoseBones),
                m_PoseFloats == 0 ? std::span<float>()
                                  : std::span(m_FloatBlock).subspan(place * m_PoseFloats, m_PoseFloats)};
    }
    ConstPoseView PoseAt(size_t place) const { return const_cast<Animator*>(this)->PoseAt(place); }
    /// Sizes a pose to the animator's and sets it to the rest pose.
    void FillAtRest(Pose& pose) const;
    /// Lists the bones that some clip keys, lays the rest pose out in their order, and names them so in each binding.
    /// True when the list changed, so that every pose must be sized again.
    bool RefreshPosed();

    void AdvanceLayer(int layer, float seconds);
    bool TryTransition(int layer);
    void StartTransition(int layer, int target, const AnimatorTransition& transition);
    void FinishTransition(int layer);
    static float TransitionWeight(const LayerRun& run);
    void Enter(int layer, const StatePlay& play);
    void Exit(int layer, const StatePlay& play);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    AnimatorStateInfo InfoOf(int layer, const StatePlay& play) const;
    const AnimatorState* StateOf(int layer, int state) const;

    void Evaluate();
    void EvaluateLayers();
    /// Poses the node into a scratch pose of its own, or lends the kept pose of a clip that stands still.
    NodePose EvaluateNode(const AnimationPlayable& node);
    /// `at` is the clip's own time that `time` comes to (`AnimationClip::ClipTime`), which the caller has at hand.
    void SampleInto(BoundClip& bound, double time, double previousTime, float at, size_t slot, bool additive);
    /// The clip's first frame over the rest pose, with no root motion: what an additive clip adds its difference from.
    const Pose& ReferenceOf(BoundClip& bound);
    /// How many animators on the frame's walk asks for lines of.
    static constexpr size_t FetchSteps = 4;
    /// Asks for the lines of the animators that the frame's walk reaches next: `ahead[k]` comes k + 1 steps after
    /// this step's, null where it is not known.
    static void FetchAhead(std::span<const Animator* const, FetchSteps> ahead);
    /// Asks for the line of each bone that the write-out sets.
    void FetchBones() const;
    void ApplyPose();
    void MoveRoot(const BoneTransform& delta);

    int ParameterIndex(int32_t hash) const;
    void ReportUnknown(int32_t hash, std::string_view name) const;
    float& ParameterValue(std::string_view name, AnimatorParameterType type);
    float ParameterValueOr(std::string_view name, AnimatorParameterType type) const;

    /// A bone that the pose writes back: its transform, which of its parts some clip animates, and whether it is the
    /// root-motion bone, which stays at rest while the object carries its travel.
    struct PosedBone {
        /// Held by `m_BoneTransforms`, and read only while no object has been destroyed since it was last seen alive.
        Transform* Bone = nullptr;
        uint32_t Index = 0;
        uint8_t Parts = 0;
        bool Root = false;
    };

    // What a frame's evaluation reads lies first, together, in the three lines of memory that follow the head (its
    // block starts them at a line: `InlineLineStart`), so that a crowd's animators each touch few lines; what the
    // frame's step and a switch on or off read to know whether it is walked at all comes first of it.
    /// `m_Graph`, for the frame's step: a graph is never destroyed, so while `m_Graph` holds it the pointer is good,
    /// and the step reads nothing of its lifetime. The graph's source, time mode and whether it plays are kept here as
    /// the graph changes them (`SetGraph`), so that the step reads nothing of the graph either.
    AnimationGraph* m_DrivingGraph = nullptr;
    AnimationPlayable* m_GraphSource = nullptr;
    Ref<AnimatorController> m_Controller;
    AnimationTimeMode m_UpdateMode = AnimationTimeMode::GameTime;
    AnimationTimeMode m_GraphMode = AnimationTimeMode::Manual;
    bool m_GraphPlaying = false;
    bool m_Bound = false;
    bool m_ApplyRootMotion = false;
    /// A walk of the graph met a clip that was not bound, or more nodes than it has scratch poses: it is made again.
    bool m_WalkAgain = false;
    int m_RootBone = -1;
    int32_t m_EnabledSlot = -1;
    size_t m_NextSlot = 0;
    uint64_t m_Evaluations = 0;
    /// The graph's source when it is a mixer of clips alone, and its shape when they were bound and the nodes counted
    /// then: while it keeps that shape its clips stay bound and the scratch sized. Compared, never followed.
    const AnimationMixer* m_WalkedMixer = nullptr;
    uint64_t m_WalkedShape = 0;
    /// The place of the pose made last, which `ApplyPose` writes out: the output, the scratch pose of the graph's
    /// source, or the kept pose of a still clip that the graph gave as it stands, read in place rather than copied.
    /// Set again whenever the poses are laid out.
    size_t m_PosePlace = OutputPlace;
    size_t m_ScratchCount = 0;
    /// The size of each pose of the block; floats only where some clip animates a channel, one for each.
    size_t m_PoseBones = 0;
    size_t m_PoseFloats = 0;
    /// `DestroyedCount` when every bone of `m_Written` was last seen alive: while it stays so, none is looked at.
    uint64_t m_WrittenAliveAt = UINT64_MAX;
    /// The bones that the poses hold, in the order of the skeleton: those that some clip keys, each with what the
    /// write-out needs (the root motion, last in every pose, is not among them).
    std::vector<PosedBone> m_Written;
    std::vector<BoundClip> m_Clips;
    /// Every pose that a frame reads or writes, back to back in one block from a line's start, in the order of a
    /// walk: the rest, the output, the scratch poses, then each bound clip's kept pose (see the places above). Their
    /// floats lie in a block of their own, empty where no clip animates one, and read only then.
    std::vector<BoneTransform, LineAllocator<BoneTransform>> m_PoseBlock;
    // What only some evaluations read: the animated channels, a blend.
    std::vector<float> m_FloatBlock;
    std::vector<Channel> m_Channels;
    std::vector<BlendLayer> m_BlendStack;
    Ref<AnimationGraph> m_Graph;
    size_t m_WalkedNodes = 0;
    size_t m_ReservedNodes = 0;
    /// The rest pose of the bones that the poses hold, of which the block's first pose is a copy.
    Pose m_Rest;

    /// The skeleton's bone of each bone of the poses, the last being the root motion's place after the skeleton's
    /// bones. A bone that no clip keys is left out of every pose: it would only ever hold its rest.
    std::vector<uint32_t> m_Posed;
    /// Which parts of each bone of the skeleton some clip animates: only those are written.
    std::vector<uint8_t> m_Animated;
    std::vector<Ref<Transform>> m_BoneTransforms;
    /// The rest pose of every bone of the skeleton, and the root motion's place.
    std::vector<BoneTransform> m_WholeRest;
    mutable Pose m_Inspected;

    Ref<Skeleton> m_Skeleton;
    float m_Speed = 1;
    std::string m_RootMotionBone;
    std::vector<float> m_Values;
    std::vector<LayerRun> m_Layers;
    mutable OrderedSet<int32_t> m_Reported;
    Ref<Skeleton> m_BoundSkeleton;

public:
    /// Where what a frame's evaluation reads begins: its block starts a line of memory there (see `detail::NewInline`).
    static constexpr size_t InlineLineStart();
};

constexpr size_t Animator::InlineLineStart() {
    return offsetof(Animator, m_DrivingGraph);
}

/// Advances and poses every enabled animator; the frame does it after the updates.
void AnimateAll();

} // namespace engine
