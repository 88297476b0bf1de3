#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_util.h"
#include "engine/assets/binary_asset.h"
#include "engine/assets/scene_loader.h"

class ABM;
class LoadedAssetBundle;
class StreamingBundlesManager;

/// An asynchronous request to a bundle manager; a routine can `co_await` it. A request for a bundle that the manifest
/// does not name ends without a result. One that is not persistent never ends once the game state has changed.
class BaseBundleHandle : public virtual Object {
public:
    /// For the manager, once a frame.
    virtual void Update() {}
    virtual bool IsDone() const = 0;
    virtual bool IsPersistent() const { return false; }
    virtual void Unload() {}
    virtual std::string ToString() const = 0;

protected:
    explicit BaseBundleHandle(const Ref<ABM>& manager) : m_Manager(manager) {}

    /// Empty for the handles of intro bundles, which their preloader completes.
    Weak<ABM> m_Manager;
};

/// What an asset handle is asked for, and the reference under which its bundle is held.
struct BundleAssetOrder {
    Ref<ABM> Manager;
    int32_t ReferenceHandle = 0;
    std::string BundleName;
    std::string AssetName;
    std::string FallbackAssetName;
};

/// All that an asset handle does, whatever the asset's type. Its owner calls `Unload` when it no longer needs the
/// asset.
class UntypedAssetHandle : public BaseBundleHandle {
public:
    const std::string& GetBundleName() const { return m_AssetBundleName; }
    const std::string& GetAssetName() const { return m_AssetName; }
    /// Empty until it is done, after a failure, after `Unload`, and once the bundle is gone.
    Ref<Object> GetObject() const;

    void Update() override;
    bool IsDone() const override { return m_Done || m_Unloaded; }
    bool IsUnloaded() const { return m_Unloaded; }
    bool IsPersistent() const override { return m_Persistent; }
    void Done();
    void Unload() override;

protected:
    UntypedAssetHandle(BundleAssetOrder order, const engine::Type& assetType, const engine::Type& handleType);

    virtual void LoadedUpdate(LoadedAssetBundle& bundle) = 0;
    virtual void OnDone() {}
    void Unpack(LoadedAssetBundle& bundle);
    void UnpackAsync(LoadedAssetBundle& bundle);
    std::string Describe(std::string_view activity) const;

private:
    friend class StreamingBundlesManager;

    const engine::Type& m_AssetType;
    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_FallbackAssetName;
    Ref<Object> m_Object;
    int32_t m_BundleReferenceHandle;
    bool m_Done = false;
    bool m_Unloaded = false;
    bool m_Persistent;
};

/// The handle of an asset of type `T`. A template is asked for as `SceneObject`, or as a component of its root.
template <class T>
class BundlAssetHandleBase : public UntypedAssetHandle {
public:
    Ref<T> GetAsset() const { return Cast<T>(GetObject()); }

protected:
    BundlAssetHandleBase(BundleAssetOrder order, const engine::Type& handleType)
        : UntypedAssetHandle(std::move(order), TypeOf<T>(), handleType) {}
};

/// Takes the asset, or else its fallback, in the frame in which the bundle is there.
template <class T>
class BundleAssetHandle : public BundlAssetHandleBase<T> {
public:
    explicit BundleAssetHandle(BundleAssetOrder order, const engine::Type& handleType = TypeOf<BundleAssetHandle>())
        : BundlAssetHandleBase<T>(std::move(order), handleType) {}

    std::string ToString() const override { return this->Describe("-Unpack: "); }

private:
    void LoadedUpdate(LoadedAssetBundle& bundle) override { this->Unpack(bundle); }
};

/// Takes the asset through an asynchronous request.
template <class T>
class BundleAssetHandleAsync : public BundlAssetHandleBase<T> {
public:
    explicit BundleAssetHandleAsync(BundleAssetOrder order)
        : BundlAssetHandleBase<T>(std::move(order), TypeOf<BundleAssetHandleAsync>()) {}

    std::string ToString() const override { return this->Describe("-UnpackAsync: "); }

private:
    void LoadedUpdate(LoadedAssetBundle& bundle) override { this->UnpackAsync(bundle); }
};

/// Reads an asset of raw bytes as a `T`; see `AssetBundleUtil::Deserialize`.
template <class T>
class BundleBinaryHandle : public BundleAssetHandle<engine::BinaryAsset> {
public:
    explicit BundleBinaryHandle(BundleAssetOrder order)
        : BundleAssetHandle(std::move(order), TypeOf<BundleBinaryHandle>()) {}

    const Ref<T>& GetBinObject() const { return m_BinObject; }

private:
    void OnDone() override {
        if (const auto bytes = GetAsset(); bytes && !m_BinObject) m_BinObject = AssetBundleUtil::Deserialize<T>(*bytes);
    }

    Ref<T> m_BinObject;
};

/// Done when all of some bundles are loaded. Their references end with the game state.
class BundleListHandle : public BaseBundleHandle {
public:
    BundleListHandle(const Ref<ABM>& manager, std::vector<std::string> bundleNames, bool persistent);

    void Update() override;
    bool IsDone() const override { return m_Done; }
    bool IsPersistent() const override { return m_Persistent; }
    std::string ToString() const override;

private:
    /// Those that are not loaded yet.
    std::vector<std::string> m_BundleNames;
    bool m_Done = false;
    bool m_Persistent;
};

/// Opens a scene once its bundle is loaded. Its reference ends with the game state.
class BundleLevelHandle : public BaseBundleHandle {
public:
    BundleLevelHandle(const Ref<ABM>& manager, std::string bundleName, std::string levelName, bool additive,
                      bool setActive);

    void Update() override;
    bool IsDone() const override;
    std::string ToString() const override;

private:
    friend class StreamingBundlesManager;

    void StartLoad();
    void OnSceneLoaded(Ref<engine::Scene> scene, engine::SceneLoadMode mode);
    void StopListening();

    bool m_SetActive;
    bool m_IsAdditive;
    bool m_BundleMissing = false;
    std::string m_LevelName;
    std::string m_AssetBundleName;
    Ref<engine::AsyncOperation> m_Request;
};
