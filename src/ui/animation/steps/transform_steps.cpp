/*
 * Defines the steps that move, scale and turn an object, and one that sets animator triggers. A
 * step type holds the authored fields, while its nested Player holds the state of a playback and
 * reads those fields through Animation(). The tweens capture a starting pose in OnInitialize,
 * OnStartTween or TryPlay, and OnUpdateTween then works out the whole pose from that capture, not
 * from the previous frame, so errors do not add up. Which hook captures decides whether a replay
 * starts from the first pose or from wherever the object is by then.
 */
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/scene/transform.h"
#include "ui/animation/steps/step_support.h"

using engine::Curve;
using engine::SceneObject;

/// Moves the object from its origin along three curves.
class DererevPositionXYZ : public DererevTween<DererevPositionXYZ> {
    QUOR_TYPE(DererevPositionXYZ);

public:
    enum class OriginCache { Initialize, TweenStart };
    enum class OnEnd { None, RestoreOriginal };

    class Player : public RizevTweenPlayer<DererevPositionXYZ> {
        // Both hooks name their own moment to CacheOriginAt, and only the one that matches the
        // authored setting stores the origin. With TweenStart and no restore, a play that ends 10
        // units along x leaves the next one to start there, so two plays end 20 units away.
        void OnInitialize() override { CacheOriginAt(OriginCache::Initialize); }
        void OnStartTween() override { CacheOriginAt(OriginCache::TweenStart); }
        void OnUpdateTween(float time, float) override {
            GetTransform().SetLocalPosition(m_Origin + Animation().Offset(time));
        }

        // The flag is ignored, so an interrupted tween restores the origin as well.
        void OnEndTween(bool) override {
            if (Animation().m_PositionOnEnd == OnEnd::RestoreOriginal) GetTransform().SetLocalPosition(m_Origin);
        }

        void CacheOriginAt(OriginCache moment) {
            if (Animation().m_OriginCache == moment) m_Origin = GetTransform().LocalPosition();
        }

        Vector3 m_Origin;
    };

private:
    // The curves are read with the tween's time as it is, so their last key has to sit at 1.
    std::string OnEditorValidate(SceneObject&) const override {
        return CheckCurves({&m_XPositionCurve, &m_YPositionCurve, &m_ZPositionCurve});
    }

    // The product is taken axis by axis: an x curve at 0.5 with an x distance of 4 gives an x
    // offset of 2.
    Vector3 Offset(float time) const {
        return Vector3(m_XPositionCurve.Evaluate(time), m_YPositionCurve.Evaluate(time),
                       m_ZPositionCurve.Evaluate(time)) *
               m_Distance;
    }

    // A flat zero adds nothing, so an axis that is not authored stays at its origin.
    Curve m_XPositionCurve = FlatCurve(0);
    Curve m_YPositionCurve = FlatCurve(0);
    Curve m_ZPositionCurve = FlatCurve(0);
    Vector3 m_Distance{1, 1, 1};
    OriginCache m_OriginCache = OriginCache::Initialize;
    OnEnd m_PositionOnEnd = OnEnd::None;
};

QUOR_ENUM(DererevPositionXYZ::OriginCache, Initialize, TweenStart);
QUOR_ENUM(DererevPositionXYZ::OnEnd, None, RestoreOriginal);
QUOR_REGISTER(DererevPositionXYZ) {
    QUOR_FIELDS(m_XPositionCurve, m_YPositionCurve, m_ZPositionCurve, m_Distance, m_OriginCache, m_PositionOnEnd);
}

/// Scales the object evenly.
class DererevScale : public DererevTween<DererevScale> {
    QUOR_TYPE(DererevScale);

public:
    enum class ScaleType { RelativeOriginal, OverwriteOriginal };
    enum class OnEnd { None, RestoreOriginal };

    class Player : public RizevTweenPlayer<DererevScale> {
        // The initial scale is kept in both modes because the restore needs it. The base stays at
        // one when overwriting, so the curve then gives the scale itself: with an initial scale of
        // 2, a curve at 1.5 and a multiplier of 1, the relative mode gives 3 and the overwriting
        // mode 1.5.
        void OnInitialize() override {
            m_InitialScale = GetTransform().LocalScale();
            if (Animation().m_ScaleType == ScaleType::RelativeOriginal) m_BaseScale = m_InitialScale;
        }

        void OnUpdateTween(float time, float) override {
            // Curve and multiplier form a single number, which keeps the proportions of the base
            // scale.
            GetTransform().SetLocalScale(m_BaseScale *
                                         (Animation().m_ScaleCurve.Evaluate(time) * Animation().m_Multiplier));
        }

        void OnEndTween(bool) override {
            // This goes back to the initial scale, not to the base, which is one in the
            // overwriting mode.
            if (Animation().m_ScaleOnEnd == OnEnd::RestoreOriginal) GetTransform().SetLocalScale(m_InitialScale);
        }

