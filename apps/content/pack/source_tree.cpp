/*
 * Sorts the files of a source folder into assets and bundles by their paths, their extensions and
 * the bundle.json files above them. The constructor goes through the files three times, for
 * settings, then assets, then parts, since the later passes look up what the earlier ones stored.
 * Generated assets come in through `Add` and meet the same guards: `Declare` for bundle names,
 * `Insert` for paths and asset names. Documents are read on demand, once the constants are known.
 */
#include "apps/content/pack/source_tree.h"

#include <algorithm>

#include <fmt/format.h>

#include "apps/content/models/model.h"
#include "apps/content/pack/source_text.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/packed_asset.h"
#include "engine/assets/resources.h"
#include "engine/base/strings.h"

namespace packer {

namespace fs = std::filesystem;
using engine::FormatException;
using engine::Json;
using engine::PackedAsset;

namespace {

constexpr std::string_view BUNDLE_FILE = "/bundle.json";
constexpr std::string_view LOW_ATLAS_SUFFIX = "_Low";

struct FileType {
    std::string_view Extension;
    SourceKind Kind;
    std::string_view TypeName;
};

// A data asset starts without a type name, which `ReadTypeNames` later takes from its file.
constexpr FileType FILE_TYPES[] = {
    {".scene", SourceKind::Scene, PackedAsset::SceneType},
    {".template", SourceKind::Template, PackedAsset::TemplateType},
    {".asset", SourceKind::Data, ""},
    {".svg", SourceKind::Image, PackedAsset::SpriteType},
    {".png", SourceKind::Image, PackedAsset::SpriteType},
    {".atlas", SourceKind::Atlas, PackedAsset::AtlasType},
    {".wav", SourceKind::Sound, PackedAsset::SoundType},
    {".bytes", SourceKind::Binary, PackedAsset::BinaryType},
    {".txt", SourceKind::Binary, PackedAsset::BinaryType},
};

std::string_view FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return path.substr(0, slash == path.npos ? 0 : slash);
}

/// The entry of the closest folder above a path that has one, or null.
template <class Map>
auto* FindAbove(Map& byFolder, std::string_view path) {
    for (path = FolderOf(path); !path.empty() && !byFolder.contains(path);) path = FolderOf(path);
    return FindValue(byFolder, path);
}

Delivery DeliveryOf(std::string_view path) {
    if (path.starts_with("builtin/")) return Delivery::BuiltIn;
    if (path.starts_with("content/")) return Delivery::Content;
    if (path.starts_with("data/")) return Delivery::Data;
    throw FormatException("must lie in builtin/, content/ or data/");
}

// `AddFile` passes these over instead of failing on an unknown extension. An `.atlas` is not among
// them, since it is an asset as well as a setting for the images below it.
bool IsSettingsFile(std::string_view path) {
    return path.ends_with(".constants") || path.ends_with(BUNDLE_FILE) || path.ends_with(".png.options");
}

} // namespace

std::vector<std::string> ListSourceFiles(const fs::path& folder) {
    if (!fs::is_directory(folder)) throw engine::IOException(fmt::format("'{}' is not a folder", folder.string()));
    const size_t prefix = (folder / "").native().size();
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string path = entry.path().native().substr(prefix);
        // The test for `/.` also leaves out what lies below a hidden folder, as in
        // `content/.cache/a.png`.
        const bool skipped = path.starts_with('.') || engine::Contains(path, "/.") || path.ends_with(".md");
        if (entry.is_regular_file() && !skipped) paths.push_back(std::move(path));
    }
    // The iterator's order is unspecified. Sorting fixes the order in which files are added, and
    // so which of two clashing files gets the error.
    std::ranges::sort(paths);
    return paths;
}

SourceTree::SourceTree(fs::path folder, Diagnostics& diagnostics)
    : m_Folder(std::move(folder)), m_Diagnostics(diagnostics) {
    std::vector<std::string> paths = ListSourceFiles(m_Folder);
    std::erase_if(paths, [](const std::string& path) { return path.starts_with("tables/"); });
    Declare(std::string(engine::Resources::BuiltInBundleName), {.DeliveredBy = Delivery::BuiltIn, .File = "builtin"});

    for (const auto pass : {&SourceTree::ReadSettings, &SourceTree::AddFile, &SourceTree::AddPart}) {
        for (const std::string& path : paths) m_Diagnostics.Try(path, [&] { (this->*pass)(path); });
    }
}

void SourceTree::ReadSettings(const std::string& path) {
    if (path.ends_with(".constants")) {
        m_Constants.Define(ParseSource(engine::ReadTextFile(m_Folder / path)), path);
    } else if (path.ends_with(BUNDLE_FILE)) {
        ReadBundleFolder(path);
    } else if (path.ends_with(".atlas")) {
        if (DeliveryOf(path) == Delivery::BuiltIn) throw FormatException("an atlas cannot be built in");
        if (!m_AtlasFolders.emplace(FolderOf(path), PackedAsset::NameOf(path)).second) {
            throw FormatException("its folder has another atlas");
        }
    }
}

