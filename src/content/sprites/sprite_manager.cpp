/*
 * Loads the two sprite atlases at each login and hands them to whoever asks for their tag, at once
 * or when the load ends. StartLoading resets the entries and starts the Load coroutine, which
 * passes each result to FinishAtlas, where the waiting callbacks are answered. IsLoadingDone reads
 * the same entries, so it reports done once both atlases have an outcome and the templates bundle
 * is settled. The run number ties these together: a coroutine whose number is no longer current
 * leaves the entries alone.
 */
#include "content/sprites/sprite_manager.h"

#include <algorithm>

#include "content/bundles/content_abm.h"
#include "core/options/quor_debug_options.h"
#include "core/tasks/task_manager.h"
#include "data/values/global_tunables.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/device/system_info.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"

using engine::SpriteAtlas;
namespace AtlasBinding = engine::AtlasBinding;
namespace Log = engine::Log;

QUOR_REGISTER(SpriteManager) {
    type.Mark(GameStateDirectorCreate{GameState::Login}).Mark(PersistentDirector{});
}

bool SpriteManager::UseLowResTextures() {
    return engine::SystemInfo::SystemMemoryMB() < GlobalTunableDB::LowResAtlasMemoryThreshold() ||
           QuorDebugOptions::UILowResAtlas.IsSet();
}

void SpriteManager::OnCreate() {
    // The resolution is chosen once, here. The tag stays the key and only the asset name takes the
    // suffix, so "IconAtlas" may stand for "IconAtlas_Low" and those who ask need not know which
    // was picked.
    const char* suffix = UseLowResTextures() ? LOW_RES_SUFFIX : "";
    for (const char* tag : {ICON_ATLAS, MENU_ATLAS}) m_Atlases[tag].AtlasAssetName = Concat(tag, suffix);

    AtlasBinding::AtlasRequested() += Bind(this, &SpriteManager::RequestAtlas);
    AtlasBinding::AtlasRegistered() += Bind(this, &SpriteManager::AtlasRegistered);
}

void SpriteManager::OnDestroy() {
    AtlasBinding::AtlasRequested() -= Bind(this, &SpriteManager::RequestAtlas);
    AtlasBinding::AtlasRegistered() -= Bind(this, &SpriteManager::AtlasRegistered);
}

void SpriteManager::StartLoading(GameState gameState, const Ref<Object>&) {
    if (gameState != GameState::Login) return;
    // A fresh entry drops the last login's atlas, failure flag and waiting callbacks, and keeps
    // the asset name. This must come before the new Load, or IsLoadingDone could count the old
    // atlases as finished.
    for (auto entry = m_Atlases.begin(); entry != m_Atlases.end(); ++entry) {
        entry.value() = {.AtlasAssetName = entry->second.AtlasAssetName};
    }
    // Raised before use, so the first login runs as 1 and 0 goes on meaning that no login has
    // begun.
    Core::TaskManager::Instance()->CreateTask(Load(++m_Run))->Start();
}

bool SpriteManager::IsLoadingDone() {
    // A look-up may create the service before the first login, when it has nothing to wait for.
    if (m_Run == 0) return true;
    if (!std::ranges::all_of(m_Atlases, [](const auto& entry) { return entry.second.Atlas || entry.second.Failed; }))
        return false;
    const Ref<ABM> content = ContentABM::Instance();
    // A templates bundle that the content does not have counts as done, since waiting for it would
    // never end.
    return ContentABM::IsInitialized() &&
           (content->IsAssetBundleLoaded(TEMPLATES_BUNDLE) || !content->BundleExists(TEMPLATES_BUNDLE));
}

Routine SpriteManager::Load(int run) {
    // Each wait also ends when the run changes. An overtaken coroutine then wakes, sees the
    // mismatch and leaves before it can write into entries that belong to the newer login.
    co_await WaitUntil([&] { return run != m_Run || ContentABM::IsInitialized(); });
    if (run != m_Run) co_return;
    ContentABM::Instance()->LoadBundle(TEMPLATES_BUNDLE, true, true);

    for (const std::string tag : {ICON_ATLAS, MENU_ATLAS}) {
        const AtlasInfo info = m_Atlases.at(tag);
        const auto handle =
            ContentABM::Instance()->LoadAssetAsyncFromCatalog<SpriteAtlas>(info.AtlasAssetName, {}, info.IsPersistant);
        // A null handle ends the wait as well, and goes on as a null atlas that FinishAtlas marks
        // as failed. The loop then still tries the next tag.
        co_await WaitUntil([&] { return run != m_Run || !handle || handle->IsDone(); });
        if (run != m_Run) co_return;
        FinishAtlas(tag, handle ? handle->GetAsset() : nullptr);
    }
}

void SpriteManager::FinishAtlas(const std::string& tag, const Ref<SpriteAtlas>& atlas) {
    AtlasInfo& info = m_Atlases.at(tag);
    // Set before the callbacks run, so a request made from inside one is answered at once instead
    // of joining the queue.
    info.Atlas = atlas;
    info.Failed = !atlas;
    if (!atlas)
        return Log::Error(Concat("[SpriteManager] Load : Failed to load atlas ", info.AtlasAssetName, " for ", tag));

    Log::Info(Concat("[SpriteManager] Load : Finished loading atlas for ", tag, ", register ", atlas->Name(),
                     info.Callback.empty() ? " with NO cached callback(s)" : " with cached callback(s)"));
    // The list is moved out first, so each callback is answered once and nothing can change the
    // list while it is walked.
    for (const AtlasBinding::Supply& callback : std::exchange(info.Callback, {})) callback(atlas);
    // What asked before this login does not ask again, and would keep the textures of an unloaded atlas.
    AtlasBinding::Register(atlas);
}

void SpriteManager::RequestAtlas(std::string tag, AtlasBinding::Supply callback) {
    AtlasInfo* info = FindValue(m_Atlases, tag);
    if (!info) return Log::Warning(Concat("[SpriteManager] RequestAtlas : atlasInfo for ", tag, " does not exist"));

    if (info->Atlas) {
        Log::Info(
            Concat("[SpriteManager] RequestAtlas : ", tag, " atlas is loaded, registering ", info->AtlasAssetName));
        callback(info->Atlas);
    } else {
        Log::Info(Concat("[SpriteManager] RequestAtlas : ", tag, " waiting atlas ", info->AtlasAssetName, " to load"));
        info->Callback.push_back(std::move(callback));
    }
}

void SpriteManager::AtlasRegistered(Ref<SpriteAtlas> atlas) {
    Log::Info("[SpriteManager] Registered : " + atlas->Name());
}

bool SpriteManager::TryGetSprite(std::string_view name, Ref<engine::Sprite>& sprite) const {
    sprite = nullptr;
    for (const auto& [tag, info] : m_Atlases) {
        // The first atlas that has the name wins. One that is not loaded yet is passed over, so a
        // name may be missed during a login and found after it.
        if (!sprite && info.Atlas) sprite = info.Atlas->GetSprite(name);
    }
    return !sprite.IsEmpty();
}

Ref<engine::Sprite> SpriteManager::GetSprite(std::string_view name) const {
    Ref<engine::Sprite> sprite;
    if (!TryGetSprite(name, sprite)) {
        Log::Warning(Format("Searched {0} but couldn't find a sprite named {1}. Do you need to rebuild atlases?",
                            m_Atlases.size(), name));
    }
    return sprite;
}
