#include "engine/anim/animator.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <ranges>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/sampling.h"
#include "engine/base/containers.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/base/pass_order.h"
#include "engine/base/prefetch.h"
#include "engine/base/slot_list.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/cloner.h"
#include "engine/reflect/register.h"
#include "engine/reflect/value.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

// Durations at or below this are no time at all.
constexpr float Epsilon = 0.00001f;

enum AnimatedPart : uint8_t { PositionPart = 1, RotationPart = 2, ScalePart = 4 };

/// The parts of its bone that a track keys.
uint8_t PartsOf(const BoneTrack& track) {
    return static_cast<uint8_t>((track.Positions.empty() ? 0 : PositionPart) |
                                (track.Rotations.empty() ? 0 : RotationPart) | (track.Scales.empty() ? 0 : ScalePart));
}

bool IsFlag(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

bool ExitTimeReached(double previous, double current, float exitTime, bool loop) {
    if (!loop || exitTime >= 1) return current >= exitTime;
    if (current < exitTime) return false;
    return std::floor(current - exitTime) > std::floor(previous - exitTime) || previous == current;
}

/// A weight this near 1 is full: what it would leave of the poses below is under a float's resolution. A fade that
/// ends by steps of the frame lands here rather than on 1.
constexpr float FullWeight = 1 - std::numeric_limits<float>::epsilon();

using MixerInputs = std::span<const AnimationMixer::Input>;

/// The last plain input of the mixer at full weight, or -1.
int CoveringInput(MixerInputs inputs) {
    for (size_t i = inputs.size(); i-- > 0;) {
        const AnimationMixer::Input& input = inputs[i];
        if (input.Node && !input.Additive && input.Weight >= FullWeight) return static_cast<int>(i);
    }
    return -1;
}

/// Whether an input after that one weighs anything.
bool HasLayersAbove(MixerInputs inputs, int covering) {
    for (size_t i = static_cast<size_t>(covering) + 1; i < inputs.size(); ++i) {
        if (inputs[i].Node && inputs[i].Weight > 0) return true;
    }
    return false;
}

/// Where `AnimateAll` stands in the list of animators. It walks the list in place; a pose may run callbacks that
/// enable or disable animators, and before the first such change in a walk the rest of it (from the animator being
/// posed, which the copy keeps alive through its pose) is copied, and the walk goes on in the copy.
struct AnimateWalk {
    bool Walking = false;
    bool Copied = false;
    /// The next place in the list, and the end of the list as the walk began.
    size_t Next = 0;
    size_t End = 0;
    /// The next place in the copy; the copy keeps its room from frame to frame.
    size_t NextCopied = 0;
    std::vector<Ref<Animator>> Copy;
};

AnimateWalk s_Walk;

} // namespace

void Animator::FetchAhead(std::span<const Animator* const, FetchSteps> ahead) {
    // The switch on or off reads the first line of them, and the step the pose block's first two words at the latest.
    static_assert(offsetof(Animator, m_EnabledSlot) < InlineLineStart() + 64 &&
                      offsetof(Animator, m_PoseBlock) + 2 * sizeof(void*) <= InlineLineStart() + 3 * 64,
                  "An animator's frame fields leave their three lines");
    // Each step asks for one link of a chain, for an animator a step nearer than the last link: four steps ahead the
    // animator's head and the front of its fields, which the step reads first; three ahead its graph's source; two
    // ahead the inputs of that source, where it is a mixer; one ahead their nodes, which the mixer advances first,
    // and what the front names: the bones to write back, the pose that it made last (where it most likely makes this
    // one) and the bound clips.
    if (const Animator* const animator = ahead[3]) {
        // The walk's reference reads the lifetime, which lies just before the object.
        Prefetch(reinterpret_cast<const char*>(animator) - 1);
        Prefetch(animator);
        const char* const front = reinterpret_cast<const char*>(&animator->m_DrivingGraph);
        Prefetch(front);
        Prefetch(front + 64);
        Prefetch(front + 128);
    }
    if (const Animator* const animator = ahead[2]) Prefetch(animator->m_GraphSource);
    // A playable is never destroyed, so the source and its nodes are read without a look at their lifetimes.
    const auto mixerOf = [](const Animator* animator) -> const AnimationMixer* {
        return animator && animator->m_DrivingGraph ? dynamic_cast<const AnimationMixer*>(animator->m_GraphSource)
                                                    : nullptr;
    };
    if (const AnimationMixer* const mixer = mixerOf(ahead[1])) Prefetch(mixer->Inputs().data());
    if (const Animator* const animator = ahead[0]) {
        if (const AnimationMixer* const mixer = mixerOf(animator)) {
            // A player's mixer has a few inputs; the lines of the first ones are enough.
            const MixerInputs inputs = mixer->Inputs().first(std::min<size_t>(mixer->Inputs().size(), 8));
            for (const AnimationMixer::Input& input : inputs)
                if (input.Node) Prefetch(input.Node);
        }
        Prefetch(animator->m_Written.data());
        const size_t place = animator->m_PosePlace * animator->m_PoseBones;
        if (place + animator->m_PoseBones <= animator->m_PoseBlock.size()) {
            const char* const pose = reinterpret_cast<const char*>(animator->m_PoseBlock.data() + place);
            const size_t bytes = animator->m_PoseBones * sizeof(BoneTransform);
            for (size_t line = 0; line < std::min<size_t>(bytes, 8 * 64); line += 64) Prefetch(pose + line);
        }
        Prefetch(animator->m_Clips.data());
    }
}

