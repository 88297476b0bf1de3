#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/async_operation.h"
#include "engine/base/containers.h"
#include "engine/base/files.h"
#include "engine/reflect/type.h"

namespace engine {

class AssetBundle;
class BundleArchive;
class Json;
class SceneObject;
struct PackedAsset;

/// Those of the objects that are a `T`.
template <class T>
std::vector<Ref<T>> CastAll(const std::vector<Ref<Object>>& objects) {
    std::vector<Ref<T>> result;
    for (const Ref<Object>& object : objects) {
        if (Ref<T> cast = Cast<T>(object)) result.push_back(std::move(cast));
    }
    return result;
}

/// An asynchronous load of one asset, or of all assets of a bundle.
class AssetRequest : public AsyncOperation {
public:
    explicit AssetRequest(Delegate<std::vector<Ref<Object>>()> load);

    /// Empty until it is done, and when there was no such asset.
    Ref<Object> GetAsset() const { return m_Assets.empty() ? nullptr : m_Assets.front(); }
    const std::vector<Ref<Object>>& AllAssets() const { return m_Assets; }

private:
    std::vector<Ref<Object>> m_Assets;
};

/// An asynchronous load of a bundle from memory.
class BundleCreateRequest : public AsyncOperation {
public:
    explicit BundleCreateRequest(Bytes bytes);

    /// Empty until it is done, and when the bytes are no bundle.
    const Ref<AssetBundle>& GetAssetBundle() const { return m_Bundle; }

private:
    Ref<AssetBundle> m_Bundle;
};

/// An open bundle. It stays open until `Unload`, and meanwhile serves the assets of other bundles that refer into it.
///
/// An asset is named by its name, by its path, or by its path without the extension. It is built on first use and
/// then shared. A template is asked for as `SceneObject` or as a component of its root; an image as `Sprite` or
/// `Texture`. An asset that cannot be built is logged and counts as missing.
class AssetBundle : public virtual Object {
public:
    /// These throw `FormatException` for what is not a bundle.
    static Ref<AssetBundle> LoadFromFile(const std::filesystem::path& file);
    static Ref<AssetBundle> LoadFromMemory(ByteView bytes);
    static Ref<BundleCreateRequest> LoadFromMemoryAsync(Bytes bytes);
    /// The open bundles, the newest last.
    static const std::vector<Ref<AssetBundle>>& AllLoaded();

    /// Other bundles do not see it until `MarkLoaded`. Throws `FormatException`.
    explicit AssetBundle(std::unique_ptr<BundleArchive> archive);
    ~AssetBundle() override;
    void MarkLoaded();

    const std::string& Name() const { return m_Name; }
    /// Paths, such as "ui/kit/Button.template"; the file name without its extension is the asset's name.
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    bool Contains(std::string_view name) const;
    bool ContainsScene(std::string_view name) const;

    Ref<Object> LoadAsset(std::string_view name, const Type& type);
    /// Only those whose path begins with `prefix`.
    std::vector<Ref<Object>> LoadAllAssets(const Type& type, std::string_view prefix = {});
    /// An atlas with its sprites, a sprite with its texture.
    std::vector<Ref<Object>> LoadAssetWithSubAssets(std::string_view name);
    Ref<AssetRequest> LoadAssetAsync(std::string_view name, const Type& type);
    Ref<AssetRequest> LoadAllAssetsAsync(const Type& type = TypeOf<Object>());

    template <class T>
    Ref<T> LoadAsset(std::string_view name) {
        return Cast<T>(LoadAsset(name, TypeOf<T>()));
    }
    template <class T>
    std::vector<Ref<T>> LoadAllAssets() {
        return CastAll<T>(LoadAllAssets(TypeOf<T>()));
    }
    template <class T>
    std::vector<Ref<T>> LoadAssetWithSubAssets(std::string_view name) {
        return CastAll<T>(LoadAssetWithSubAssets(name));
    }
    template <class T>
    Ref<AssetRequest> LoadAssetAsync(std::string_view name) {
        return LoadAssetAsync(name, TypeOf<T>());
    }

    /// Closes the bundle; references to it test false from then on. What was loaded from it is destroyed if asked.
    void Unload(bool destroyLoadedObjects);

    /// The dormant root objects of a scene, for the scene loader. Throws.
    std::vector<Ref<SceneObject>> BuildScene(std::string_view name);
    /// Forgets the assets that nothing else refers to; false when there were none.
    bool ReleaseUnusedAssets();
    /// Lets go of an asset that it loaded, which is built anew if it is asked for again.
    void Forget(const Object& asset);

    /// Raised when an entry turns out to be unreadable, a document does not parse, or a scene cannot be built.
    Event<> Damaged;

private:
    struct Entry {
        std::string Path;
        std::string TypeName;
        /// The components of a template's root.
        std::vector<std::string> Components;
        Ref<Object> Loaded;

        bool IsScene() const;
        bool CanBe(const Type& type) const;
    };

    void ReadIndex();
    const std::vector<size_t>& EntriesNamed(std::string_view name) const;
    std::vector<std::string> Paths(bool scenes) const;
    std::string ReadEntry(const std::string& name);
    Json ParseDocument(std::string_view text);
    PackedAsset ReadAsset(const Entry& entry);
    Ref<Object> Load(Entry& entry);

    std::unique_ptr<BundleArchive> m_Archive;
    std::string m_Name;
    std::vector<Entry> m_Entries;
    OrderedMap<std::string, std::vector<size_t>> m_Names;
};

} // namespace engine
