#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/bundles/content_abm.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"

/// All that an `AssetLoader` does, whatever its type of asset.
class AssetLoaderBase : public virtual Object {
public:
    /// Requests all assets in its first step, then waits for them. Empty, repeated and unknown names are passed over.
    Routine PreLoad(std::vector<std::string> assets);
    void UnloadAll();

protected:
    Ref<Object> Find(std::string_view assetName) const;

private:
    virtual Ref<UntypedAssetHandle> Request(const std::string& assetName) = 0;

    OrderedMap<std::string, Ref<UntypedAssetHandle>> m_LoadedAssets;
};

/// Content assets of one type that are requested together and released together.
template <class T>
class AssetLoader : public AssetLoaderBase {
public:
    /// False unless the asset was requested, has loaded and is not released.
    bool TryGet(std::string_view assetName, Ref<T>& asset) const {
        asset = Cast<T>(Find(assetName));
        return !asset.IsEmpty();
    }

private:
    Ref<UntypedAssetHandle> Request(const std::string& assetName) override {
        return ContentABM::Instance()->LoadAssetAsyncFromCatalog<T>(assetName);
    }
};

/// All that an `AssetLoaderDirector` does, whatever its type of asset.
class AssetLoaderDirectorBase : public IDirector, public ILoadingDirector {
public:
    /// The preload has begun with the service.
    void StartLoading(GameState, const Ref<Object>&) override {}
    bool IsLoadingDone() override { return m_Task && m_Task->Complete(); }
    void OnCreate() override;
    void OnDestroy() override;

protected:
    virtual std::vector<std::string> GetAssetNames() = 0;

private:
    virtual AssetLoaderBase& Loader() = 0;

    Ref<Core::TaskManager::Task> m_Task;
};

/// A service that holds the assets of `GetAssetNames` for as long as it exists. The change of state waits for them.
template <class T>
class AssetLoaderDirector : public AssetLoaderDirectorBase {
public:
    bool TryGet(std::string_view assetName, Ref<T>& asset) const { return m_AssetLoader->TryGet(assetName, asset); }

private:
    AssetLoaderBase& Loader() final { return *m_AssetLoader; }

    const Ref<AssetLoader<T>> m_AssetLoader = New<AssetLoader<T>>();
};
