#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/anim/blending.h"
#include "engine/base/line_allocator.h"
#include "engine/base/ref.h"

namespace engine {

class AnimationClip;
class Animator;
void AnimateAll();

/// Which clock moves an animation: the game's scaled time, its unscaled time, or only explicit updates.
enum class AnimationTimeMode { GameTime, UnscaledTime, Manual };

/// A node of an `AnimationGraph`: a clip or a mixer of other nodes.
class AnimationPlayable : public virtual Object {
public:
    enum class PlayState { Paused, Playing };

    PlayState GetPlayState() const { return m_State; }
    void Play() { m_State = PlayState::Playing; }
    void Pause() { m_State = PlayState::Paused; }

protected:
    friend class AnimationGraph;
    friend class AnimationMixer;
    friend void AnimateAll();

    /// Moves its own time and that of its inputs by `seconds` of the graph's clock.
    virtual void Advance(float seconds) = 0;

private:
    PlayState m_State = PlayState::Playing;
};

/// One clip playing: its own time (seconds, unwrapped), speed and play state. A paused clip keeps its time.
class ClipPlayable final : public AnimationPlayable {
public:
    explicit ClipPlayable(Ref<AnimationClip> clip);

    const Ref<AnimationClip>& Clip() const { return m_Clip; }
    /// Plays another clip from here on, for a player that keeps its playables and hands them to later clips.
    void SetClip(Ref<AnimationClip> clip);
    double Time() const { return m_Time; }
    /// A jump, not a motion: root motion does not carry it.
    void SetTime(double seconds) { m_Time = m_PreviousTime = seconds; }
    /// Its time before the last step.
    double PreviousTime() const { return m_PreviousTime; }
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    /// The time within the clip that `Time` comes to.
    float ClipTime() const;
    /// A clip that does not loop is done once its time has passed its length.
    bool IsDone() const;

private:
    friend class Animator;

    void Advance(float seconds) override;

    Ref<AnimationClip> m_Clip;
    double m_Time = 0;
    double m_PreviousTime = 0;
    float m_Speed = 1;
    /// Where the animator that poses it last found its clip among those it has bound: a guess, checked before use.
    mutable size_t m_BoundClip = 0;

public:
    /// The frame's step reads a clip node as it advances and as it is posed: its head, its play state and all its
    /// fields lie in the line of memory that its block starts at (see `detail::NewInline`).
    static constexpr size_t InlineLineStart() { return 0; }
};

/// Combines its inputs, each with a weight and a flag that makes it additive. An input may be empty.
class AnimationMixer final : public AnimationPlayable {
public:
    explicit AnimationMixer(MixMode mode = MixMode::Layered, int inputCount = 0);

    MixMode Mode() const { return m_Mode; }
    int InputCount() const { return static_cast<int>(m_Inputs.size()); }
    /// Fewer inputs drop the last ones; new ones are empty, with weight 0.
    void SetInputCount(int count);
    /// Appends an empty input and returns its number.
    int AddInput();
    /// Makes room for so many inputs, so that adding them up to that count allocates nothing.
    void ReserveInputs(int count) {
        m_Inputs.reserve(static_cast<size_t>(std::max(0, count)));
        m_Sources.reserve(static_cast<size_t>(std::max(0, count)));
    }
    /// These throw `OutOfRangeException` for a number that names no input.
    void Connect(int input, Ref<AnimationPlayable> source);
    void Disconnect(int input);
    const Ref<AnimationPlayable>& GetInput(int input) const;
    float InputWeight(int input) const;
    void SetInputWeight(int input, float weight);
    bool IsInputAdditive(int input) const;
    void SetInputAdditive(int input, bool additive);

    /// What the frame's walks read of an input: 16 bytes, four to a line, from a line's start.
    struct Input {
        /// The node that `GetInput` holds: a playable is never destroyed, so while the mixer holds it the pointer is
        /// good, and a walk reads nothing of its lifetime, which lies on a line of its own as often as not.
        AnimationPlayable* Node = nullptr;
        float Weight = 0;
        bool Additive = false;
    };
    /// Every input in order, for a walk of the tree that reads them all.
    std::span<const Input> Inputs() const { return m_Inputs; }
    /// Changes as the inputs are connected, disconnected, added or dropped (not as their weights change), and is
    /// never the same for two mixers.
    uint64_t Shape() const { return m_Shape; }

private:
    Input& At(int input);
    const Input& At(int input) const;
    void Advance(float seconds) override;

    MixMode m_Mode;
    std::vector<Input, LineAllocator<Input>> m_Inputs;
    uint64_t m_Shape = 0;
    /// The nodes of the inputs, by their places: what holds them, which the walks do not read.
    std::vector<Ref<AnimationPlayable>> m_Sources;

public:
    /// Likewise for a mixer: its head, play state, mode, inputs and shape.
    static constexpr size_t InlineLineStart() { return 0; }
};

/// A tree of playables whose pose drives one animator, in place of its controller. A playing graph moves by its
/// time mode and poses its animator in every frame; `Evaluate` does both at once, by any step, 0 included.
class AnimationGraph : public Object {
public:
    explicit AnimationGraph(AnimationTimeMode mode = AnimationTimeMode::GameTime);
    ~AnimationGraph() override;

    AnimationTimeMode TimeMode() const { return m_Mode; }
    void SetTimeMode(AnimationTimeMode mode);

    /// Drives `animator` from `source`; an empty animator lets go of the one it drove.
    void SetOutput(const Ref<Animator>& animator, Ref<AnimationPlayable> source);
    void SetSource(Ref<AnimationPlayable> source);
    const Ref<AnimationPlayable>& Source() const { return m_Source; }
    const Ref<Animator>& Output() const { return m_Output; }

    /// From `Play` until `Stop` the graph moves with its clock.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    /// Moves every playing node by `seconds` and poses the animator now.
    void Evaluate(float seconds = 0);
    /// Poses the animator at `seconds` into `clip`, from a paused clip node that becomes the graph's source and is
    /// returned; the caller sets its own source back when done.
    Ref<ClipPlayable> PoseAt(const Ref<AnimationClip>& clip, double seconds);
    /// Lets go of the animator; the graph can be used no more.
    void Destroy();
    bool IsValid() const { return !m_Destroyed; }

private:
    friend class Animator;

    /// Hands its animator back to the animator's controller, if it still drives it.
    void LetGoOfOutput();
    /// Tells the animator that it drives of its clock and source, which the frame's step reads there.
    void TellOutput();

    AnimationTimeMode m_Mode;
    bool m_Playing = false;
    bool m_Destroyed = false;
    /// `m_Source`, for the walks (see `AnimationMixer::Input::Node`).
    AnimationPlayable* m_SourceNode = nullptr;
    Ref<AnimationPlayable> m_Source;
    Ref<Animator> m_Output;
};

} // namespace engine