void AnimateAll() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    SlotList<Animator>& list = Animator::EnabledList();
    AnimateWalk& walk = s_Walk;
    walk = {.Walking = true, .End = list.ItemsWithHoles().size(), .Copy = std::move(walk.Copy)};
    // The animators lie apart in memory, and the walk meets much the same ones in the same order each frame.
    static auto& order = *new PassOrder<Animator>(1024);
    order.Begin();
    struct EndOfWalk {
        AnimateWalk& Walk;
        ~EndOfWalk() {
            Walk.Walking = false;
            Walk.Copy.clear();
        }
    } endOfWalk{walk};
    for (;;) {
        Animator* animator = nullptr;
        if (!walk.Copied) {
            if (walk.Next >= walk.End) break;
            const Ref<Animator>& item = list.ItemsWithHoles()[walk.Next++];
            if (item) animator = item.Get();
        } else {
            if (walk.NextCopied >= walk.Copy.size()) break;
            const Ref<Animator>& item = walk.Copy[walk.NextCopied++];
            if (item) animator = item.Get();
        }
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        std::array<const Animator*, Animator::FetchSteps> ahead;
        order.Meet(animator, ahead);
        Animator::FetchAhead(ahead);
        if (animator->m_DrivingGraph) {
            // What the graph's tick would read, as the animator keeps it.
            if (!animator->m_GraphPlaying || animator->m_GraphMode == AnimationTimeMode::Manual) continue;
            if (AnimationPlayable* const source = animator->m_GraphSource)
                source->Advance(animator->m_GraphMode == AnimationTimeMode::GameTime ? scaled : unscaled);
            animator->Evaluate();
            continue;
        }
        switch (animator->m_UpdateMode) {
            case AnimationTimeMode::GameTime: animator->Update(scaled); break;
            case AnimationTimeMode::UnscaledTime: animator->Update(unscaled); break;
            case AnimationTimeMode::Manual: break;
        }
    }
}

QUOR_FRAME_HOOK(Animate, AnimateAll);

// Binding ---------------------------------------------------------------------------------------------------------

void Animator::SetController(Ref<AnimatorController> controller) {
    m_Controller = std::move(controller);
    m_Layers.clear();
    Rebind();
    RefreshWalk();
}

void Animator::SetSkeleton(Ref<Skeleton> skeleton) {
    m_Skeleton = std::move(skeleton);
    m_Bound = false;
}

void Animator::SetRootMotionBone(std::string bone) {
    m_RootMotionBone = std::move(bone);
    m_Bound = false;
}

void Animator::BindAfresh() {
    m_Bound = true;
    m_WalkedMixer = nullptr;
    m_BoundSkeleton = m_Skeleton ? m_Skeleton : Skeleton::FromHierarchy(*GetTransform());
    const Skeleton& skeleton = *m_BoundSkeleton;
    m_BoneTransforms.assign(static_cast<size_t>(skeleton.BoneCount()), nullptr);
    for (int i = 0; i < skeleton.BoneCount(); ++i) {
        const Bone& bone = At(skeleton.Bones(), i);
        const Ref<Transform> found = bone.Parent < 0 || !m_BoneTransforms[static_cast<size_t>(bone.Parent)]
                                         ? GetTransform()->Find(bone.Name)
                                         : m_BoneTransforms[static_cast<size_t>(bone.Parent)]->Find(bone.Name);
        m_BoneTransforms[static_cast<size_t>(i)] = found ? found : GetTransform()->FindDescendant(bone.Name);
    }
    m_RootBone = m_RootMotionBone.empty() ? -1 : skeleton.FindBone(m_RootMotionBone);
    if (!m_RootMotionBone.empty() && m_RootBone < 0)
        Log::Warning(fmt::format("[Animator] {} has no root-motion bone \"{}\"", Name(), m_RootMotionBone));

    m_WholeRest.assign(skeleton.RestPose().begin(), skeleton.RestPose().end());
    m_WholeRest.emplace_back(); // the root motion of a frame
    m_Rest.Floats.clear();
    m_Animated.assign(m_WholeRest.size(), 0);
    m_Clips.clear();
    m_Channels.clear();
    m_ScratchCount = 0;
    m_Posed.clear();
    RefreshPosed();
    ResizePoses();
}

void Animator::ResizePoses() {
    m_PoseBlock.clear();
    m_FloatBlock.clear();
    LayOutPoses(m_ScratchCount);
    for (BoundClip& clip : m_Clips) {
        FillAtRest(clip.Reference);
        clip.HasReference = false;
        clip.HasStill = false;
    }
}

void Animator::LayOutPoses(size_t scratch) {
    const size_t bones = m_Rest.Bones.size();
    const size_t floats = m_Rest.Floats.size();
    const size_t places = FirstScratchPlace + scratch + m_Clips.size();
    // The old block's poses are kept where they have the size of the new ones: the output, the scratch poses, and the
    // kept poses of the clips bound then, which come after the new scratch poses.
    const bool keep = !m_PoseBlock.empty() && bones == m_PoseBones && floats == m_PoseFloats;
    const size_t oldScratch = m_ScratchCount;
    const size_t oldClips = keep ? m_PoseBlock.size() / bones - FirstScratchPlace - oldScratch : 0;
    auto oldPlace = [&](size_t place) -> size_t {
        if (!keep || place == RestPlace) return SIZE_MAX;
        if (place == OutputPlace) return OutputPlace;
        if (place < FirstScratchPlace + scratch) {
            const size_t slot = place - FirstScratchPlace;
            return slot < oldScratch ? FirstScratchPlace + slot : SIZE_MAX;
        }
        const size_t clip = place - FirstScratchPlace - scratch;
        return clip < oldClips ? FirstScratchPlace + oldScratch + clip : SIZE_MAX;
    };
    std::vector<BoneTransform, LineAllocator<BoneTransform>> block(places * bones);
    std::vector<float> floatBlock(places * floats);
    size_t posePlace = OutputPlace;
    for (size_t place = 0; place < places; ++place) {
        const size_t from = oldPlace(place);
        const std::span<const BoneTransform> fromBones =
            from == SIZE_MAX ? std::span<const BoneTransform>(m_Rest.Bones)
                             : std::span<const BoneTransform>(m_PoseBlock).subspan(from * bones, bones);
        const std::span<const float> fromFloats =
            from == SIZE_MAX ? std::span<const float>(m_Rest.Floats)
                             : std::span<const float>(m_FloatBlock).subspan(from * floats, floats);
        std::ranges::copy(fromBones, block.begin() + static_cast<ptrdiff_t>(place * bones));
        std::ranges::copy(fromFloats, floatBlock.begin() + static_cast<ptrdiff_t>(place * floats));
        if (from == m_PosePlace) posePlace = place;
    }
    m_PoseBlock = std::move(block);
    m_FloatBlock = std::move(floatBlock);
    m_ScratchCount = scratch;
    m_PoseBones = bones;
    m_PoseFloats = floats;
    m_PosePlace = posePlace;
}

