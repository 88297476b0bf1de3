/*
 * Plays a location's cinematic as a popup and decides when it comes up. The menu listens for
 * finished game state changes from Awake on, even while closed, and queues itself in the main menu
 * or opens at once in battle. OnOpen starts an asynchronous load, OnUpdate polls it, and
 * OnAssetLoaded then pushes the model to the viewer and starts the clock that drives the subtitles
 * and the close. A finished clock, a skip and a failed load all go through CloseMenu, so OnClosing
 * and OnClosed undo the camera, viewer and music changes in one place.
 */
#include "tutorial/battle/narrative_menu.h"

#include "account/account_progress.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "act/hosts/act_tree_behaviour.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "app/states/game_state_manager.h"
#include "content/bundles/content_abm.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/models/model_viewer.h"
#include "fx/models/model_viewer_behaviours.h"
#include "fx/music/music_manager.h"
#include "run/battle_context.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/ui/battle_hud_menu.h"
#include "run/ui/level_up_menu.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(NarrativeSubtitleSO) {
    QUOR_FIELDS(m_ShowAtTime, m_Duration);
    QUOR_FIELD(m_SubtitleLocName).Mark(LocUtil::LocKeyAttribute{});
}
QUOR_REGISTER(NarrativeChapterSO) {
    const auto templateName = Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed);
    QUOR_FIELD(m_ModelViewerName).Mark(templateName);
    QUOR_FIELD(m_ModelViewerStage).Mark(templateName);
    QUOR_FIELDS(m_SequenceDuration, m_Subtitles);
}
QUOR_REGISTER(NarrativeMenu) {
    QUOR_FIELDS(m_ModelViewerContainer, m_ModelViewerImage, m_InitialButton, m_SkipAllButton, m_SkipAllButtonImage,
                m_SkipAllTextGO, m_SubtitlesTextBox, m_EnableSkipButtonDelay);
    QUOR_FIELD(m_DefaultAssetName).Mark(Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed));
}

namespace {

constexpr std::string_view TAG = "[NarrativeMenu] ";

void Log(std::string_view text) {
    Core::DebugUtil::Log(Concat(TAG, text));
}

void SetShown(const Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Gives null unless the context is a battle whose campaign is a CampaignData, so a battle of
// another kind opens no cinematic.
Ref<LocationData> CampaignLocation(const Ref<Object>& context) {
    const Ref<BattleContext> battle = Cast<BattleContext>(context);
    Ref<CampaignBaseData> campaign;
    if (!battle || !battle->TryGetCampaignData(campaign)) return nullptr;
    const Ref<CampaignData> main = Cast<CampaignData>(campaign);
    return main ? main->Location() : nullptr;
}

} // namespace

std::string NarrativeSubtitleSO::Subtitle() const {
    return LocUtil::Localize(m_SubtitleLocName);
}

// Scans the whole list without stopping at the first hit, so where windows overlap the later entry
// wins. With one subtitle from 2 s for 3 s and a next one from 5 s, a time of exactly 5 lies in
// both windows and the second is returned. Null entries are passed over.
Ref<NarrativeSubtitleSO> NarrativeChapterSO::SubtitleAt(const std::vector<Ref<NarrativeSubtitleSO>>& subtitles,
                                                        float elapsed) {
    Ref<NarrativeSubtitleSO> shown;
    for (const Ref<NarrativeSubtitleSO>& subtitle : subtitles) {
        if (subtitle && subtitle->IsShownAt(elapsed)) shown = subtitle;
    }
    return shown;
}

NarrativeModelViewerContext::NarrativeModelViewerContext(Ref<engine::RawImage> image, std::string modelName,
                                                         std::string stageName)
    : ImageModelViewerContext(std::move(image), std::move(modelName), std::move(stageName), "Idle") {}

// Plays the tree's own start node when it names one, otherwise the name handed to the base
// constructor. A missing model and a model without an act tree both end in the warning, with no
// node played here.
void NarrativeModelViewerContext::OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                                                const Ref<ModelViewerStageBehaviour>&) {
    m_ModelView = model;
    const Ref<ActTreeBehaviour> tree = model ? model->GetComponent<ActTreeBehaviour>() : nullptr;
    if (!tree) {
        Core::DebugUtil::Warning(
            Format("Couldn't find a Component to play animation or node: {0}", AnimationOrNodeName()));
        return;
    }
    tree->PlayNode(tree->StartNode().empty() ? AnimationOrNodeName() : tree->StartNode());
}

// The menu.

void NarrativeMenu::Awake() {
    PopupMenuT::Awake();
    // Subscribed in Awake and not in OnOpen, because this handler is what opens the menu.
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &NarrativeMenu::OnGameStateTranstionFinished));
}

void NarrativeMenu::OnDestroy() {
    m_Subscriptions.Clear();
    ReleaseAsset();
    PopupMenuT::OnDestroy();
}

