#pragma once

#include <vector>

#include "core/pools/pool_director.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/prefetch.h"
#include "ui/animation/handlers/handler_playing_listener.h"

namespace engine {
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
} // namespace engine

namespace UI {
class UIBaseAnimationHandler;
}

/// Which scale requests an `FXScaleBehaviour` obeys.
enum class FXScaleSource { None, Unit, HitBox, Beam };

class FXOnEnd;
class FXScaleBehaviour;

namespace Core {

/// One pooled effect: the particle systems, lines, trails, meshes, lights and UI animations under one clone of an
/// effect template, gathered once, and replayed, stopped and scaled together.
class FXInstance : public PoolInstance, public UI::IHandlerPlayingListener {
public:
    /// Hands the request to every scale behaviour of the effect that still exists.
    void Scale(FXScaleSource source, Vector3 scale);

    /// Notes what its next start or stop reads beyond the instance's first lines: its list of parts, and its
    /// trail's renderer.
    void NoteLines(engine::FetchAhead& ahead) const;

    void OnHandlerPlayingChanged(bool playing) override {
        m_PlayingUIHandlers += playing ? 1 : -1;
        if (m_Particles.empty()) TellPlaysInternally(m_PlayingUIHandlers > 0);
    }

protected:
    bool IsActiveInternal() override;
    /// Only particles and UI animations play on by themselves: an effect with neither (a shot's trail) is not asked.
    bool HasInternalActivity() const override { return !m_Particles.empty() || !m_UIHandlers.empty(); }
    /// While any of its particle systems certainly lives on; nothing is certain of one that has lost a system.
    double PlaysCertainlyUntil() override;
    /// Without particles its answer is its count of playing UI animations, which they tell it as it changes.
    bool TellsInternalActivity() const override { return m_Particles.empty(); }
    void OnInitialize(const Ref<engine::SceneObject>& original) override;
    void OnStart() override;
    void OnStop(bool kill) override;
    /// Its particles have played out: the meshes, lines, lights and trails that would otherwise go on showing in a
    /// free instance go out with them. An effect that has any is asked each frame, so that they go in the frame in
    /// which the particles end rather than when the pool next looks for a free instance.
    void OnFinished() override;
    /// With no meshes, lines or lights, only trails that are emitting are left to hide: those that a stop hid stay so,
    /// as nothing but a start sets them emitting.
    bool FinishIsQuiet() const override { return !(m_Parts & (Meshes | Lines | Lights)) && !m_TrailsEmitting; }
    /// An effect of UI animations alone, made of parts whose switch off and on this knows (`m_RestartsInPlace`): a
    /// hit's number, which a crowded fight retires and shows again at every few hits.
    bool RestartsInUse() const override { return m_RestartsInPlace; }
    /// Ends the animations, as a kill does, then switches the handlers off and on again, the only parts whose switch
    /// does more than mark the canvas: all of them off, then all on, in the order of the hierarchy, as the object's
    /// switch would.
    void OnRestartInUse() override;

private:
    /// The kinds of part that the clone has, each a list below that is not empty.
    enum Part : uint8_t {
        Particles = 1 << 0,
        Lines = 1 << 1,
        Meshes = 1 << 2,
        ScaleBehaviours = 1 << 3,
        UIHandlers = 1 << 4,
        Trails = 1 << 5,
        Lights = 1 << 6,
    };

    void ListenToUIHandlers();
    /// Sets `m_RestartsInPlace` from the clone's parts and components.
    void FindRestartInPlace();
    /// Switches the meshes, lines and lights on or off, those that it has.
    void EnableLastingRenderers(bool enabled);
    void HideLastingParts();
    bool Has(Part part) const { return (m_Parts & part) != 0; }
    /// Calls `action` on each trail that still exists, and reports each one that does not.
    template <class Action>
    void ForTrails(Action action);

    /// Of `Part`, set as the clone is made: a start, a stop and an end pass over the kinds that it lacks without
    /// reading their lists, which lie apart from each other in the instance (a trail has one renderer and nothing
    /// else).
    uint8_t m_Parts = 0;
    /// Whether its trails may be emitting: since the clone was made or a start set them emitting, until they are
    /// hidden.
    bool m_TrailsEmitting = false;
    /// Set as the clone is made when it has UI animations and no other part, no pool behaviour, and besides its
    /// handlers, which `OnRestartInUse` switches, only components whose switch marks the canvas (`RestartsInUse`).
    bool m_RestartsInPlace = false;
    /// The first of `m_Trails2` as last seen alive: a start, a stop and an end reach a shot's trail through this,
    /// beside the kinds, and read neither the list nor the renderer's lifetime while no object at all was destroyed.
    engine::SeenAlive<engine::TrailRenderer> m_FirstTrail;
    /// How many of `m_UIHandlers` play, as they tell it: the pool and the world UI ask every frame whether an effect
    /// still shows something, so this lies beside the particles that the same question reads.
    int32_t m_PlayingUIHandlers = 0;
    /// The layer given at the last start; 0 when none was.
    int32_t m_Layer = 0;
    std::vector<Ref<engine::ParticleSystem>> m_Particles;
    std::vector<Ref<engine::TrailRenderer>> m_Trails2;
    Ref<FXOnEnd> m_FXOnEnd;
    std::vector<Ref<engine::LineRenderer>> m_Lines;
    /// Empty when an animator drives the effect: its meshes are the animation's.
    std::vector<Ref<engine::MeshRenderer>> m_Meshes;
    std::vector<Ref<FXScaleBehaviour>> m_ScaleBehaviours;
    /// The template's local scales of the scale behaviours, in the same order.
    std::vector<Vector3> m_Scales;
    std::vector<Ref<UI::UIBaseAnimationHandler>> m_UIHandlers;
    std::vector<Ref<engine::Light>> m_Light;
};

/// The pool of every effect. It lives from its first spawn until the game state changes, and its root is tagged
/// "Persist" so that rebuilding a room leaves it standing.
class FXManager : public PoolDirector<FXInstance, FXManager> {
public:
    /// At most this many free-standing effects of one template (a hit's flash, a blow's spark: placed in the world
    /// and left to play out) play at once, about as many as a phone's screen shows apart in a crowded fight: a spawn
    /// past that shows nothing, as mobile engines cap an effect's instances. Attached and held effects have no limit.
    static constexpr int MaxFreeStandingPerTemplate = 64;

    void OnCreate() override;

protected:
    int MaxFreeStanding() const override { return MaxFreeStandingPerTemplate; }
};

/// A timed stop of one effect: the pool's `SetDuration`, as a record that its owner drives.
class FXLifetime {
public:
    FXLifetime(const Ref<FXInstance>& instance, float lifetime, bool killOnEnd);

    /// True while it is still waiting; the call that finds the time passed stops the effect.
    bool Update();

    Ref<FXInstance> m_Instance;
    /// In seconds of game time.
    double m_TimeStamp = 0;
    bool m_KillOnEnd = false;
};

} // namespace Core
