/*
 * Opens bundles, indexes their entries by name and builds an asset when it is first asked for,
 * keeping it in the entry's `Loaded`. A build gets a `BundleLinker`, which resolves references by
 * loading from the same bundle or another one, so loads can nest. `LoadedBundles` decides which
 * other bundles can be found: `MarkLoaded` adds to it and `Unload` takes away. Failures to read,
 * parse or build a scene raise `Damaged` before the exception goes on, while `Load` turns a failed
 * asset into a logged error and null.
 */
#include "engine/assets/asset_bundle.h"

#include <algorithm>
#include <ranges>
#include <set>

#include <fmt/format.h>

#include "engine/assets/atlas_binding.h"
#include "engine/assets/bundle_archive.h"
#include "engine/assets/packed_asset.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

/// How many assets may be waiting for one that they refer to.
constexpr int MAX_NESTED_LOADS = 100;

std::vector<Ref<AssetBundle>>& LoadedBundles() {
    // The list is never destroyed, so code that runs during static destruction can still use it.
    static auto& bundles = *new std::vector<Ref<AssetBundle>>;
    return bundles;
}

// The constructor throws when the index cannot be read, so a bundle that fails to open never gets
// into the list.
Ref<AssetBundle> OpenAndMark(std::unique_ptr<BundleArchive> archive) {
    auto bundle = New<AssetBundle>(std::move(archive));
    bundle->MarkLoaded();
    return bundle;
}

bool IsTypeNamed(std::string_view name, const Type& base) {
    return TypeTable::Find(name, base) != nullptr;
}

/// Follows the references of one asset into the bundles that are loaded.
class BundleLinker : public AssetLinker {
public:
    BundleLinker(AssetBundle& bundle, const PackedAsset& asset) : m_Bundle(bundle), m_Asset(asset) { ++s_Depth; }
    BundleLinker(const BundleLinker&) = delete;
    BundleLinker& operator=(const BundleLinker&) = delete;
    ~BundleLinker() override { --s_Depth; }

    Ref<Object> Link(const std::string& name, const Type&) override {
        // Each load in progress has one linker alive, whichever bundle it belongs to, so `s_Depth`
        // is the length of the chain. The linker that makes it 101 refuses to follow its
        // references.
        if (s_Depth > MAX_NESTED_LOADS) throw FormatException("the chain of references is too long");
        const Json& address = m_Asset.Document.At("references").At(name);
        // A sprite of an atlas is addressed by the atlas's tag and not by a bundle, so it takes
        // its own way out before `bundle` is read.
        if (const Json* tag = address.Find("atlas")) {
            return AtlasBinding::GetSprite(tag->AsString(), address.At("sprite").AsString());
        }

        const std::string& bundleName = address.At("bundle").AsString();
        const Ref<AssetBundle> bundle = FindBundle(bundleName);
        Ref<Object> asset = bundle ? bundle->LoadAsset<Object>(address.At("path").AsString()) : nullptr;
        // A missing bundle or asset is only reported, and the reference becomes null; the depth
        // limit above throws instead.
        if (!asset) Report(m_Asset.Path, fmt::format("\"{}\" of the bundle {} is not loaded", name, bundleName));
        return asset;
    }

    void Report(std::string_view file, std::string_view message) override {
        Log::Error(fmt::format("[AssetBundle] {}: {}", file, message));
    }

private:
    Ref<AssetBundle> FindBundle(const std::string& name) const {
        // Its own name is tried first, so a bundle finds its own assets before `MarkLoaded` and
        // also when another open bundle has the same name.
        if (name == m_Bundle.Name()) return &m_Bundle;
        if (name == Resources::BuiltInBundleName) return Resources::BuiltInBundle();
        // Of several open bundles with one name, the one marked last answers.
        for (const Ref<AssetBundle>& bundle : LoadedBundles() | std::views::reverse) {
            if (bundle->Name() == name) return bundle;
        }
        return nullptr;
    }

    static inline int s_Depth = 0;

    AssetBundle& m_Bundle;
    const PackedAsset& m_Asset;
};

