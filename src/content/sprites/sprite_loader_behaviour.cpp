/*
 * Puts a named sprite on an image, from the content bundles if the catalogue has it and through
 * `SpriteUtil` otherwise. `SetSprite` drops the old content and calls `Load`, which either shows
 * the sprite at once or creates a `SpriteHandle`. `UpdateRuntime` polls that handle and applies
 * its result a single time, as a sprite on the image or as a template placed below this object.
 * The image stays disabled until a sprite is there, while two controllers animate the time before
 * and after loading.
 */
#include "content/sprites/sprite_loader_behaviour.h"

#include "content/bundles/content_abm.h"
#include "content/sprites/sprite_handle.h"
#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/states/game_states.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"

using engine::Sprite;

QUOR_REGISTER(SpriteLoaderBehaviour) {
    QUOR_FIELDS(m_DefaultAssetName, m_OnBeforeSpriteLoaded, m_OnAfterSpriteLoaded);
}

namespace {

template <class... Pieces>
void Log(const Pieces&... pieces) {
    // The text is put together only when the option is on.
    if (QuorDebugOptions::LogsSpriteLoader.IsSet()) engine::Log::Info(Concat("[SpriteLoaderBehaviour] ", pieces...));
}

} // namespace

void SpriteLoaderBehaviour::LoadSprite(const Ref<engine::Image>& image, const std::string& spriteName) {
    // An existing loader must do the change itself, because setting the image directly would leave
    // its name and handle pointing at the old sprite.
    if (const auto loader = image->GetComponent<SpriteLoaderBehaviour>()) return loader->SetSprite(spriteName);
    if (IsSpriteBundled(spriteName))
        return image->GetSceneObject()->AddComponent<SpriteLoaderBehaviour>()->SetSprite(spriteName);
    if (const Ref<Sprite> sprite = SpriteUtil::GetSprite(spriteName)) return image->SetSprite(sprite);
    Core::DebugUtil::DevException(
        Concat("SpriteLoaderBehaviour.LoadSprite() ", image->Name(), " cannot load sprite ", spriteName));
}

// Tests the same two names as the `SpriteHandle` constructor, so keep them in step. Without a
// content manager the answer is false, and callers turn to `SpriteUtil`.
bool SpriteLoaderBehaviour::IsSpriteBundled(const std::string& spriteName) {
    const Ref<ABM> content = ContentABM::Instance();
    return content && (content->CatalogHasAsset(spriteName) ||
                       content->CatalogHasAsset(spriteName + SpriteHandle::TEMPLATE_SUFFIX));
}

void SpriteLoaderBehaviour::SetSprite(const std::string& spriteName) {
    // The name is kept even when its load fails, so setting the same name again does not retry.
    if (spriteName == m_AssetName) return;
    Log("SetSprite() Start (", spriteName, ")");
    // The order matters: `Unload` clears the image found here, and `Load` returns early while an
    // old handle is held and reads the new name.
    FindImage();
    Unload();
    m_AssetName = spriteName;
    Load();
}

void SpriteLoaderBehaviour::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OnBeforeSpriteLoaded);
    controllers.push_back(m_OnAfterSpriteLoaded);
}

void SpriteLoaderBehaviour::Awake() {
    // A name set before `Awake` wins over the default. Its load may have begun already, so the
    // image is left alone.
    if (m_AssetName.empty()) {
        FindImage();
        m_AssetName = m_DefaultAssetName;
    }
    m_OnBeforeSpriteLoaded->Initialize(GetSceneObject());
    m_OnAfterSpriteLoaded->Initialize(GetSceneObject());
}

void SpriteLoaderBehaviour::OnEnable() {
    // Enabling loads only in the game state, whereas `SetSprite` loads in any state.
    if (HasFlag(GameState::InGame, IGameStates::GetGameState())) Load();
}