void NarrativeMenu::OnInitialize() {
    if (m_InitialButton) m_InitialButton->RegisterOnActivePressed(Bind(this, &NarrativeMenu::EnableSkipButton));
    if (m_SkipAllButton) m_SkipAllButton->RegisterOnActivePressed(Bind(this, &NarrativeMenu::SkipSequence));
}

// In the main menu, each location whose unlocking chapter is complete and whose cinematic may
// still be shown gets its own queue entry; a location without such a chapter is skipped. In battle
// only the campaign's location counts, and the menu opens directly.
void NarrativeMenu::OnGameStateTranstionFinished(const GameStateMessage::StateChange& change) {
    if (change.State == GameState::MainMenu) {
        const Ref<AccountProgress> progress = QuorAccount::Progress();
        for (const Ref<LocationData>& location : LocationDB::GetValues()) {
            const Ref<ChapterData> unlock = location->NarrativeChapterUnlockRequirement();
            if (!unlock || !progress->IsChapterComplete(unlock->ID())) continue;
            if (AccountPrefs::CanShowCinematic(*location, GameState::MainMenu))
                MenuManager::Instance()->EnqueueMenu<NarrativeMenu>(MenuManager::QueuePriority::VeryHigh, location);
        }
    } else if (change.State == GameState::Battle) {
        const Ref<LocationData> location = CampaignLocation(change.Context);
        if (location && AccountPrefs::CanShowCinematic(*location, GameState::Battle))
            MenuManager::Instance()->OpenMenu<NarrativeMenu>(location);
    }
}

void NarrativeMenu::OnOpen(const Ref<LocationData>& location) {
    // An asset left from an earlier opening is unloaded before m_Handle is overwritten; the flags
    // and the clock below are reset for the same reason, as one menu object can be opened again.
    ReleaseAsset();
    m_Handle = ContentABM::Instance()->LoadAssetAsyncFromCatalog<NarrativeChapterSO>(location->NarrativeChapterSOName(),
                                                                                     m_DefaultAssetName);
    m_UUID = AnalyticsUtil::NewUUID();
    if (const auto music = Director::Get<MusicManager>()) music->Pause();
    m_HandleLoaded = false;
    m_EnableSkipPressed = false;
    m_SkipPressed = false;
    m_Elapsed = 0;
    m_SequenceLength = 0;
    if (m_SkipAllButton) m_SkipAllButton->GetSceneObject()->SetActive(false);
    Log("Disable skip button");
    SetShown(m_SkipAllTextGO, false);
    if (m_SkipAllButtonImage) m_SkipAllButtonImage->SetEnabled(false);
    if (m_SubtitlesTextBox) m_SubtitlesTextBox->SetText("");
    if (!m_Handle)
        Core::DebugUtil::Error(Concat(TAG, "No narrative scene named ", location->NarrativeChapterSOName(), " nor ",
                                      m_DefaultAssetName, ": the scene closes at once"));
}

void NarrativeMenu::OnFinishedOpening() {
    // The camera goes off only once the menu has finished opening, and OnClosing turns it on again
    // under the same state check.
    if (GameStateManager::IsGameState(GameState::BattleOrSandbox)) SetBattleCamera(false);
}

// Works in two phases. Until m_HandleLoaded is set, each call only checks the load, and the call
// that finds it done sets up the scene and returns. After that each call adds the frame's time,
// refreshes the subtitle and closes at the end: a length of 10 closes on the first update where
// m_Elapsed is 10 or more, a length of 0 on the first one after the load.
void NarrativeMenu::OnUpdate() {
    if (!IsOpen()) return;
    if (!m_HandleLoaded) {
        // Without a scene there is nothing to wait for or to show: the menu closes, and its closing steps still run.
        if (!m_Handle) {
            CloseMenu();
            return;
        }
        if (!m_Handle->IsDone()) return;
        m_NarrativeChapterSO = m_Handle->GetAsset();
        m_HandleLoaded = true;
        if (!m_NarrativeChapterSO) {
            Core::DebugUtil::Error(Concat(TAG, "The narrative scene of ", Location()->ID(), " did not load"));
            CloseMenu();
            return;
        }
        OnAssetLoaded();
        return;
    }
    m_Elapsed += engine::Time::UnscaledDeltaTime();
    // The box is written only when a window holds the current time, so the last text stays up
    // through a gap.
    if (const Ref<NarrativeSubtitleSO> subtitle = NarrativeChapterSO::SubtitleAt(m_Subtitles, m_Elapsed);
        subtitle && m_SubtitlesTextBox)
        m_SubtitlesTextBox->SetText(subtitle->Subtitle());
    if (m_Elapsed >= m_SequenceLength) CloseMenu();
}

