#pragma once

#include <string>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "core/states/game_state_message.h"
#include "core/util/assets/so_cache_name.h"
#include "fx/models/image_model_viewer_context.h"
#include "run/chapters/location_data.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_kinds.h"

template <class T>
class BundleAssetHandle;
class ModelViewerModelBehaviour;
class UberButton;
namespace engine {
class Image;
class RawImage;
class SceneObject;
class Text;
} // namespace engine

/// One subtitle of a narrative scene, shown from its time for its duration.
class NarrativeSubtitleSO : public Core::SOCacheName {
    QUOR_TYPE(NarrativeSubtitleSO);

public:
    float ShowAtTime() const { return m_ShowAtTime; }
    float Duration() const { return m_Duration; }
    std::string Subtitle() const;
    /// Whether the window holds that many seconds from the scene's start, both ends included.
    bool IsShownAt(float elapsed) const { return m_ShowAtTime <= elapsed && elapsed <= m_ShowAtTime + m_Duration; }

private:
    float m_ShowAtTime = 0;
    float m_Duration = 1;
    std::string m_SubtitleLocName;
};

/// A location's short cinematic: a model on a stage, its length and its subtitles.
class NarrativeChapterSO : public Core::SOCacheName {
    QUOR_TYPE(NarrativeChapterSO);

public:
    const std::string& ModelViewerName() const { return m_ModelViewerName; }
    const std::string& ModelViewerStage() const { return m_ModelViewerStage; }
    float SequenceDuration() const { return m_SequenceDuration; }
    const std::vector<Ref<NarrativeSubtitleSO>>& Subtitles() const { return m_Subtitles; }

    /// The subtitle to show at that time: the last in the list whose window holds it; none when no window does.
    static Ref<NarrativeSubtitleSO> SubtitleAt(const std::vector<Ref<NarrativeSubtitleSO>>& subtitles, float elapsed);

private:
    std::string m_ModelViewerName;
    std::string m_ModelViewerStage;
    float m_SequenceDuration = 0;
    std::vector<Ref<NarrativeSubtitleSO>> m_Subtitles;
};

/// The scene's model in the viewer: it plays the model's own start node, or "Idle".
class NarrativeModelViewerContext : public ImageModelViewerContext {
public:
    NarrativeModelViewerContext(Ref<engine::RawImage> image, std::string modelName, std::string stageName);

    bool ForceReload() const override { return m_ForceReload; }
    void SetForceReload(bool force) { m_ForceReload = force; }
    Routine OnLoadCoroutine() override { co_return; }
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model, const Ref<ModelViewerStageBehaviour>&) override;

private:
    bool m_ForceReload = false;
    Ref<ModelViewerModelBehaviour> m_ModelView;
};

/// Plays a location's narrative scene once per account: in the hub after the chapter that unlocks it, or as a battle
/// run in the location starts. The music pauses meanwhile, and in battle the battle camera is off. A first tap shows
/// the skip button a moment later. It closes by itself when its time is up, and at once when no scene can be loaded.
class NarrativeMenu : public PopupMenuT<LocationData>, public IMenuUpdateHandler, public IQueueableMenu {
    QUOR_TYPE(NarrativeMenu);

public:
    SortOrder GetSortOrder() const override { return static_cast<SortOrder>(4600); }
    bool CloseOnBackgroundClicked() const override { return false; }
    void OnDequeued() override {}
    void OnUpdate() override;

    void EnableSkipButton();
    void SkipSequence();

    /// For analytics.
    std::string UUID() const;
    std::string SceneID() const;
    std::string SceneStatus() const { return m_SkipPressed ? "skipped" : "completed"; }
    std::string VoiceActress() const;
    const Ref<LocationData>& Location() const { return MenuData(); }

private:
    void OnInitialize() override;
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<LocationData>& location) override;
    void OnFinishedOpening() override;
    void OnClosing() override;
    void OnClosed() override;

    void OnGameStateTranstionFinished(const GameStateMessage::StateChange& change);
    void OnAssetLoaded();
    void SetupBookImage();
    void OnModelLoaded();
    void ReleaseAsset();
    Routine ShowSkipButton(float delay);
    static void SetBattleCamera(bool enabled);

    Ref<engine::SceneObject> m_ModelViewerContainer;
    Ref<engine::RawImage> m_ModelViewerImage;
    std::string m_ModelName;
    std::string m_StageName;
    Ref<NarrativeModelViewerContext> m_ModelContext;
    Ref<UberButton> m_InitialButton;
    Ref<UberButton> m_SkipAllButton;
    Ref<engine::Image> m_SkipAllButtonImage;
    Ref<engine::SceneObject> m_SkipAllTextGO;
    Ref<engine::Text> m_SubtitlesTextBox;
    std::vector<Ref<NarrativeSubtitleSO>> m_Subtitles;
    float m_EnableSkipButtonDelay = 0.5f;
    bool m_EnableSkipPressed = false;
    bool m_SkipPressed = false;
    std::string m_DefaultAssetName = "HighlandsCinematicChapter1";
    /// Real seconds since the scene loaded, so that it runs while the game's time scale is 0.
    float m_Elapsed = 0;
    float m_SequenceLength = 0;
    Ref<BundleAssetHandle<NarrativeChapterSO>> m_Handle;
    Ref<NarrativeChapterSO> m_NarrativeChapterSO;
    bool m_HandleLoaded = false;
    std::string m_UUID;
    MessageSubscriptions m_Subscriptions;
};
