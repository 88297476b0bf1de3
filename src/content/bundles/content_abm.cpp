#include "content/bundles/content_abm.h"

#include "combat/units/unit_data.h"
#include "content/bundles/abms.h"
#include "content/bundles/battle_downloads.h"
#include "content/bundles/bundle_gear_handle.h"
#include "content/bundles/bundle_unit_handle.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "engine/scene/scene_object.h"
#include "rooms/skins/room_item_skin.h"
#include "run/chapter_director.h"

namespace {

/// Elsewhere the content is expected to be in the package, or to be an update of what is there.
bool MayDownloadFreely(GameState state) {
    if (state == GameState::Battle) {
        Ref<IBattleDownloads> battle;
        return !Director::TryGetOfType(battle) || battle->MayDownloadFreely();
    }
    return state == GameState::MainMenu || state == GameState::Sandbox;
}

void OnTransitionStarted(const GameStateMessage::StateChange& change) {
    ABMs::SetDownloadingMode(MayDownloadFreely(change.State) ? ABMBase::DownloadMode::Allowed
                                                             : ABMBase::DownloadMode::Restricted);
}

} // namespace

bool ContentABM::Exists() {
    return ABMs::Exists<ABM>(ABM_NAME);
}

Ref<ABM> ContentABM::Instance() {
    Ref<ABM> manager;
    ABMs::TryGet(ABM_NAME, manager);
    return manager;
}

bool ContentABM::IsInitialized() {
    return Exists() && Instance()->IsInitialized();
}

Ref<ABM> ContentABM::Create() {
    static bool listening = false;
    if (!std::exchange(listening, true))
        GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart, &OnTransitionStarted);
    return Exists() ? Instance() : ABMs::Create<ABM>(ABM_NAME);
}

Ref<BundleUnitHandle> ContentABM::LoadUnitAsync(const Ref<UnitData>& data, const Ref<AppliedStats>& stats) {
    const Ref<ABM> manager = Instance();
    const auto request = [&](const std::string& assetName,
                             const std::string& fallback) -> Ref<BundleAssetHandle<engine::SceneObject>> {
        auto handle = manager ? manager->LoadAssetAsyncFromCatalog<engine::SceneObject>(assetName, fallback) : nullptr;
        if (!handle) {
            Core::DebugUtil::Error("ContentABM.LoadUnitAsync() Cannot load template ", assetName, " of unit ",
                                   data->ID());
        }
        return handle;
    };
    // The chapter's skin may dress the mobs: its variant of a model where the catalogue has one, the plain one if not.
    std::string model = data->ModelPrefab();
    std::string fallback;
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    if (const Ref<SORoomItemSkin> skin = chapter ? chapter->Skin() : nullptr; skin && !skin->MobSkinSuffix().empty()) {
        fallback = std::exchange(model, model + skin->MobSkinSuffix());
    }
    auto unit = request(data->UnitPrefab(), {});
    auto modelHandle = request(model, fallback);
    return New<BundleUnitHandle>(data, stats, std::move(unit), std::move(modelHandle));
}

Ref<BundleGearHandle> ContentABM::LoadGearAsync(const Loadout::EquippedGear& gear, bool hiFi) {
    return New<BundleGearHandle>(gear, hiFi);
}