void Animator::FillAtRest(Pose& pose) const {
    pose.Resize(m_Rest.Bones.size(), m_Rest.Floats.size());
    if (!CopyPose(m_Rest.View(), pose.View())) throw InvalidOperationException("The animator's poses differ");
}

bool Animator::RefreshPosed() {
    std::vector<uint32_t> posed;
    for (size_t i = 0; i + 1 < m_Animated.size(); ++i)
        if (m_Animated[i] != 0) posed.push_back(static_cast<uint32_t>(i));
    posed.push_back(static_cast<uint32_t>(m_WholeRest.size() - 1));
    const bool changed = posed != m_Posed;
    if (changed) {
        m_Posed = std::move(posed);
        m_Rest.Bones.clear();
        for (const uint32_t bone : m_Posed) m_Rest.Bones.push_back(m_WholeRest[bone]);
        // Each binding names the bones by their places in the poses.
        std::vector<int> place(m_WholeRest.size(), -1);
        for (size_t i = 0; i < m_Posed.size(); ++i) place[m_Posed[i]] = static_cast<int>(i);
        for (BoundClip& clip : m_Clips)
            for (size_t track = 0; track < clip.Bones.size(); ++track)
                clip.Binding.Bones[track] = clip.Bones[track] < 0 ? -1 : place[static_cast<size_t>(clip.Bones[track])];
    }
    // A bone's parts may grow without the list changing.
    m_Written.clear();
    m_WrittenAliveAt = UINT64_MAX;
    for (const uint32_t bone : std::span(m_Posed).first(m_Posed.size() - 1))
        m_Written.push_back({.Bone = m_BoneTransforms[bone].Get(),
                             .Index = bone,
                             .Parts = m_Animated[bone],
                             .Root = static_cast<int>(bone) == m_RootBone});
    for (BoundClip& clip : m_Clips) {
        std::vector<uint8_t> keyed(m_Posed.size() - 1, 0);
        const std::vector<BoneTrack>& tracks = clip.Clip->BoneTracks();
        for (size_t track = 0; track < tracks.size(); ++track) {
            const int place = clip.Binding.Bones[track];
            if (place < 0) continue;
            keyed[static_cast<size_t>(place)] |= PartsOf(tracks[track]);
        }
        bool covers = true;
        for (size_t i = 0; i < keyed.size(); ++i) covers = covers && keyed[i] == m_Written[i].Parts;
        for (size_t channel = 0; channel < m_Channels.size(); ++channel)
            covers = covers &&
                     std::ranges::find(clip.Binding.Channels, static_cast<int>(channel)) != clip.Binding.Channels.end();
        clip.Covers = covers;
    }
    return changed;
}

ConstPoseView Animator::CurrentPose() const {
    // Never bound, it has no pose; one to bind again still shows what it posed last.
    if (m_WholeRest.empty() || m_PoseBlock.empty()) return {};
    const ConstPoseView pose = PoseAt(m_PosePlace);
    m_Inspected.Bones = m_WholeRest;
    m_Inspected.Floats.assign(pose.Floats.begin(), pose.Floats.end());
    for (size_t i = 0; i < m_Posed.size() && i < pose.Bones.size(); ++i) m_Inspected.Bones[m_Posed[i]] = pose.Bones[i];
    return m_Inspected.View();
}

Animator::BoundClip* Animator::FindBound(const ClipPlayable& node) {
    const size_t hint = node.m_BoundClip;
    if (m_Bound && hint < m_Clips.size() && m_Clips[hint].Clip == node.Clip()) return &m_Clips[hint];
    if (!m_Bound) return nullptr;
    for (size_t i = 0; i < m_Clips.size(); ++i) {
        if (m_Clips[i].Clip != node.Clip()) continue;
        node.m_BoundClip = i;
        return &m_Clips[i];
    }
    return nullptr;
}

Animator::BoundClip& Animator::BindClip(const ClipPlayable& node) {
    const size_t hint = node.m_BoundClip;
    if (m_Bound && hint < m_Clips.size() && m_Clips[hint].Clip == node.Clip()) return m_Clips[hint];
    BoundClip& bound = BindClip(node.Clip());
    node.m_BoundClip = static_cast<size_t>(&bound - m_Clips.data());
    return bound;
}

Animator::BoundClip& Animator::BindClip(const Ref<AnimationClip>& clip) {
    Bind();
    for (BoundClip& bound : m_Clips)
        if (bound.Clip == clip) return bound;

    BoundClip bound{.Clip = clip};
    std::vector<std::string> missing;
    for (const BoneTrack& track : clip->BoneTracks()) {
        const int bone = m_BoundSkeleton->FindBone(track.Bone);
        const bool present = bone >= 0 && m_BoneTransforms[static_cast<size_t>(bone)];
        bound.Bones.push_back(present ? bone : -1);
        bound.Binding.Bones.push_back(-1);
        if (!present) {
            missing.push_back(track.Bone);
            continue;
        }
        if (bone == m_RootBone) bound.RootTrack = static_cast<int>(bound.Bones.size() - 1);
        m_Animated[static_cast<size_t>(bone)] |= PartsOf(track);
    }
    const size_t channelsBefore = m_Channels.size();
    for (const PropertyTrack& track : clip->PropertyTracks()) {
        const int channel = BindChannel(track);
        bound.Binding.Channels.push_back(channel);
        if (channel < 0) missing.push_back(fmt::format("{}:{}.{}", track.Path, track.Component, track.Property));
    }
    bound.Binding.Cursors.assign(bound.Binding.CursorCount(), 0);
    if (!missing.empty())
        Log::Warning(fmt::format("[Animator] {} lacks what the clip \"{}\" animates: {}", Name(), clip->Name(),
                                 fmt::join(missing, ", ")));

    m_Clips.push_back(std::move(bound));
    // A clip that keys a bone that no other does lays every pose out afresh; the new one's binding is named anyway.
    const size_t bones = m_Posed.size();
    m_Posed.clear();
    RefreshPosed();
    if (m_Channels.size() != channelsBefore || m_Posed.size() != bones) {
        ResizePoses();
    } else {
        FillAtRest(m_Clips.back().Reference);
        LayOutPoses(m_ScratchCount);
    }
    return m_Clips.back();
}

