/*
 * Runs trees of clip nodes and mixers that supply an Animator's pose. Evaluate advances time from
 * the source node down, then has the output animator evaluate. The graph and its animator refer to
 * each other, so SetOutput, LetGoOfOutput and Destroy have to change both sides together. A mixer
 * keeps each input twice: a bare pointer beside its weight, which Advance walks, and a reference
 * in m_Sources at the same index. m_Shape gets a new number when inputs are added, resized or
 * rewired.
 */
#include "engine/anim/animation_graph.h"

#include <cstddef>

#include <fmt/format.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/base/exception.h"

namespace engine {

ClipPlayable::ClipPlayable(Ref<AnimationClip> clip) : m_Clip(std::move(clip)) {
    // The build fails if a new or larger member pushes these fields past the first 64 bytes.
    static_assert(offsetof(ClipPlayable, m_BoundClip) + sizeof(m_BoundClip) <= 64,
                  "A clip node's frame fields leave its first line");
    if (!m_Clip) throw ArgumentNullException("A clip playable needs a clip");
}

void ClipPlayable::SetClip(Ref<AnimationClip> clip) {
    if (!clip) throw ArgumentNullException("A clip playable needs a clip");
    m_Clip = std::move(clip);
}

float ClipPlayable::ClipTime() const {
    return m_Clip->ClipTime(m_Time);
}

bool ClipPlayable::IsDone() const {
    return !m_Clip->IsLooping() && m_Time >= m_Clip->Length();
}

void ClipPlayable::Advance(float seconds) {
    // This is recorded while paused too, so a paused node shows no step between its two times.
    // Playing at speed 2 from time 1, a step of 0.1 gives 1 and 1.2. The time is not wrapped here;
    // ClipTime does that when asked.
    m_PreviousTime = m_Time;
    if (GetPlayState() == PlayState::Playing) m_Time += static_cast<double>(seconds) * m_Speed;
}

namespace {

// One counter serves all mixers, so a number is not shared between two of them; the first is 1.
uint64_t NextShape() {
    static uint64_t s_Shapes = 0;
    return ++s_Shapes;
}

} // namespace

AnimationMixer::AnimationMixer(MixMode mode, int inputCount) : m_Mode(mode), m_Shape(NextShape()) {
    static_assert(offsetof(AnimationMixer, m_Shape) + sizeof(m_Shape) <= 64,
                  "A mixer's frame fields leave its first line");
    SetInputCount(inputCount);
}

void AnimationMixer::SetInputCount(int count) {
    static_assert(sizeof(Input) == 16, "A mixer's input is four to a line");
    // A negative count becomes 0. Inputs that remain keep their node, weight and additive flag.
    m_Inputs.resize(static_cast<size_t>(std::max(0, count)));
    m_Sources.resize(m_Inputs.size());
    m_Shape = NextShape();
}

int AnimationMixer::AddInput() {
    m_Inputs.emplace_back();
    m_Sources.emplace_back();
    m_Shape = NextShape();
    return InputCount() - 1;
}

void AnimationMixer::Connect(int input, Ref<AnimationPlayable> source) {
    if (source.Get() == this) throw ArgumentException("A mixer cannot be its own input");
    // At throws for a bad index before anything is changed, so a failed call leaves the wiring as
    // it was.
    Input& at = At(input);
    at.Node = source.Get();
    m_Sources[static_cast<size_t>(input)] = std::move(source);
    m_Shape = NextShape();
}

void AnimationMixer::Disconnect(int input) {
    // The input's weight and additive flag stay, and a source connected here later takes them
    // over.
    At(input).Node = nullptr;
    m_Sources[static_cast<size_t>(input)] = nullptr;
    m_Shape = NextShape();
}

const Ref<AnimationPlayable>& AnimationMixer::GetInput(int input) const {
    // Called only for its range check.
    At(input);
    return m_Sources[static_cast<size_t>(input)];
}

float AnimationMixer::InputWeight(int input) const {
    return At(input).Weight;
}

void AnimationMixer::SetInputWeight(int input, float weight) {
    // Weights may change without a new m_Shape, since the wiring stays the same.
    At(input).Weight = weight;
}

bool AnimationMixer::IsInputAdditive(int input) const {
    return At(input).Additive;
}

void AnimationMixer::SetInputAdditive(int input, bool additive) {
    At(input).Additive = additive;
}

AnimationMixer::Input& AnimationMixer::At(int input) {
    // Casting const away is sound, because this overload is reached only through a mutable mixer.
    return const_cast<Input&>(std::as_const(*this).At(input));
}

const AnimationMixer::Input& AnimationMixer::At(int input) const {
    if (input < 0 || input >= InputCount())
        throw OutOfRangeException(fmt::format("The mixer has no input {} of {}", input, InputCount()));
    return m_Inputs[static_cast<size_t>(input)];
}

void AnimationMixer::Advance(float seconds) {
    // A mixer that is not playing halts the whole branch: the nodes below get no Advance and keep
    // their times.
    if (GetPlayState() != PlayState::Playing) return;
    for (const Input& input : m_Inputs)
        if (input.Node) input.Node->Advance(seconds);
}

AnimationGraph::AnimationGraph(AnimationTimeMode mode) : m_Mode(mode) {}

AnimationGraph::~AnimationGraph() = default;

void AnimationGraph::SetOutput(const Ref<Animator>& animator, Ref<AnimationPlayable> source) {
    if (m_Destroyed) throw InvalidOperationException("The animation graph has been destroyed");
    // The same animator again keeps its place among those that the frame poses.
    if (m_Output != animator) LetGoOfOutput();
    m_Output = animator;
    SetSource(std::move(source));
    if (m_Output) {
        // An animator taken from another graph is cleared from that graph first, so that it no
        // longer evaluates or lets go of an animator it has lost. SetGraph then replaces the
        // animator's side of the link.
        if (m_Output->m_Graph && m_Output->m_Graph.Get() != this) m_Output->m_Graph->m_Output = nullptr;
        m_Output->SetGraph(this);
        m_Output->RefreshWalk();
    }
}

void AnimationGraph::SetTimeMode(AnimationTimeMode mode) {
    m_Mode = mode;
    TellOutput();
}

void AnimationGraph::SetSource(Ref<AnimationPlayable> source) {
    m_Source = std::move(source);
    m_SourceNode = m_Source.Get();
    TellOutput();
}

void AnimationGraph::Play() {
    m_Playing = true;
    TellOutput();
}

void AnimationGraph::Stop() {
    m_Playing = false;
    TellOutput();
}

void AnimationGraph::TellOutput() {
    // Repeating SetGraph tells the animator of a changed mode, source or play state. An animator
    // that another graph drives is left alone.
    if (m_Output && m_Output->m_DrivingGraph == this) m_Output->SetGraph(this);
}

void AnimationGraph::LetGoOfOutput() {
    if (!m_Output || m_Output->m_Graph.Get() != this) return;
    m_Output->SetGraph(nullptr);
    m_Output->RefreshWalk();
}

Ref<ClipPlayable> AnimationGraph::PoseAt(const Ref<AnimationClip>& clip, double seconds) {
    auto node = New<ClipPlayable>(clip);
    // Paused, the node holds the asked time through later calls of Evaluate, until the caller
    // plays it.
    node->Pause();
    node->SetTime(seconds);
    SetSource(node);
    Evaluate(0);
    return node;
}

void AnimationGraph::Evaluate(float seconds) {
    if (m_Destroyed) return;
    // Time moves before the pose is taken, so the pose shows the new time. m_Playing is not looked
    // at here, so a stopped graph can still be stepped by hand.
    if (m_SourceNode) m_SourceNode->Advance(seconds);
    if (m_Output) m_Output->Evaluate();
}

void AnimationGraph::Destroy() {
    // The animator is released while m_Output still names it. With m_Output cleared next,
    // SetSource has no animator left to tell.
    LetGoOfOutput();
    m_Output = nullptr;
    SetSource(nullptr);
    m_Destroyed = true;
}

} // namespace engine
