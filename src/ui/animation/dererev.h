#pragma once

#include <string>

#include "engine/scene/asset.h"
#include "ui/animation/rizev_player.h"

enum class RizevDurationType { Arbitrary, Infinite, Fixed };

/// The definition of one animation step, shared by every controller that refers to it.
class DererevBase : public engine::DataAsset {
public:
    virtual Ref<IRizevPlayer> CreatePlayer(const RizevTiming& timing, const Ref<engine::SceneObject>& sceneObject) = 0;

    /// For authoring: false, with what is wrong, when the step cannot do its job on this object.
    bool EditorValidate(engine::SceneObject& sceneObject, std::string& error) const;
    virtual RizevDurationType GetEditorDuration(float& seconds) const;

protected:
    virtual std::string OnEditorValidate(engine::SceneObject& sceneObject) const { return {}; }
};

class IDererevTween : public virtual Object {
public:
    virtual float Duration() const = 0;
    virtual bool Loop() const = 0;
    /// Whether the first frame is shown while the step waits for its start time.
    virtual bool UpdateBeforeStart() const = 0;
};

/// A step that runs over a duration.
class DererevTweenBase : public DererevBase, public IDererevTween {
public:
    bool Loop() const override { return false; }
    bool UpdateBeforeStart() const override { return false; }
    RizevDurationType GetEditorDuration(float& seconds) const override;
};

/// A tween whose duration is authored.
class DererevTimedTween : public DererevTweenBase {
    QUOR_TYPE(DererevTimedTween);

public:
    float Duration() const override { return m_Duration; }

protected:
    float m_Duration = 1;
};

/// A tween whose duration, looping and waiting look are all authored.
class DererevLoopableTween : public DererevTimedTween {
    QUOR_TYPE(DererevLoopableTween);

public:
    bool Loop() const override { return m_Loop; }
    bool UpdateBeforeStart() const override { return m_UpdateBeforeStart; }

private:
    bool m_Loop = false;
    bool m_UpdateBeforeStart = false;
};

/// The base of a kind of step, which plays through its nested class `Player`.
template <class TAnimation, class Base = DererevBase>
class Dererev : public Base {
public:
    Ref<IRizevPlayer> CreatePlayer(const RizevTiming& timing, const Ref<engine::SceneObject>& sceneObject) override {
        const auto player = New<typename TAnimation::Player>();
        player->Initialize(this, timing, sceneObject);
        return player;
    }
};

template <class TAnimation, class Base = DererevLoopableTween>
using DererevTween = Dererev<TAnimation, Base>;