void DestroyWithSubAssets(const Ref<Object>& asset) {
    for (const Ref<Object>& part : WithSubAssets(asset)) DestroyImmediate(Cast<EngineObject>(part));
}

} // namespace

AssetRequest::AssetRequest(Delegate<std::vector<Ref<Object>>()> load) {
    Start(Bind(this, [this, load] { m_Assets = load(); }));
}

BundleCreateRequest::BundleCreateRequest(Bytes bytes) {
    Start(Bind(this, [this, bytes = std::move(bytes)] {
        try {
            m_Bundle = AssetBundle::LoadFromMemory(bytes);
        } catch (const FormatException& error) {
            // The request still completes, with no bundle in it. Other exceptions are left to
            // `RunAsyncOperations`, which logs them.
            Log::Warning(fmt::format("[AssetBundle] {}", error.what()));
        }
    }));
}

bool AssetBundle::Entry::IsScene() const {
    return TypeName == PackedAsset::SceneType;
}

// Decides from the index alone, so nothing has to be built to learn whether it fits. A sprite
// entry also answers for `Texture` and what that derives from, and a template for `Transform` or a
// component listed for its root. Scenes never fit; they go through `BuildScene`.
bool AssetBundle::Entry::CanBe(const Type& type) const {
    if (IsScene()) return false;
    if (type == TypeOf<Object>() || IsTypeNamed(TypeName, type)) return true;
    if (TypeName == PackedAsset::SpriteType) return TypeOf<Texture>().IsA(type);
    return TypeName == PackedAsset::TemplateType &&
           (TypeOf<Transform>().IsA(type) ||
            std::ranges::any_of(Components, [&](const std::string& name) { return IsTypeNamed(name, type); }));
}

Ref<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
    return OpenAndMark(std::make_unique<BundleArchive>(file));
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(ByteView bytes) {
    // The archive gets its own copy of the bytes, so the caller's buffer need not outlive the
    // call.
    return OpenAndMark(std::make_unique<BundleArchive>(BundleArchive::InMemory{std::string(AsText(bytes))}));
}

Ref<BundleCreateRequest> AssetBundle::LoadFromMemoryAsync(Bytes bytes) {
    return New<BundleCreateRequest>(std::move(bytes));
}

const std::vector<Ref<AssetBundle>>& AssetBundle::AllLoaded() {
    return LoadedBundles();
}

AssetBundle::AssetBundle(std::unique_ptr<BundleArchive> archive) : m_Archive(std::move(archive)) {
    ReadIndex();
}

// Defined here because `std::unique_ptr` needs the complete `BundleArchive` to delete it, and the
// header only declares that class.
AssetBundle::~AssetBundle() = default;

void AssetBundle::MarkLoaded() {
    // A bundle that is already listed is not added twice, and one that is unloaded has no archive
    // and stays out.
    if (m_Archive && !ContainsItem(LoadedBundles(), this)) LoadedBundles().emplace_back(this);
}

void AssetBundle::ReadIndex() {
    const Json index = Json::Parse(m_Archive->Read(std::string(PackedAsset::IndexEntry)));
    m_Name = index.At("name").AsString();
    for (const Json& asset : index.At("assets").Items()) {
        Entry entry{asset.At("path").AsString(), asset.At("type").AsString(), {}, {}};
        if (const Json* components = asset.Find("components")) {
            for (const Json& name : components->Items()) entry.Components.push_back(name.AsString());
        }
        const std::string& path = entry.Path;
        // "ui/kit/Button.template" is listed under its full path, "ui/kit/Button" and "Button".
        // The set drops repeats: for "Button.template" the last two are the same, and the entry
        // must not appear twice under one name.
        for (const std::string& name : std::set{path, path.substr(0, path.rfind('.')), PackedAsset::NameOf(path)}) {
            // The size before the `push_back` below is the index that this entry will have. `path`
            // refers into `entry`, so the names must also be taken before the move.
            m_Names[name].push_back(m_Entries.size());
        }
        m_Entries.push_back(std::move(entry));
    }
}

