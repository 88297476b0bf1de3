/*
 * Two UI animation steps that start something outside the tween system: a sound and a pooled
 * effect. The sound starts in TryPlay, whereas the effect is only checked there and spawned in
 * OnStart. After that, the result of OnUpdate says whether the step still runs, and OnStop passes
 * the stop on to the audio player or effect instance.
 */
#include "core/util/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/transform.h"
#include "fx/audio/audio_player.h"
#include "fx/effects/fx_manager.h"
#include "ui/animation/steps/step_support.h"
#include "ui/menus/menu_manager.h"

/// Plays a sound as soon as the controller plays, whatever the step's start time. Only a looping sound holds the
/// controller, and only a looping one is stopped with it.
class DererevSound : public Dererev<DererevSound> {
    QUOR_TYPE(DererevSound);

public:
    class Player : public RizevPlayer<DererevSound> {
        bool TryPlay(const Ref<IRizevContext>&) override {
            // Under the manager, a sound outlasts its menu.
            const Ref<engine::Transform> root =
                MenuManager::Exists() ? MenuManager::Instance()->GetTransform() : Target().GetTransform();
            // Made at the first play and reused by later ones, so the root, sound, volume and loop
            // setting stay those of the first play.
            if (!m_Player) m_Player = Animation().MakeAudioPlayer(root);
            m_Player->Play();
            return true;
        }

        // A sound that does not loop returns false at the first update and plays out on its own.
        bool OnUpdate(float) override { return Animation().m_Loop; }

        void OnStop(bool) override {
            if (Animation().m_Loop) m_Player->Stop();
        }

        Ref<AudioPlayer> m_Player;
    };

    const Ref<engine::AudioClip>& SoundSingle() const { return m_SoundSingle; }
    const Ref<SOSoundList>& SoundList() const { return m_SoundList; }
    // With neither source set, this and ShowList are both true; setting one source turns the
    // other's off.
    bool ShowSingle() const { return !m_SoundList; }
    bool ShowList() const { return !m_SoundSingle; }

private:
    std::string OnEditorValidate(engine::SceneObject&) const override {
        return m_SoundSingle || m_SoundList ? "" : "Neither a sound nor a sound list is set";
    }

    Ref<AudioPlayer> MakeAudioPlayer(const Ref<engine::Transform>& root) const {
        // The list wins when both sources are set.
        if (m_SoundList) return New<AudioPlayer>(Name(), root, m_SoundList, m_Volume, m_Loop);
        return New<AudioPlayer>(Name(), root, m_SoundSingle, m_Volume, m_Loop);
    }

    Ref<engine::AudioClip> m_SoundSingle;
    Ref<SOSoundList> m_SoundList;
    float m_Volume = 1;
    bool m_Loop = false;
};

QUOR_REGISTER(DererevSound) {
    QUOR_FIELDS(m_SoundSingle, m_SoundList, m_Volume, m_Loop);
}

/// Shows a pooled effect on the target from its start time: for as long as the effect's content plays, for ever, or
/// for a set time.
class DererevFX : public Dererev<DererevFX> {
    QUOR_TYPE(DererevFX);

public:
    enum class DurationType { FromContent, LoopForever, LoopDuration };

    class Player : public RizevPlayer<DererevFX> {
        bool TryPlay(const Ref<IRizevContext>&) override { return static_cast<bool>(Animation().m_Effect); }

        void OnStart() override {
            const DererevFX& step = Animation();
            // Reloaded at each start, so a replay gets the full duration again.
            m_Timer = step.m_LoopDuration;
            const engine::Transform& target = GetTransform();
            // Position and rotation are read once, here. With m_Attach off the effect gets no
            // parent and does not follow the target. The last argument depends on the duration
            // alone and not on m_DurationType: it is true for the default of -1.
            m_Instance = Core::FXManager::Spawn(step.m_Effect, target.Position(), target.Rotation(),
                                                step.m_Attach ? Ref<engine::Transform>(&GetTransform()) : nullptr,
                                                step.m_LoopDuration < Core::Util::EPSILON);
        }

        bool OnUpdate(float deltaTime) override {
            switch (Animation().m_DurationType) {
                case DurationType::LoopForever: return true;
                // With a duration of 1 and updates of 0.4, the timer goes to 0.6, 0.2 and -0.2,
                // and the third update ends the step.
                case DurationType::LoopDuration: return (m_Timer -= deltaTime) > 0;
                // A spawn that gave no instance ends the step at the first update.
                case DurationType::FromContent: return m_Instance && m_Instance->IsActive();
            }
            // Reached only by a value outside the enum, which ends the step rather than holding
            // the controller.
            return false;
        }

        void OnStop(bool) override {
            // There is no instance if the step is stopped before its first start. For LoopForever
            // this call is the step's only way to end the effect, since OnUpdate keeps returning
            // true.
            if (m_Instance) m_Instance->Stop(Animation().m_KillOnEnd);
        }

        Ref<Core::FXInstance> m_Instance;
        float m_Timer = -1;
    };

private:
    std::string OnEditorValidate(engine::SceneObject&) const override { return m_Effect ? "" : "No effect is set"; }

    Ref<engine::SceneObject> m_Effect;
    bool m_Attach = true;
    bool m_KillOnEnd = false;
    DurationType m_DurationType = DurationType::FromContent;
    float m_LoopDuration = -1;
};

QUOR_ENUM(DererevFX::DurationType, FromContent, LoopForever, LoopDuration);
QUOR_REGISTER(DererevFX) {
    QUOR_FIELDS(m_Effect, m_Attach, m_KillOnEnd, m_DurationType, m_LoopDuration);
}