// The entry is filled before the settings are parsed, so after a syntax error the assets below
// still find this folder and do not each report it as missing. The default name drops the first
// folder: `content/UI/Menus` gives `ui/menus`.
void SourceTree::ReadBundleFolder(const std::string& path) {
    const std::string_view folder = FolderOf(path);
    BundleFolder& bundle = m_BundleFolders[std::string(folder)];
    // Without a slash, `npos + 1` wraps to 0 and the whole path becomes the name.
    bundle.Name = engine::ToLower(folder.substr(folder.find('/') + 1));
    bundle.Settings = {.DeliveredBy = DeliveryOf(path), .File = path};
    if (bundle.Settings.DeliveredBy == Delivery::BuiltIn) throw FormatException("built-in content has no bundles");

    const Json settings = ParseSource(engine::ReadTextFile(m_Folder / path));
    for (const auto& [key, value] : settings.Members()) {
        try {
            if (key == "name") {
                bundle.Name = engine::ToLower(value.AsString());
            } else if (key == "split") {
                bundle.Split = value.AsBool();
            } else if (key == "shipped") {
                bundle.Settings.Shipped = value.AsBool();
            } else if (key == "intro") {
                bundle.Settings.Intro = value.AsBool();
            } else if (key == "maxSizeMB") {
                bundle.Settings.MaxSizeMB = value.AsDouble();
            } else {
                throw FormatException("unknown key");
            }
        } catch (const FormatException& error) {
            m_Diagnostics.Error(path, fmt::format("{}: {}", key, error.what()));
        }
    }
    // A split folder declares nothing here; `BundleFor` declares a bundle for each asset instead.
    // This comes after the loop because "name" may have replaced the default.
    if (!bundle.Split) Declare(bundle.Name, bundle.Settings);
}

// A bundle may neither share its name with another nor lie below or above it, as folders do: `ui`
// collides with `ui/menus`, but not with `ui2`.
void SourceTree::Declare(const std::string& name, const SourceBundle& bundle) {
    if (!engine::IsValidBundleName(name) || engine::Contains(name, " ")) {
        throw FormatException(fmt::format("\"{}\" cannot name a bundle", name));
    }
    for (const auto& [otherName, other] : m_Bundles) {
        if (name == otherName || name.starts_with(otherName + "/") || otherName.starts_with(name + "/")) {
            throw FormatException(
                fmt::format("the bundle \"{}\" collides with \"{}\" of {}", name, otherName, other.File));
        }
    }
    m_Bundles.emplace(name, bundle);
}

// In a split folder this also declares the bundle, so an asset `Boss` below `levels`, outside an
// atlas, gets `levels/boss`. A second call for the same asset would collide with the first, so ask
// once and keep the answer.
std::string SourceTree::BundleFor(const SourceAsset& asset) {
    if (DeliveryOf(asset.Path) == Delivery::BuiltIn) return std::string(engine::Resources::BuiltInBundleName);
    const BundleFolder* folder = FindAbove(m_BundleFolders, asset.Path);
    if (!folder) throw FormatException("no folder above it has a bundle.json");
    if (!folder->Split || !asset.Atlas.empty()) return folder->Name;

    std::string name = fmt::format("{}/{}", folder->Name, engine::ToLower(asset.Name));
    Declare(name, folder->Settings);
    return name;
}

void SourceTree::AddFile(const std::string& path) {
    // Models become several assets, which their own step adds.
    if (IsSettingsFile(path) || path.ends_with(".part") || models::IsModelSource(path)) return;
    const auto* type = std::ranges::find_if(FILE_TYPES, [&](const FileType& t) { return path.ends_with(t.Extension); });
    if (type == std::end(FILE_TYPES)) throw FormatException("unknown kind of file");

    SourceAsset asset;
    asset.Path = path;
    asset.Name = PackedAsset::NameOf(path);
    asset.Kind = type->Kind;
    asset.TypeName = type->TypeName;
    const std::string* atlas = FindAbove(m_AtlasFolders, path);
    if (atlas && asset.Kind == SourceKind::Image) asset.Atlas = *atlas;
    asset.Bundle = BundleFor(asset);
    Insert(asset);
    if (asset.Kind != SourceKind::Atlas) return;

    // `Insert` took a copy, so the same object can now become the twin: `Icons` in `content/ui`
    // adds the path `content/ui/Icons_Low.atlas`, which needs no file.
    asset.Name += LOW_ATLAS_SUFFIX;
    asset.Path = fmt::format("{}/{}.atlas", FolderOf(path), asset.Name);
    asset.Bundle = BundleFor(asset);
    // Set only after `BundleFor`, which in a split folder would otherwise return the folder's name
    // and not declare a bundle for the twin.
    asset.Atlas = PackedAsset::NameOf(path);
    asset.IsLowAtlas = true;
    Insert(asset);
}