int Animator::BindChannel(const PropertyTrack& track) {
    const Ref<Transform> holder = track.Path.empty() ? GetTransform() : GetTransform()->Find(track.Path);
    const Type* type = TypeTable::Find(track.Component);
    if (!holder || !type) return -1;
    const Ref<Component> component = holder->GetComponent(*type);
    if (!component) return -1;

    Channel channel{.Target = component};
    float rest = 0;
    if (track.Property.starts_with(PropertyTrack::MaterialPrefix)) {
        const auto renderer = Cast<Renderer>(component);
        if (!renderer) return -1;
        channel.Surface = renderer->GetMaterial();
        channel.Property = track.Property.substr(PropertyTrack::MaterialPrefix.size());
        rest = channel.Surface->GetFloat(channel.Property);
    } else {
        const Field* field = component->GetType().FindField(track.Property);
        if (!field) return -1;
        channel.Field = field->Of(Value::Of(*component)).TryAs<float>();
        if (!channel.Field) return -1;
        channel.Property = track.Property;
        rest = *channel.Field;
    }
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].Target == channel.Target && m_Channels[i].Property == channel.Property &&
            static_cast<bool>(m_Channels[i].Surface) == static_cast<bool>(channel.Surface))
            return static_cast<int>(i);
    m_Channels.push_back(std::move(channel));
    m_Rest.Floats.push_back(rest);
    return static_cast<int>(m_Channels.size() - 1);
}

size_t Animator::BindGraphClips(const AnimationPlayable& node) {
    if (const auto* clip = dynamic_cast<const ClipPlayable*>(&node)) {
        BindClip(*clip);
        return 1;
    }
    size_t nodes = 1;
    if (const auto* mixer = dynamic_cast<const AnimationMixer*>(&node)) {
        for (const AnimationMixer::Input& input : mixer->Inputs())
            if (input.Node) nodes += BindGraphClips(*input.Node);
    }
    return nodes;
}

void Animator::ReserveScratch(size_t poses, size_t blends) {
    if (m_ScratchCount < poses) LayOutPoses(poses);
    if (m_BlendStack.capacity() < blends) m_BlendStack.reserve(blends);
}

// Parameters ------------------------------------------------------------------------------------------------------

std::span<const AnimatorParameter> Animator::Parameters() const {
    if (!m_Controller) return {};
    return m_Controller->Parameters;
}

int Animator::ParameterIndex(int32_t hash) const {
    const auto parameters = Parameters();
    for (size_t i = 0; i < parameters.size(); ++i)
        if (NameHash(parameters[i].Name) == hash) return static_cast<int>(i);
    return -1;
}

bool Animator::HasParameter(int32_t hash) const {
    return ParameterIndex(hash) >= 0;
}

bool Animator::IsTriggerSet(int32_t hash) const {
    const int index = ParameterIndex(hash);
    return index >= 0 && Parameters()[static_cast<size_t>(index)].Type == AnimatorParameterType::Trigger &&
           m_Values[static_cast<size_t>(index)] != 0;
}

void Animator::ReportUnknown(int32_t hash, std::string_view name) const {
    if (!m_Reported.insert(hash).second) return;
    if (name.empty())
        Log::Warning(fmt::format("[Animator] {} has no parameter of hash {}", Name(), hash));
    else
        Log::Warning(fmt::format("[Animator] {} has no parameter \"{}\"", Name(), name));
}

void Animator::SetTrigger(int32_t hash) {
    const int index = ParameterIndex(hash);
    if (index < 0 || Parameters()[static_cast<size_t>(index)].Type != AnimatorParameterType::Trigger) {
        ReportUnknown(hash, {});
        return;
    }
    m_Values[static_cast<size_t>(index)] = 1;
}

void Animator::ResetTrigger(int32_t hash) {
    const int index = ParameterIndex(hash);
    if (index < 0 || Parameters()[static_cast<size_t>(index)].Type != AnimatorParameterType::Trigger) {
        ReportUnknown(hash, {});
        return;
    }
    m_Values[static_cast<size_t>(index)] = 0;
}

float& Animator::ParameterValue(std::string_view name, AnimatorParameterType type) {
    static float s_Ignored = 0;
    const int index = ParameterIndex(NameHash(name));
    if (index < 0 || Parameters()[static_cast<size_t>(index)].Type != type) {
        ReportUnknown(NameHash(name), name);
        return s_Ignored = 0;
    }
    return m_Values[static_cast<size_t>(index)];
}

