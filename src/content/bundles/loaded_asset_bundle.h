#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/bundles/asset_bundle_util.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/binary_asset.h"

/// An open bundle, with the assets taken from it and the asynchronous requests that still run against it.
class LoadedAssetBundle : public virtual Object {
public:
    explicit LoadedAssetBundle(Ref<engine::AssetBundle> bundle);

    const std::string& GetBundleName() const { return m_AssetBundleName; }
    const Ref<engine::AssetBundle>& GetAssetBundle() const { return m_AssetBundle; }
    const OrderedMap<std::string, Ref<Object>>& GetObjects() const { return m_Objects; }

    /// With `safe`, a missing asset is not reported.
    Ref<Object> Load(const std::string& assetName, const engine::Type& type, bool safe);
    /// Call it every frame: empty without `error` means that the request still runs.
    Ref<Object> LoadAsync(const std::string& assetName, const engine::Type& type, bool& error);
    std::vector<Ref<Object>> LoadAll(const engine::Type& type);
    std::vector<Ref<Object>> LoadAssetWithSubAssets(const std::string& assetName, const engine::Type& type);

    template <class T>
    Ref<T> Load(const std::string& assetName, bool safe = false) {
        return Cast<T>(Load(assetName, TypeOf<T>(), safe));
    }
    template <class T>
    Ref<T> LoadAsync(const std::string& assetName, bool& error) {
        return Cast<T>(LoadAsync(assetName, TypeOf<T>(), error));
    }
    template <class T>
    std::vector<Ref<T>> LoadAll() {
        return engine::CastAll<T>(LoadAll(TypeOf<T>()));
    }
    template <class T>
    std::vector<Ref<T>> LoadAssetWithSubAssets(const std::string& assetName) {
        return engine::CastAll<T>(LoadAssetWithSubAssets(assetName, TypeOf<T>()));
    }
    template <class T>
    Ref<T> Deserialize(const std::string& assetName) {
        const auto asset = m_AssetBundle ? m_AssetBundle->LoadAsset<engine::BinaryAsset>(assetName) : nullptr;
        return asset ? AssetBundleUtil::Deserialize<T>(*asset) : nullptr;
    }

    /// Lets go of an asset taken from it, which is built anew if it is asked for again. It is not destroyed.
    void Forget(const Ref<Object>& asset);

    void Update();
    bool CanUnload() const { return m_RequestList.empty(); }
    /// Destroys everything that was loaded from it.
    void Unload();

private:
    std::vector<Ref<Object>> Remember(std::vector<Ref<Object>> assets);
    void LogError(std::string_view operation, std::string_view problem) const;

    std::string m_AssetBundleName;
    Ref<engine::AssetBundle> m_AssetBundle;
    OrderedMap<std::string, Ref<Object>> m_Objects;
    OrderedSet<std::string> m_RequestNames;
    std::vector<std::pair<std::string, Ref<engine::AssetRequest>>> m_RequestList;
};