void SourceTree::AddPart(const std::string& path) {
    if (!path.ends_with(".part")) return;
    // The name ends at the first dot, so `Hero.stats.part` and `Hero.skills.part` both go into
    // `Hero`.
    const std::string name = engine::Split(PackedAsset::NameOf(path), '.').front();
    const SourceAsset* whole = Find(name);
    // Relies on the order of `SourceKind`, where scenes, templates and data come first.
    if (!whole || whole->Kind > SourceKind::Data) {
        throw FormatException(fmt::format("there is no scene, template or data asset \"{}\"", name));
    }
    m_Assets.at(whole->Path).Parts.push_back(path);
}

// The path is checked before the name is taken, so a refused path leaves no name behind. Unlisted
// assets take no name and are found by path alone. Entries of a `std::map` stay in place, so the
// reference holds while more assets are added.
const SourceAsset& SourceTree::Insert(SourceAsset asset) {
    if (m_Assets.contains(asset.Path)) throw FormatException("there are two assets of this path");
    if (asset.Listed) {
        const auto [other, added] = m_PathsByName.try_emplace(asset.Name, asset.Path);
        if (!added) throw FormatException(fmt::format("the name \"{}\" is taken by {}", asset.Name, other->second));
    }
    const std::string path = asset.Path;
    return m_Assets.emplace(path, std::move(asset)).first->second;
}

const SourceAsset* SourceTree::Add(GeneratedAsset generated) {
    SourceAsset asset;
    asset.Path = generated.Path;
    asset.Name = PackedAsset::NameOf(generated.Path);
    asset.TypeName = generated.TypeName;
    asset.Bundle = generated.Bundle;
    asset.Listed = generated.Listed;
    if (generated.MakeFields) {
        asset.MakeGenerated = std::move(generated.MakeFields);
    } else {
        asset.Generated = std::move(generated.Fields);
    }
    if (generated.IsTemplate) {
        asset.Kind = SourceKind::Template;
        asset.TypeName = PackedAsset::TemplateType;
    }

    const SourceAsset* added = nullptr;
    m_Diagnostics.Try(generated.Path, [&] {
        const SourceBundle* bundle = FindValue(m_Bundles, generated.Bundle);
        // A bundle of this name with another delivery goes to `Declare` as well, which then fails
        // because the name is taken.
        if (!bundle || bundle->DeliveredBy != generated.DeliveredBy) {
            Declare(generated.Bundle, {.DeliveredBy = generated.DeliveredBy, .File = generated.Path});
        }
        added = &Insert(std::move(asset));
    });
    return added;
}

// The asset made here only serves to ask `BundleFor` and is not added, though in a split folder
// its bundle is declared by the call.
std::string SourceTree::BundleOf(std::string_view path, Delivery& delivery) {
    SourceAsset asset;
    asset.Path = path;
    asset.Name = PackedAsset::NameOf(asset.Path);
    asset.Bundle = BundleFor(asset);
    const SourceBundle* bundle = FindValue(m_Bundles, asset.Bundle);
    // A bundle whose declaration failed is not in the map; the path then settles the delivery.
    delivery = bundle ? bundle->DeliveredBy : DeliveryOf(asset.Path);
    return asset.Bundle;
}

// The result is kept, so the maker runs once unless it throws. `Generated` is mutable to allow
// this in a const method.
const Json* SourceAsset::GeneratedFields() const {
    if (!Generated && MakeGenerated) Generated = MakeGenerated();
    return Generated ? &*Generated : nullptr;
}

const SourceAsset* SourceTree::Find(std::string_view nameOrPath) const {
    const std::string* path = FindValue(m_PathsByName, nameOrPath);
    return FindValue(m_Assets, path ? std::string_view(*path) : nameOrPath);
}

Json SourceTree::Parse(std::string_view text) const {
    Json document = ParseSource(text);
    if (!document.IsObject()) throw FormatException("must hold one object");
    m_Constants.Expand(document);
    return document;
}

Json SourceTree::ReadDocument(const SourceAsset& asset) const {
    Json document = Parse(engine::ReadTextFile(m_Folder / asset.Path));
    for (const std::string& part : asset.Parts) {
        // Constants are replaced in each part before it is merged. Parts follow in the order they
        // were added, which sets the order of joined lists.
        m_Diagnostics.Try(part, [&] { MergePart(document, Parse(engine::ReadTextFile(m_Folder / part))); });
    }
    return document;
}

// Only the first key is needed, so constants are left alone: `{Weapon: {}}` gives `Weapon`. An
// empty document leaves the name blank, and a later call would read it again.
void SourceTree::ReadTypeNames() {
    for (auto& [path, asset] : m_Assets) {
        if (!asset.TypeName.empty()) continue;
        m_Diagnostics.Try(path, [&] {
            const Json document = ParseSource(engine::ReadTextFile(m_Folder / path));
            if (document.Size() > 0) asset.TypeName = document.Members().front().first;
        });
    }
}

} // namespace packer
