#include "engine/audio/audio_clip.h"
#include "engine/scene/transform.h"
#include "fx/audio/audio_player.h"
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
            if (!m_Player) m_Player = Animation().MakeAudioPlayer(root);
            m_Player->Play();
            return true;
        }

        bool OnUpdate(float) override { return Animation().m_Loop; }

        void OnStop(bool) override {
            if (Animation().m_Loop) m_Player->Stop();
        }

        Ref<AudioPlayer> m_Player;
    };

    const Ref<engine::AudioClip>& SoundSingle() const { return m_SoundSingle; }
    const Ref<SOSoundList>& SoundList() const { return m_SoundList; }
    bool ShowSingle() const { return !m_SoundList; }
    bool ShowList() const { return !m_SoundSingle; }

private:
    std::string OnEditorValidate(engine::SceneObject&) const override {
        return m_SoundSingle || m_SoundList ? "" : "Neither a sound nor a sound list is set";
    }

    Ref<AudioPlayer> MakeAudioPlayer(const Ref<engine::Transform>& root) const {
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

// TODO(fx/effects): the step DererevFX, which spawns a pooled effect through Core::FXManager.