void NarrativeMenu::OnAssetLoaded() {
    m_StageName = m_NarrativeChapterSO->ModelViewerStage();
    m_ModelName = m_NarrativeChapterSO->ModelViewerName();
    m_Subtitles = m_NarrativeChapterSO->Subtitles();
    m_SequenceLength = m_NarrativeChapterSO->SequenceDuration();
    m_Elapsed = 0;
    SetupBookImage();
    AnalyticsMessage::Route(AnalyticsMessage::Type::NarrativeSceneStarted, this);
}

void NarrativeMenu::SetupBookImage() {
    // Hidden until OnModelLoaded, so that the container does not show before it has a model.
    SetShown(m_ModelViewerContainer, false);
    m_ModelContext = New<NarrativeModelViewerContext>(m_ModelViewerImage, m_ModelName, m_StageName);
    m_ModelContext->SetForceReload(true);
    // A context the viewer refuses leaves the container hidden; the subtitles and the time run on.
    try {
        Director::GetOrCreate<ModelViewer>()->Push(m_ModelContext, Bind(this, &NarrativeMenu::OnModelLoaded));
    } catch (const std::exception& exception) {
        Core::DebugUtil::Error(Concat(TAG, Core::DebugUtil::ExceptionToString(exception)));
        // Cleared so that OnClosing does not pop a context that was refused.
        m_ModelContext = nullptr;
    }
}

void NarrativeMenu::OnModelLoaded() {
    SetShown(m_ModelViewerContainer, true);
}

// Starts the delay on the first tap only; later taps in the same opening would otherwise start
// further routines.
void NarrativeMenu::EnableSkipButton() {
    if (m_EnableSkipPressed) return;
    m_EnableSkipPressed = true;
    StartRoutine(ShowSkipButton(m_EnableSkipButtonDelay));
}

Routine NarrativeMenu::ShowSkipButton(float delay) {
    // Real seconds, so the button also appears while the game's time scale is 0.
    co_await WaitRealSeconds(delay);
    SetShown(m_SkipAllTextGO, true);
    if (m_SkipAllButtonImage) m_SkipAllButtonImage->SetEnabled(true);
    Log("Enable skip button");
    if (m_SkipAllButton) m_SkipAllButton->GetSceneObject()->SetActive(true);
}

void NarrativeMenu::SkipSequence() {
    if (!m_EnableSkipPressed) return;
    // Set before closing, because SceneStatus derives "skipped" from it for the analytics sent in
    // OnClosed.
    m_SkipPressed = true;
    CloseMenu();
}

void NarrativeMenu::OnClosing() {
    // The exchange empties the member first, so a context is popped at most once; it is null when
    // no scene loaded or the viewer refused it.
    if (const auto context = std::exchange(m_ModelContext, nullptr)) {
        if (const auto viewer = Director::Get<ModelViewer>()) viewer->Pop(context);
    }
    if (GameStateManager::IsGameState(GameState::BattleOrSandbox)) SetBattleCamera(true);
}

void NarrativeMenu::OnClosed() {
    // Sent before ReleaseAsset, since SceneID falls back to NA once m_NarrativeChapterSO is gone.
    AnalyticsMessage::Route(AnalyticsMessage::Type::NarrativeSceneEnded, this);
    if (const auto music = Director::Get<MusicManager>()) music->UnPause();
    const Ref<LocationData> location = Location();
    AccountPrefs::SetCinematicSeen(*location);
    // Each scene plays once: its asset is not kept for another opening.
    ReleaseAsset();
    // After the battle cinematic of this one location the HUD is opened from here, unless a
    // level-up menu is already up.
    if (GameStateManager::GetGameState() == GameState::Battle && location->ID() == "Highlands" &&
        !MenuManager::Instance()->IsMenuTypeOpen<LevelUpMenu>())
        MenuManager::Instance()->OpenMenu<BattleHUDMenu>();
}

// OnOpen, OnClosed and OnDestroy may call this in turn: the exchange leaves m_Handle null, so a
// handle is unloaded once.
void NarrativeMenu::ReleaseAsset() {
    if (const auto handle = std::exchange(m_Handle, nullptr)) handle->Unload();
    m_NarrativeChapterSO = nullptr;
}

void NarrativeMenu::SetBattleCamera(bool enabled) {
    if (const Ref<engine::Camera> camera = GameUtil::GetMainCamera()) camera->SetEnabled(enabled);
}

std::string NarrativeMenu::UUID() const {
    return m_UUID.empty() ? std::string(AnalyticsUtil::NA) : m_UUID;
}

std::string NarrativeMenu::SceneID() const {
    return m_NarrativeChapterSO ? m_NarrativeChapterSO->Name() : std::string(AnalyticsUtil::NA);
}

std::string NarrativeMenu::VoiceActress() const {
    // No scene names its voice.
    return std::string(AnalyticsUtil::NA);
}