float Animator::ParameterValueOr(std::string_view name, AnimatorParameterType type) const {
    const int index = ParameterIndex(NameHash(name));
    if (index < 0 || Parameters()[static_cast<size_t>(index)].Type != type) {
        ReportUnknown(NameHash(name), name);
        return 0;
    }
    return m_Values[static_cast<size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
    ParameterValue(name, AnimatorParameterType::Bool) = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    return ParameterValueOr(name, AnimatorParameterType::Bool) != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    ParameterValue(name, AnimatorParameterType::Float) = value;
}

float Animator::GetFloat(std::string_view name) const {
    return ParameterValueOr(name, AnimatorParameterType::Float);
}

void Animator::SetInteger(std::string_view name, int value) {
    ParameterValue(name, AnimatorParameterType::Int) = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(ParameterValueOr(name, AnimatorParameterType::Int));
}

// Layers and states -----------------------------------------------------------------------------------------------

float Animator::GetLayerWeight(int layer) const {
    return At(m_Layers, layer).Weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    At(m_Layers, layer).Weight = weight;
}

const AnimatorState* Animator::StateOf(int layer, int state) const {
    if (!m_Controller || state < 0) return nullptr;
    return &At(At(m_Controller->Layers, layer).States, state);
}

AnimatorStateInfo Animator::InfoOf(int layer, const StatePlay& play) const {
    const AnimatorState* state = StateOf(layer, play.State);
    if (!state) return {};
    const float length = state->Clip ? state->Clip->Length() : 0;
    const std::string& layerName = At(m_Controller->Layers, layer).Name;
    return {.ShortNameHash = NameHash(state->Name),
            .FullPathHash = NameHash(layerName, '.', state->Name),
            .TagHash = NameHash(state->Tag),
            .NormalizedTime = length > 0 ? static_cast<float>(play.Time / length) : 0,
            .Length = length,
            .Speed = state->Speed,
            .Loop = state->Loop.value_or(state->Clip && state->Clip->IsLooping())};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return InfoOf(layer, At(m_Layers, layer).Current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return InfoOf(layer, At(m_Layers, layer).Next);
}

bool Animator::IsInTransition(int layer) const {
    return At(m_Layers, layer).Next.State >= 0;
}

void Animator::Rebind() {
    m_Values.clear();
    for (const AnimatorParameter& parameter : Parameters())
        m_Values.push_back(IsFlag(parameter.Type) ? (parameter.Default != 0 ? 1.0f : 0.0f) : parameter.Default);

    const size_t count = m_Controller ? m_Controller->Layers.size() : 0;
    if (m_Layers.size() != count) {
        m_Layers.assign(count, {});
        for (size_t l = 0; l < count; ++l) {
            const AnimatorLayer& layer = m_Controller->Layers[l];
            m_Layers[l].Weight = l == 0 ? 1.0f : layer.Weight;
            // Each animator has its own behaviours, which may keep state.
            for (const AnimatorState& state : layer.States) {
                auto& copies = m_Layers[l].States.emplace_back();
                for (const Ref<StateMachineBehaviour>& behaviour : state.Behaviours)
                    if (behaviour) copies.push_back(Clone(behaviour));
            }
        }
    }
    for (size_t l = 0; l < count; ++l) {
        const AnimatorLayer& layer = m_Controller->Layers[l];
        const int first =
            layer.DefaultState.empty() ? 0 : m_Controller->FindState(static_cast<int>(l), layer.DefaultState);
        LayerRun& run = m_Layers[l];
        run.Current = {.State = layer.States.empty() ? -1 : std::max(first, 0)};
        run.Next = {};
        run.Entered = false;
    }
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    LayerRun& run = At(m_Layers, layer);
    const int state = m_Controller->FindState(layer, name);
    if (state < 0) {
        Log::Warning(fmt::format("[Animator] {} has no state \"{}\" in layer {}", Name(), name, layer));
        return;
    }
    const AnimatorState* target = StateOf(layer, state);
    const double time = normalizedTime * (target->Clip ? target->Clip->Length() : 0);
    const StatePlay next{.State = state, .Time = time, .PreviousTime = time};
    if (run.Next.State >= 0) Exit(layer, std::exchange(run.Next, {}));
    if (run.Entered) Exit(layer, run.Current);
    run.Current = next;
    run.Entered = true;
    Enter(layer, run.Current);
}

void Animator::Enter(int layer, const StatePlay& play) {
    const AnimatorStateInfo info = InfoOf(layer, play);
    for (const auto& behaviour : At(m_Layers, layer).States[static_cast<size_t>(play.State)])
        behaviour->OnStateEnter(*this, info, layer);
}

void Animator::Exit(int layer, const StatePlay& play) {
    const AnimatorStateInfo info = InfoOf(layer, play);
    for (const auto& behaviour : At(m_Layers, layer).States[static_cast<size_t>(play.State)])
        behaviour->OnStateExit(*this, info, layer);
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.Conditions) {
        const int index = m_Controller->FindParameter(condition.Parameter);
        if (index < 0) return false;
        const float value = m_Values[static_cast<size_t>(index)];
        bool holds = false;
        switch (condition.Mode) {
            case AnimatorConditionMode::If: holds = value != 0; break;
            case AnimatorConditionMode::IfNot: holds = value == 0; break;
            case AnimatorConditionMode::Greater: holds = value > condition.Threshold; break;
            case AnimatorConditionMode::Less: holds = value < condition.Threshold; break;
            case AnimatorConditionMode::Equals: holds = value == condition.Threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != condition.Threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.Conditions) {
        const int index = m_Controller->FindParameter(condition.Parameter);
        if (index >= 0 && m_Controller->Parameters[static_cast<size_t>(index)].Type == AnimatorParameterType::Trigger)
            m_Values[static_cast<size_t>(index)] = 0;
    }
}

bool Animator::TryTransition(int layer) {
    LayerRun& run = At(m_Layers, layer);
    const AnimatorState* state = StateOf(layer, run.Current.State);
    if (!state) return false;
    const AnimatorStateInfo info = InfoOf(layer, run.Current);
    const float length = info.Length;
    for (const AnimatorTransition& transition : state->Transitions) {
        if (transition.Conditions.empty() && !transition.HasExitTime) continue;
        if (transition.HasExitTime) {
            const double previous = length > 0 ? run.Current.PreviousTime / length : 0;
            const double current = length > 0 ? run.Current.Time / length : transition.ExitTime;
            if (!ExitTimeReached(previous, current, transition.ExitTime, info.Loop)) continue;
        }
        if (!ConditionsHold(transition)) continue;
        const int target = m_Controller->FindState(layer, transition.To);
        if (target < 0) {
            ReportUnknown(NameHash(transition.To), transition.To);
            continue;
        }
        ConsumeTriggers(transition);
        StartTransition(layer, target, transition);
        return true;
    }
    return false;
}

void Animator::StartTransition(int layer, int target, const AnimatorTransition& transition) {
    LayerRun& run = At(m_Layers, layer);
    const AnimatorState* next = StateOf(layer, target);
    const double time = transition.Offset * (next->Clip ? next->Clip->Length() : 0);
    run.Next = {.State = target, .Time = time, .PreviousTime = time};
    run.TransitionDuration = transition.Duration;
    run.TransitionElapsed = 0;
    Enter(layer, run.Next);
    // A fade of no length, or of no valid length, is done at once.
    if (!(transition.Duration > Epsilon)) FinishTransition(layer);
}

void Animator::FinishTransition(int layer) {
    LayerRun& run = At(m_Layers, layer);
    const StatePlay previous = run.Current;
    run.Current = std::exchange(run.Next, {});
    Exit(layer, previous);
}

float Animator::TransitionWeight(const LayerRun& run) {
    if (run.Next.State < 0) return 0;
    return run.TransitionDuration > Epsilon ? Clamp01(run.TransitionElapsed / run.TransitionDuration) : 1.0f;
}

void Animator::AdvanceLayer(int layer, float seconds) {
    LayerRun& run = At(m_Layers, layer);
    if (run.Current.State < 0) return;
    if (!run.Entered) {
        run.Entered = true;
        Enter(layer, run.Current);
    }
    const auto step = [&](StatePlay& play) {
        play.PreviousTime = play.Time;
        play.Time += static_cast<double>(seconds) * m_Speed * StateOf(layer, play.State)->Speed;
    };
    step(run.Current);
    if (run.Next.State >= 0) {
        step(run.Next);
        run.TransitionElapsed += seconds * m_Speed;
        if (run.TransitionElapsed >= run.TransitionDuration) FinishTransition(layer);
    } else {
        TryTransition(layer);
    }

    const LayerRun& now = At(m_Layers, layer);
    const AnimatorStateInfo current = InfoOf(layer, now.Current);
    for (const auto& behaviour : now.States[static_cast<size_t>(now.Current.State)])
        behaviour->OnStateUpdate(*this, current, layer);
    if (now.Next.State >= 0) {
        const AnimatorStateInfo next = InfoOf(layer, now.Next);
        for (const auto& behaviour : now.States[static_cast<size_t>(now.Next.State)])
            behaviour->OnStateUpdate(*this, next, layer);
    }
}

void Animator::Update(float seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    if (m_DrivingGraph) {
        m_DrivingGraph->Evaluate(seconds);
        return;
    }
    for (int layer = 0; layer < LayerCount(); ++layer) AdvanceLayer(layer, seconds);
    Evaluate();
}

// Posing ----------------------------------------------------------------------------------------------------------

void Animator::SampleInto(BoundClip& bound, double time, double previousTime, float at, size_t slot, bool additive) {
    const Ref<AnimationClip>& clip = bound.Clip;
    const PoseView pose = PoseAt(ScratchPlace(slot));
    if (bound.HasStill && std::bit_cast<uint32_t>(bound.StillTime) == std::bit_cast<uint32_t>(at)) {
        // The same clip at the same time samples to the same pose.
        if (!CopyPose(PoseAt(StillPlace(bound)), pose))
            throw InvalidOperationException("The animator's poses do not fit its clips");
    } else {
        // What the clip does not key shows the rest pose; a clip that keys it all needs only the root motion's.
        if (bound.Covers)
            pose.Bones.back() = BoneTransform{}; // the root motion's rest: none
        else if (!CopyPose(PoseAt(RestPlace), pose))
            throw InvalidOperationException("The animator's poses do not fit its clips");
        if (!SampleClip(*clip, bound.Binding, at, pose))
            throw InvalidOperationException("The animator's poses do not fit its clips");
        // A clip that did not move in this step will most likely stand there in the next: its pose is kept, unless
        // another node of the clip reads the kept one in this evaluation.
        const bool still = previousTime == time || (!clip->IsLooping() && clip->ClipTime(previousTime) == at);
        if (bound.LentIn != m_Evaluations) {
            bound.HasStill = still && CopyPose(pose, PoseAt(StillPlace(bound)));
            bound.StillTime = at;
        }
    }
    BoneTransform& motion = pose.Bones.back();
    if (bound.RootTrack >= 0)
        SampleRootMotion(*clip, clip->BoneTracks()[static_cast<size_t>(bound.RootTrack)], previousTime, time, motion);
    if (!additive) return;
    if (!MakeAdditive(ReferenceOf(bound).View(), pose, pose))
        throw InvalidOperationException("The animator's poses do not fit its clips");
}

const Pose& Animator::ReferenceOf(BoundClip& bound) {
    if (!bound.HasReference) {
        if (!CopyPose(m_Rest.View(), bound.Reference.View()) ||
            !SampleClip(*bound.Clip, bound.Binding, 0, bound.Reference.View()))
            throw InvalidOperationException("The animator's poses do not fit its clips");
        bound.Reference.Bones.back() = {};
        bound.HasReference = true;
    }
    return bound.Reference;
}

void Animator::EvaluateLayers() {
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerRun& run = m_Layers[static_cast<size_t>(l)];
        const AnimatorState* current = StateOf(l, run.Current.State);
        if (!current || !current->Clip) continue;
        const bool additive = l > 0 && m_Controller->Layers[static_cast<size_t>(l)].Additive;
        SampleInto(BindClip(current->Clip), run.Current.Time, run.Current.PreviousTime,
                   current->Clip->ClipTime(run.Current.Time), 0, additive);
        const AnimatorState* next = StateOf(l, run.Next.State);
        if (next && next->Clip) {
            SampleInto(BindClip(next->Clip), run.Next.Time, run.Next.PreviousTime, next->Clip->ClipTime(run.Next.Time),
                       1, additive);
            const BlendLayer over{.Pose = PoseAt(ScratchPlace(1)), .Weight = TransitionWeight(run)};
            if (!BlendPoses(PoseAt(ScratchPlace(0)), {&over, 1}, MixMode::Layered, PoseAt(ScratchPlace(0))))
                throw InvalidOperationException("The animator's poses do not fit its clips");
        }
        const BlendLayer layer{
            .Pose = PoseAt(ScratchPlace(0)), .Weight = l == 0 ? 1.0f : run.Weight, .Additive = additive};
        if (!BlendPoses(PoseAt(OutputPlace), {&layer, 1}, MixMode::Layered, PoseAt(OutputPlace)))
            throw InvalidOperationException("The animator's poses do not fit its clips");
    }
}

Animator::NodePose Animator::EvaluateNode(const AnimationPlayable& node) {
    if (m_NextSlot >= m_ScratchCount) {
        // More nodes than scratch poses: laying the block out afresh here would move the poses under the views that
        // the walk holds. The walk goes on without the node and is made again with room for every node.
        m_WalkAgain = true;
        return {m_NextSlot++, RestPlace};
    }
    const size_t slot = m_NextSlot++;
    if (const auto* clip = dynamic_cast<const ClipPlayable*>(&node)) {
        BoundClip* const found = FindBound(*clip);
        if (!found) {
            // Binding it here could lay the poses out afresh under the views that the walk holds: the walk goes on
            // without it and is made again once it is bound.
            m_WalkAgain = true;
            return {slot, RestPlace};
        }
        BoundClip& bound = *found;
        // A clip that stands where its pose was kept (the frozen layers under a fade) is read from there: the copy
        // would give the same bits. One with root motion writes the step's travel into its pose, so it is copied.
        const float at = bound.Clip->ClipTime(clip->Time());
        if (bound.HasStill && bound.RootTrack < 0 &&
            std::bit_cast<uint32_t>(bound.StillTime) == std::bit_cast<uint32_t>(at)) {
            bound.LentIn = m_Evaluations;
            return {slot, StillPlace(bound)};
        }
        SampleInto(bound, clip->Time(), clip->PreviousTime(), at, slot, false);
        return {slot, ScratchPlace(slot)};
    }
    const auto& mixer = dynamic_cast<const AnimationMixer&>(node);
    // Posing the inputs changes no mixer, so the walk reads them in place.
    const MixerInputs inputs = mixer.Inputs();
    // In layers, a plain input at full weight hides all below it: they are not posed, and the blend starts from it.
    const int covering = mixer.Mode() == MixMode::Layered ? CoveringInput(inputs) : -1;
    NodePose base;
    if (covering >= 0) {
        base = EvaluateNode(*inputs[static_cast<size_t>(covering)].Node);
        if (!HasLayersAbove(inputs, covering)) {
            // Nothing lies over it: its pose is the mixer's, with no blend.
            m_NextSlot = base.Slot + 1;
            return base;
        }
    }
    const size_t first = m_BlendStack.size();
    for (size_t i = static_cast<size_t>(covering + 1); i < inputs.size(); ++i) {
        const AnimationMixer::Input& input = inputs[i];
        if (!input.Node || !(input.Weight > 0)) continue;
        const NodePose child = EvaluateNode(*input.Node);
        ConstPoseView pose = PoseAt(child.Place);
        // A node left out for want of room has no scratch pose: the walk is made again.
        if (child.Slot >= m_ScratchCount) continue;
        if (input.Additive) {
            // A clip adds its difference from its first frame; a mixer its difference from the rest pose. A kept
            // pose that was lent is left as it is, and the difference goes into the node's own scratch pose.
            const auto* clip = dynamic_cast<const ClipPlayable*>(input.Node);
            BoundClip* const bound = clip ? FindBound(*clip) : nullptr;
            const ConstPoseView reference = bound ? ReferenceOf(*bound).View() : PoseAt(RestPlace);
            const PoseView into = PoseAt(ScratchPlace(child.Slot));
            if (!MakeAdditive(reference, pose, into))
                throw InvalidOperationException("The animator's poses do not fit its clips");
            pose = into;
        }
        m_BlendStack.push_back({.Pose = pose, .Weight = input.Weight, .Additive = input.Additive});
    }
    const std::span<const BlendLayer> layers(m_BlendStack.data() + first, m_BlendStack.size() - first);
    if (!BlendPoses(PoseAt(base.Place), layers, mixer.Mode(), PoseAt(ScratchPlace(slot))))
        throw InvalidOperationException("The animator's poses do not fit its clips");
    m_BlendStack.resize(first);
    m_NextSlot = slot + 1;
    return {slot, ScratchPlace(slot)};
}

void Animator::Evaluate() {
    Bind();
    // The bones lie apart, and the write-out at the end reads each: they are on their way while the pose is made.
    FetchBones();
    // Each evaluation has a number of its own, so that a kept pose lent in an earlier one is free to be written.
    ++m_Evaluations;
    if (m_DrivingGraph) {
        if (const AnimationPlayable* const source = m_GraphSource) {
            // Binding first: a new clip may add channels, which resizes every pose.
            // An evaluation poses each node of the tree once at most, whatever the weights, and stacks at most one
            // blend layer for each: the scratch is sized for all of them here, so that a weight coming up from 0
            // grows nothing.
            const auto* mixer = dynamic_cast<const AnimationMixer*>(source);
            if (!mixer || mixer != m_WalkedMixer || mixer->Shape() != m_WalkedShape) {
                m_WalkedNodes = std::max(BindGraphClips(*source), m_ReservedNodes);
                ReserveScratch(m_WalkedNodes, m_WalkedNodes);
                // A mixer below would change shape unseen: such a tree is walked in every evaluation.
                const bool clipsAlone = mixer && std::ranges::none_of(mixer->Inputs(), [](const auto& input) {
                                            return dynamic_cast<const AnimationMixer*>(input.Node) != nullptr;
                                        });
                m_WalkedMixer = clipsAlone ? mixer : nullptr;
                m_WalkedShape = mixer ? mixer->Shape() : 0;
            }
            m_NextSlot = 0;
            m_WalkAgain = false;
            NodePose pose = EvaluateNode(*source);
            if (m_WalkAgain) {
                // A clip node was handed a clip that is not bound (its mixer kept its shape), or the walk met more
                // nodes than it had room for: the clips are bound now and the scratch sized for every node, and the
                // walk made again, as a new evaluation.
                m_WalkedNodes = std::max(BindGraphClips(*source), m_ReservedNodes);
                ReserveScratch(m_WalkedNodes, m_WalkedNodes);
                ++m_Evaluations;
                m_NextSlot = 0;
                m_WalkAgain = false;
                pose = EvaluateNode(*source);
            }
            // Every scratch pose is written before it is read in each evaluation, so the graph's pose is read where
            // the walk left it rather than copied. A lent pose is read where it is kept: only a later evaluation, or a
            // new layout of the poses, writes either, and each sets the place again.
            m_PosePlace = pose.Place;
        }
    } else if (m_Controller) {
        for (const AnimatorLayer& layer : m_Controller->Layers)
            for (const AnimatorState& state : layer.States)
                if (state.Clip) BindClip(state.Clip);
        // A layer poses its current state and the one that a transition leads to.
        ReserveScratch(2, 0);
        if (!CopyPose(PoseAt(RestPlace), PoseAt(OutputPlace)))
            throw InvalidOperationException("The animator's poses differ");
        EvaluateLayers();
        m_PosePlace = OutputPlace;
    } else {
        return;
    }
    ApplyPose();
}

void Animator::FetchBones() const {
    // Only bones that are known to live: the write-out looks at the others afresh.
    if (DestroyedCount() != m_WrittenAliveAt) return;
    for (const PosedBone& posed : m_Written)
        if (posed.Bone) Prefetch(posed.Bone->ChainFields());
}

void Animator::ApplyPose() {
    // The poses hold the bones that some clip keys, in the order of the list, and last the root motion.
    // A bone's transform is asked whether it lives only after some object has been destroyed, which a callback of
    // a write may do too.
    if (DestroyedCount() != m_WrittenAliveAt &&
        std::ranges::all_of(m_Written, [&](const PosedBone& posed) { return !!m_BoneTransforms[posed.Index]; }))
        m_WrittenAliveAt = DestroyedCount();
    for (size_t i = 0; i < m_Written.size(); ++i) {
        const PosedBone& posed = m_Written[i];
        if (DestroyedCount() != m_WrittenAliveAt && !m_BoneTransforms[posed.Index]) continue;
        const uint8_t parts = posed.Parts;
        Transform* bone = posed.Bone;
        // Read again for each bone: a callback of a write may lay the poses out afresh.
        const BoneTransform& pose = m_PoseBlock[m_PosePlace * m_PoseBones + i];
        if (posed.Root && m_ApplyRootMotion) {
            // The object carries the bone's travel; the bone stays where it rests.
            const BoneTransform& rest = m_Rest.Bones[i];
            if (parts & PositionPart) bone->SetLocalPosition(rest.Position);
            if (parts & RotationPart) bone->SetLocalRotation(rest.Rotation);
            continue;
        }
        if (parts & PositionPart) bone->SetLocalPosition(pose.Position);
        if (parts & RotationPart) bone->SetLocalRotation(pose.Rotation);
        if (parts & ScalePart) bone->SetLocalScale(pose.Scale);
    }
    if (m_ApplyRootMotion && m_RootBone >= 0) MoveRoot(PoseAt(m_PosePlace).Bones.back());

    // One float for each channel: a model whose clips animate none reads nothing of the list.
    if (m_PoseFloats == 0) return;
    for (size_t i = 0; i < m_Channels.size(); ++i) {
        const Channel& channel = m_Channels[i];
        if (!channel.Target) continue;
        if (channel.Surface)
            channel.Surface->SetFloat(channel.Property, m_FloatBlock[m_PosePlace * m_PoseFloats + i]);
        else
            *channel.Field = m_FloatBlock[m_PosePlace * m_PoseFloats + i];
    }
}

void Animator::MoveRoot(const BoneTransform& delta) {
    Transform& self = *GetTransform();
    const Quaternion rotation = self.Rotation();
    self.SetPositionAndRotation(self.Position() + rotation * (delta.Position * self.WorldScale()),
                                Normalized(rotation * delta.Rotation));
}

SlotList<Animator>& Animator::EnabledList() {
    static auto& enabled =
        *new SlotList<Animator>([](Animator& animator) -> int32_t& { return animator.m_EnabledSlot; });
    return enabled;
}

void Animator::OnEnable() {
    RefreshWalk();
    // The switch of the walk has read the controller already: an animator without one (a shot's art) reads no more.
    if (m_Controller && m_Layers.empty()) Rebind();
}

void Animator::OnDisable() {
    RefreshWalk();
}

void Animator::RefreshWalk() {
    // A model's animator with neither a controller nor a graph (a shot's art, say) has nothing to play: walking it in
    // every frame would cost the frame what a crowd of shots is.
    const bool walked = IsActiveAndEnabled() && (m_Controller || m_DrivingGraph);
    if (walked == (m_EnabledSlot >= 0)) return;
    // The list changes under the frame's walk: the walk goes on in a copy of what it has left.
    AnimateWalk& walk = s_Walk;
    if (walk.Walking && !walk.Copied) {
        const auto items = EnabledList().ItemsWithHoles();
        const size_t from = walk.Next == 0 ? 0 : walk.Next - 1;
        AssignKeepingRoom(walk.Copy, std::ranges::subrange(items.begin() + static_cast<ptrdiff_t>(from),
                                                           items.begin() + static_cast<ptrdiff_t>(walk.End)));
        walk.NextCopied = walk.Next - from;
        walk.Copied = true;
    }
    if (walked)
        EnabledList().Add(*this);
    else
        EnabledList().Remove(*this);
}

} // namespace engine

QUOR_ENUM(engine::AnimationTimeMode, GameTime, UnscaledTime, Manual);

QUOR_REGISTER(engine::Animator) {
    QUOR_FIELD(m_Controller).Key("controller");
    QUOR_FIELD(m_Skeleton).Key("skeleton");
    QUOR_FIELD(m_UpdateMode).Key("updateMode");
    QUOR_FIELD(m_Speed).Key("speed");
    QUOR_FIELD(m_ApplyRootMotion).Key("applyRootMotion");
    QUOR_FIELD(m_RootMotionBone).Key("rootMotionBone");
}