const std::vector<size_t>& AssetBundle::EntriesNamed(std::string_view name) const {
    // An unknown name also needs a list to refer to, hence one that lives on after the call.
    static const std::vector<size_t> none;
    const std::vector<size_t>* entries = FindValue(m_Names, name);
    return entries ? *entries : none;
}

std::vector<std::string> AssetBundle::Paths(bool scenes) const {
    std::vector<std::string> paths;
    for (const Entry& entry : m_Entries) {
        if (entry.IsScene() == scenes) paths.push_back(entry.Path);
    }
    return paths;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    return Paths(false);
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    return Paths(true);
}

bool AssetBundle::Contains(std::string_view name) const {
    // One name may stand for several entries, such as a scene and a template both called "Menu",
    // so all of them are looked at.
    return std::ranges::any_of(EntriesNamed(name), [&](size_t index) { return !m_Entries[index].IsScene(); });
}

bool AssetBundle::ContainsScene(std::string_view name) const {
    return std::ranges::any_of(EntriesNamed(name), [&](size_t index) { return m_Entries[index].IsScene(); });
}

std::string AssetBundle::ReadEntry(const std::string& name) {
    try {
        return m_Archive->Read(name);
    } catch (const FormatException&) {
        // Raised here because `Load` catches the exception, and its caller would see no more than
        // a null.
        Damaged();
        throw;
    }
}

Json AssetBundle::ParseDocument(std::string_view text) {
    try {
        return Json::Parse(text);
    } catch (const FormatException&) {
        Damaged();
        throw;
    }
}

PackedAsset AssetBundle::ReadAsset(const Entry& entry) {
    // `LoadAsset` and `LoadAllAssets` look for the archive themselves; `BuildScene` relies on this
    // check.
    if (!m_Archive) throw InvalidOperationException("The bundle is unloaded");
    PackedAsset packed{entry.Path, ParseDocument(ReadEntry(PackedAsset::DocumentEntry(entry.Path))), {}};
    // Payloads are numbered from 0 without gaps, and the first number that is absent ends the
    // list: with 0, 1 and 3 present, only two are read.
    for (size_t i = 0; m_Archive->Contains(PackedAsset::PayloadEntry(entry.Path, i)); ++i) {
        packed.Payloads.push_back(ReadEntry(PackedAsset::PayloadEntry(entry.Path, i)));
    }
    return packed;
}

Ref<Object> AssetBundle::Load(Entry& entry) {
    // Once `Loaded` is set, a reference that leads back to this entry gets the same object and
    // starts no second build.
    if (entry.Loaded) return entry.Loaded;
    try {
        const PackedAsset packed = ReadAsset(entry);
        BundleLinker linker(*this, packed);
        BuildAsset(packed, linker, entry.Loaded);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[AssetBundle] {}: {}", entry.Path, error.what()));
        // A failed build may have left an object in the entry. It is destroyed and the entry
        // emptied, so the caller gets null and a later request tries again.
        if (entry.Loaded) DestroyWithSubAssets(entry.Loaded);
        entry.Loaded = nullptr;
    }
    return entry.Loaded;
}

Ref<Object> AssetBundle::LoadAsset(std::string_view name, const Type& type) {
    for (const size_t index : EntriesNamed(name)) {
        // The first entry that fits the type settles the result. If it cannot be built, later
        // entries of the same name are not tried.
        if (m_Archive && m_Entries[index].CanBe(type)) return ViewAs(Load(m_Entries[index]), type);
    }
    return nullptr;
}

std::vector<Ref<Object>> AssetBundle::LoadAllAssets(const Type& type, std::string_view prefix) {
    std::vector<Ref<Object>> assets;
    // `m_Entries` is filled by the constructor and never resized afterwards, so `entry` stays
    // valid while `Load` nests into other entries.
    for (Entry& entry : m_Entries) {
        if (!m_Archive || !entry.Path.starts_with(prefix) || !entry.CanBe(type)) continue;
        if (Ref<Object> asset = ViewAs(Load(entry), type)) assets.push_back(std::move(asset));
    }
    return assets;
}