        Vector3 m_InitialScale{1, 1, 1};
        Vector3 m_BaseScale{1, 1, 1};
    };

private:
    std::string OnEditorValidate(SceneObject&) const override { return CheckCurves({&m_ScaleCurve}); }

    Curve m_ScaleCurve;
    ScaleType m_ScaleType = ScaleType::RelativeOriginal;
    OnEnd m_ScaleOnEnd = OnEnd::None;
    float m_Multiplier = 1;
};

QUOR_ENUM(DererevScale::ScaleType, RelativeOriginal, OverwriteOriginal);
QUOR_ENUM(DererevScale::OnEnd, None, RestoreOriginal);
QUOR_REGISTER(DererevScale) {
    QUOR_FIELDS(m_ScaleCurve, m_ScaleType, m_ScaleOnEnd, m_Multiplier);
}

/// Scales each axis by a curve of its own.
class DererevScaleXYZ : public DererevTween<DererevScaleXYZ> {
    QUOR_TYPE(DererevScaleXYZ);

public:
    class Player : public RizevTweenPlayer<DererevScaleXYZ> {
        // Taking the scale here and not at the start of a tween keeps replays from multiplying
        // onto each other's result. There is no end hook, so the object keeps the last scale
        // written.
        void OnInitialize() override { m_InitialScale = GetTransform().LocalScale(); }
        void OnUpdateTween(float time, float) override {
            GetTransform().SetLocalScale(m_InitialScale * Animation().Factor(time));
        }

        Vector3 m_InitialScale;
    };

private:
    std::string OnEditorValidate(SceneObject&) const override {
        return CheckCurves({&m_XScaleCurve, &m_YScaleCurve, &m_ZScaleCurve});
    }

    // With an x curve at 0.5 and an x factor of 3 this gives 1.5, which turns an initial x scale
    // of 2 into 3.
    Vector3 Factor(float time) const {
        return Vector3(m_XScaleCurve.Evaluate(time), m_YScaleCurve.Evaluate(time), m_ZScaleCurve.Evaluate(time)) *
               m_ScaleFactor;
    }

    Curve m_XScaleCurve;
    Curve m_YScaleCurve;
    Curve m_ZScaleCurve;
    Vector3 m_ScaleFactor{1, 1, 1};
};

QUOR_REGISTER(DererevScaleXYZ) {
    QUOR_FIELDS(m_XScaleCurve, m_YScaleCurve, m_ZScaleCurve, m_ScaleFactor);
}

/// Throws the object about the place where it was bound, and puts it back.
class DererevShake : public DererevTween<DererevShake, DererevTimedTween> {
    QUOR_TYPE(DererevShake);

public:
    class Player : public RizevTweenPlayer<DererevShake> {
        void OnInitialize() override { m_Position = GetTransform().LocalPosition(); }

        // A new share is drawn for each axis at every update and added to the resting position, so
        // the object never drifts. The curve sets the strength: where it is 0, the object sits
        // exactly at rest.
        void OnUpdateTween(float time, float) override {
            const Vector3 share{engine::Random::Value(), engine::Random::Value(), engine::Random::Value()};
            GetTransform().SetLocalPosition(m_Position +
                                            share * Animation().m_Distance * Animation().m_ScaleCurve.Evaluate(time));
        }

        // The last update leaves a random offset, so the position is written back however the
        // tween ends.
        void OnEndTween(bool) override { GetTransform().SetLocalPosition(m_Position); }

        Vector3 m_Position;
    };

    bool Loop() const override { return m_Loop; }

private:
    std::string OnEditorValidate(SceneObject&) const override { return CheckCurves({&m_ScaleCurve}); }

    // A flat curve at 1 shakes at full strength for the whole tween.
    Curve m_ScaleCurve = FlatCurve(1);
    Vector3 m_Distance{1, 1, 1};
    bool m_Loop = false;
};

QUOR_REGISTER(DererevShake) {
    QUOR_FIELDS(m_ScaleCurve, m_Distance, m_Loop);
}

/// Turns the object about an axis; the curve counts whole turns.
class DererevRotation : public DererevTween<DererevRotation> {
    QUOR_TYPE(DererevRotation);

public:
    class Player : public RizevTweenPlayer<DererevRotation> {
        // Taken at each start, so a replay turns on from where the last one stopped. A curve that
        // ends on a whole number brings the object back to this rotation.
        void OnStartTween() override { m_InitialRotation = GetTransform().LocalRotation(); }

        void OnUpdateTween(float time, float) override {
            // A curve value of 0.25 is 90 degrees, and 2 is two full turns.
            const float degrees = Animation().m_RotateCurve.Evaluate(time) * 360;
            // The order of the product matters. In the usual quaternion convention the turn on the
            // left applies after the initial rotation, so the axis is read in the parent's space
            // and not in the object's own.
            GetTransform().SetLocalRotation(engine::AngleAxis(degrees, Animation().m_Axis) * m_InitialRotation);
        }

        Quaternion m_InitialRotation;
    };

private:
    std::string OnEditorValidate(SceneObject&) const override { return CheckCurves({&m_RotateCurve}); }

