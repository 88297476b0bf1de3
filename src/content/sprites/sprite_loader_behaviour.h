#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"
#include "ui/widgets/sprite_loader.h"

namespace engine {
class Image;
class Sprite;
} // namespace engine
class SpriteHandle;

/// Shows a named sprite on the image beside it. One from the content bundles is held only while this is enabled.
class SpriteLoaderBehaviour : public engine::Behaviour, public ISpriteLoader, public IRizevControllerSource {
    QUOR_TYPE(SpriteLoaderBehaviour);

public:
    /// Adds the component only where the sprite is in no atlas but in a bundle.
    static void LoadSprite(const Ref<engine::Image>& image, const std::string& spriteName);
    static bool IsSpriteBundled(const std::string& spriteName);

    void SetSprite(const std::string& spriteName) override;
    void UnloadSprite() override { Unload(); }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Unload(); }
    void Update() override { UpdateRuntime(); }

    void FindImage();
    void Load();
    void Unload();
    void UpdateRuntime();
    void Show(const Ref<engine::Sprite>& sprite);
    void Place(const Ref<engine::SceneObject>& uiTemplate);
    void SwitchAnimation(RizevController& from, RizevController& to);

    std::string m_DefaultAssetName;
    Ref<RizevController> m_OnBeforeSpriteLoaded = New<RizevController>();
    Ref<RizevController> m_OnAfterSpriteLoaded = New<RizevController>();

    std::string m_AssetName;
    Ref<engine::Image> m_Image;
    Ref<SpriteHandle> m_SpriteHandle;
    Ref<engine::SceneObject> m_PlacedTemplate;
    bool m_Applied = false;
};