void SpriteLoaderBehaviour::FindImage() {
    if (!m_Image) m_Image = Core::DebugUtil::NullCheck(GetComponent<engine::Image>());
    m_Image->SetEnabled(false);
}

void SpriteLoaderBehaviour::Load() {
    // A sprite that was set while this was disabled is on its way already, and must not be held twice.
    if (m_AssetName.empty() || m_SpriteHandle) return;
    SwitchAnimation(*m_OnAfterSpriteLoaded, *m_OnBeforeSpriteLoaded);

    if (IsSpriteBundled(m_AssetName)) {
        m_SpriteHandle = New<SpriteHandle>(m_AssetName, ABMBase::DownloadPriority::NonEssential);
        // Lets `UpdateRuntime` apply the result once the handle is done.
        m_Applied = false;
        Log("Load() SpriteHandle created");
    } else if (const Ref<Sprite> sprite = SpriteUtil::GetSprite(m_AssetName)) {
        m_Applied = true;
        Show(sprite);
        SwitchAnimation(*m_OnBeforeSpriteLoaded, *m_OnAfterSpriteLoaded);
        Log("Load() Success (", sprite->Name(), ")");
    } else {
        Core::DebugUtil::DevException(
            Concat("SpriteLoaderBehaviour.Load() ", Name(), " cannot load sprite ", m_AssetName));
    }
}

void SpriteLoaderBehaviour::UpdateRuntime() {
    if (m_Applied || !m_SpriteHandle || !m_SpriteHandle->IsDone()) return;
    // Set before applying, so that later updates do not place the template again.
    m_Applied = true;

    if (Ref<Sprite> sprite; m_SpriteHandle->TryGetSprite(sprite)) {
        Show(sprite);
        Log("UpdateRuntime() End Load (", sprite->Name(), ")");
    } else if (Ref<engine::SceneObject> uiTemplate; m_SpriteHandle->TryGetTemplate(uiTemplate)) {
        Place(uiTemplate);
        Log("UpdateRuntime() End Load (", uiTemplate->Name(), ")");
    }
    // Also reached when the handle ends with neither kind, in which case the image stays disabled.
    SwitchAnimation(*m_OnBeforeSpriteLoaded, *m_OnAfterSpriteLoaded);
}

void SpriteLoaderBehaviour::Show(const Ref<Sprite>& sprite) {
    m_Image->SetSprite(sprite);
    m_Image->SetEnabled(true);
}

// The image is not enabled here, since the template is shown in its place.
void SpriteLoaderBehaviour::Place(const Ref<engine::SceneObject>& uiTemplate) {
    m_PlacedTemplate = Instantiate(uiTemplate, GetTransform());
    m_PlacedTemplate->GetTransform()->SetAsFirstSibling();

    const auto placed = Cast<engine::RectTransform>(m_PlacedTemplate->GetTransform());
    const auto area = Cast<engine::RectTransform>(GetTransform());
    // Without a rectangle on both sides there is no area to fit, and the template keeps its own
    // layout.
    if (!placed || !area) return;
    placed->SetAnchors({0, 0}, {1, 1});
    for (const engine::UiAxis axis : engine::UiAxes) placed->SetSize(axis, engine::Along(area->Size(), axis));
}

void SpriteLoaderBehaviour::Unload() {
    // Clearing the member is what allows `Load` to create a new handle.
    if (m_SpriteHandle) std::exchange(m_SpriteHandle, nullptr)->Unload();
    if (m_Image) {
        m_Image->SetEnabled(false);
        m_Image->SetSprite(nullptr);
    }
    Destroy(std::exchange(m_PlacedTemplate, nullptr));
}

void SpriteLoaderBehaviour::SwitchAnimation(RizevController& from, RizevController& to) {
    // They are bound in `Awake`, which has not run on an object that was never active.
    if (!to.IsValid()) return;
    // Stopped first, so that the two animations do not run on the same object together.
    from.Stop();
    to.Play();
}
