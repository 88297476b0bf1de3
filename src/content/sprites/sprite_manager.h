#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/services/director_marks.h"
#include "engine/assets/atlas_binding.h"
#include "engine/base/containers.h"
#include "engine/scene/routine.h"

/// Loads the icon and menu atlases at every login, at the resolution that suits the device, and finds their sprites.
class SpriteManager : public IDirector, public ILoadingDirector {
public:
    static constexpr const char* ICON_ATLAS = "IconAtlas";
    static constexpr const char* MENU_ATLAS = "MenuAtlas";
    static constexpr const char* LOW_RES_SUFFIX = "_Low";
    /// The UI templates that use the atlases.
    static constexpr const char* TEMPLATES_BUNDLE = "sprites/atlases/prefabs";

    static Ref<SpriteManager> Instance() { return Director::GetOrCreate<SpriteManager>(); }
    /// The low-resolution art suits a device with little memory, or the debug option asks for it.
    static bool UseLowResTextures();

    /// The icon atlas is asked first.
    bool TryGetSprite(std::string_view name, Ref<engine::Sprite>& sprite) const;
    /// Warns when there is none.
    Ref<engine::Sprite> GetSprite(std::string_view name) const;

    /// Answers now, or once the atlas has loaded.
    void RequestAtlas(std::string tag, engine::AtlasBinding::Supply callback);

    void OnCreate() override;
    void OnDestroy() override;
    void StartLoading(GameState gameState, const Ref<Object>& gameStateContext) override;
    /// An atlas that cannot be loaded is logged and counts as finished.
    bool IsLoadingDone() override;

private:
    struct AtlasInfo {
        std::string AtlasAssetName;
        bool IsPersistant = true;
        bool Failed = false;
        Ref<engine::SpriteAtlas> Atlas;
        std::vector<engine::AtlasBinding::Supply> Callback;
    };

    void AtlasRegistered(Ref<engine::SpriteAtlas> atlas);
    Routine Load(int run);
    void FinishAtlas(const std::string& tag, const Ref<engine::SpriteAtlas>& atlas);

    OrderedMap<std::string, AtlasInfo> m_Atlases;
    /// Counts the logins, so that a load which a later one has overtaken gives up.
    int m_Run = 0;
};