std::vector<Ref<Object>> AssetBundle::LoadAssetWithSubAssets(std::string_view name) {
    return WithSubAssets(LoadAsset<Object>(name));
}

Ref<AssetRequest> AssetBundle::LoadAssetAsync(std::string_view name, const Type& type) {
    // The work runs later, so it holds the bundle by a reference of its own and copies the name,
    // whose characters may be gone by then. The type is kept as a pointer and must outlive the
    // request.
    return New<AssetRequest>([bundle = Ref<AssetBundle>(this), name = std::string(name), type = &type] {
        // Tested when the work runs: a bundle unloaded in the meantime gives an empty result.
        const Ref<Object> asset = bundle ? bundle->LoadAsset(name, *type) : nullptr;
        return asset ? std::vector{asset} : std::vector<Ref<Object>>();
    });
}

Ref<AssetRequest> AssetBundle::LoadAllAssetsAsync(const Type& type) {
    return New<AssetRequest>([bundle = Ref<AssetBundle>(this), type = &type] {
        return bundle ? bundle->LoadAllAssets(*type) : std::vector<Ref<Object>>();
    });
}

std::vector<Ref<SceneObject>> AssetBundle::BuildScene(std::string_view name) {
    for (const size_t index : EntriesNamed(name)) {
        if (!m_Entries[index].IsScene()) continue;
        // Read outside the `try`: `ReadEntry` and `ParseDocument` raise `Damaged` themselves, and
        // a bundle that is merely unloaded must not raise it.
        PackedAsset packed = ReadAsset(m_Entries[index]);
        BundleLinker linker(*this, packed);
        try {
            return BuildSceneObjects(std::move(packed), linker);
        } catch (const Exception&) {
            // A scene that its own bundle cannot build stays broken until the bundle is fetched again.
            Damaged();
            throw;
        }
    }
    throw KeyNotFoundException(fmt::format("The bundle {} has no scene {}", m_Name, name));
}

bool AssetBundle::ReleaseUnusedAssets() {
    // Templates stay: their objects refer to each other, so no count tells whether they are in use.
    const auto isUnused = [](const Ref<Object>& asset) {
        if (!asset || Is<SceneObject>(asset)) return false;
        // Each part is held by its owner and by this list. A texture that is still in use lives on by itself.
        return std::ranges::all_of(WithSubAssets(asset), [&](const Ref<Object>& part) {
            // For the asset itself the owner is `entry.Loaded`. Both lambdas take their `Ref` by
            // reference, as a copy would add to the count. If someone else holds a sprite of an
            // atlas, its count is 3 and the whole atlas stays.
            return part->GetLifetime()->Strong == 2 || (part != asset && Is<Texture>(part));
        });
    };
    bool released = false;
    for (Entry& entry : m_Entries) {
        if (!isUnused(entry.Loaded)) continue;
        entry.Loaded = nullptr;
        released = true;
    }
    // Releasing one asset may free another that it referred to, and an entry passed earlier in the
    // loop is not looked at again. After true, another call may therefore find more.
    return released;
}

void AssetBundle::Forget(const Object& asset) {
    for (Entry& entry : m_Entries) {
        if (entry.Loaded.Get() == &asset) entry.Loaded = nullptr;
    }
}

void AssetBundle::Unload(bool destroyLoadedObjects) {
    // Leaving the list may drop the last outside reference to this bundle; `self` keeps it alive
    // until the end of the method.
    const Ref<AssetBundle> self = this;
    // The archive goes first, so that nothing can be loaded anew from this bundle while its assets
    // are being destroyed.
    m_Archive.reset();
    RemoveFirst(LoadedBundles(), self);
    for (Entry& entry : m_Entries) {
        // The entry is emptied either way. Assets that are not destroyed live on for as long as
        // something else refers to them.
        const Ref<Object> asset = std::exchange(entry.Loaded, nullptr);
        if (asset && destroyLoadedObjects) DestroyWithSubAssets(asset);
    }
    if (!IsDestroyed()) MarkDestroyed();
}

} // namespace engine