    Curve m_RotateCurve = Curve::Linear(0, 0, 1, 1);
    Vector3 m_Axis = engine::Axis::Forward;
};

QUOR_REGISTER(DererevRotation) {
    QUOR_FIELDS(m_RotateCurve, m_Axis);
}

/// Slides the object to the other side of its parent's origin.
class DererevSlideToMirroredPos : public DererevTween<DererevSlideToMirroredPos> {
    QUOR_TYPE(DererevSlideToMirroredPos);

public:
    class Player : public RizevTweenPlayer<DererevSlideToMirroredPos> {
        // Both ends are fixed here for the whole tween. With only m_SlideOnX set, (30, 10, 0)
        // slides to (-30, 10, 0), and a second play slides it back. With neither flag set the two
        // ends are equal and the object stays put.
        void OnStartTween() override {
            m_InitalPosition = GetTransform().LocalPosition();
            m_FinalPosition =
                m_InitalPosition * Vector3(Animation().m_SlideOnX ? -1 : 1, Animation().m_SlideOnY ? -1 : 1, 1);
        }

        void OnUpdateTween(float time, float) override {
            GetTransform().SetLocalPosition(engine::Lerp(m_InitalPosition, m_FinalPosition, time));
        }

        Vector3 m_InitalPosition;
        Vector3 m_FinalPosition;
    };

private:
    bool m_SlideOnX = false;
    bool m_SlideOnY = false;
};

QUOR_REGISTER(DererevSlideToMirroredPos) {
    QUOR_FIELDS(m_SlideOnX, m_SlideOnY);
}

/// Flies the object to the world position of a `RizevPositionContext`.
class DererevFlyTo : public DererevTween<DererevFlyTo, DererevTimedTween> {
    QUOR_TYPE(DererevFlyTo);

public:
    class Player : public RizevTweenPlayer<DererevFlyTo> {
        // A context of another kind casts to null and the play is refused. The later hooks rely on
        // this, since they use m_Context without a test.
        bool TryPlay(const Ref<IRizevContext>& context) override {
            m_Context = Cast<RizevPositionContext>(context);
            m_InitalPosition = GetTransform().Position();
            return static_cast<bool>(m_Context);
        }

        void OnUpdateTween(float time, float) override {
            const float share = Animation().m_SpeedCurve.Evaluate(time);
            // The target is asked for again at each update, so the flight follows one that
            // changes. The lerp is unclamped to let the curve overshoot: a share of 1.2 lands a
            // fifth of the way beyond the target.
            GetTransform().SetPosition(engine::LerpUnclamped(m_InitalPosition, m_Context->Target(), share));
        }

        void OnEndTween(bool interrupted) override {
            // An interrupted flight jumps to the target. A completed one keeps what its last
            // update wrote, so the curve's final value decides where it rests.
            if (interrupted) GetTransform().SetPosition(m_Context->Target());
        }

        Ref<RizevPositionContext> m_Context;
        Vector3 m_InitalPosition;
    };

private:
    std::string OnEditorValidate(SceneObject&) const override { return CheckCurves({&m_SpeedCurve}); }

    Curve m_SpeedCurve;
};

QUOR_REGISTER(DererevFlyTo) {
    QUOR_FIELDS(m_SpeedCurve);
}

/// Sets a trigger on the animators of the object, or of its whole tree, that have it; done at the next update.
class DererevAnimatorTrigger : public Dererev<DererevAnimatorTrigger> {
    QUOR_TYPE(DererevAnimatorTrigger);

public:
    class Player : public RizevPlayer<DererevAnimatorTrigger> {
        void OnInitialize() override {
            m_Components = Animation().m_Recursive ? Target().GetComponentsInChildren<engine::Animator>(true)
                                                   : Target().GetComponents<engine::Animator>();
            m_StateHash = engine::Animator::StringToHash(Animation().m_TriggerName);
            // Walking backwards keeps the remaining indices valid across an erase, and testing
            // before the decrement stops the unsigned index from wrapping when the list is empty.
            // Animators without the parameter are dropped here, so OnStart need not ask again.
            for (size_t i = m_Components.size(); i-- > 0;)
                if (!m_Components[i]->HasParameter(m_StateHash)) m_Components.erase(m_Components.begin() + i);
        }
        void OnStart() override {
            // The list dates from initialization, so each reference is tested again before use.
            for (const Ref<engine::Animator>& animator : m_Components)
                if (animator) animator->SetTrigger(m_StateHash);
        }
        // The trigger was set in OnStart, so there is nothing to wait for.
        bool OnUpdate(float) override { return false; }

        std::vector<Ref<engine::Animator>> m_Components;
        int32_t m_StateHash = 0;
    };

private:
    std::string m_TriggerName;
    bool m_Recursive = true;
};

QUOR_REGISTER(DererevAnimatorTrigger) {
    QUOR_FIELDS(m_TriggerName, m_Recursive);
}
