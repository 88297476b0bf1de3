#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/ref.h"

namespace engine {

class SceneObject;
class Type;

/// An asset as a bundle holds it. The document has a "type", and "references" that say where each asset that it names
/// lies: `{"bundle", "path"}` or `{"atlas", "sprite"}`. The rest depends on the type:
///
/// - a scene or template has a "root" object. An object has a "key", "children" and "components", and may have "name",
///   "active", "layer", "tag", "position", "rotation" and "scale". A component has a "type" and "layers" of "fields",
///   read in order; a layer that came with an included template names that "file". Its "scope" says how many levels
///   above the object the root of its file lies.
/// - a sprite has "border", "pivot", "pixelsPerUnit", "wrap" and "filter", and its image as the payload.
/// - an atlas has a "tag" and "sprites", each with "name", "page" and "region" too, and its pages as the payloads.
/// - any other has "fields".
struct PackedAsset {
    static constexpr std::string_view IndexEntry = "index.json";

    static constexpr std::string_view SceneType = "Scene";
    static constexpr std::string_view TemplateType = "SceneObject";
    static constexpr std::string_view SpriteType = "Sprite";
    static constexpr std::string_view AtlasType = "SpriteAtlas";
    static constexpr std::string_view SoundType = "AudioClip";
    static constexpr std::string_view BinaryType = "BinaryAsset";
    static constexpr std::string_view ManifestType = "AssetBundleManifest";

    static std::string NameOf(std::string_view path);
    static std::string DocumentEntry(std::string_view path);
    static std::string PayloadEntry(std::string_view path, size_t index);

    std::string Path;
    Json Document;
    std::vector<std::string> Payloads;
};

/// What building an asset needs from its surroundings.
class AssetLinker {
public:
    virtual ~AssetLinker() = default;

    /// The asset of that name, whatever its type. Throws when there is none.
    virtual Ref<Object> Link(const std::string& name, const Type& wanted) = 0;
    /// Building goes on after a fault in a field, so that one mistake neither hides the next nor costs a whole scene.
    virtual void Report(std::string_view file, std::string_view message) = 0;
};

/// Builds anything but a scene; throws when there is nothing to build. `result` is set before any reference is
/// followed, so that assets may refer to each other.
void BuildAsset(const PackedAsset& packed, AssetLinker& linker, Ref<Object>& result);
/// The dormant root objects of a scene.
std::vector<Ref<SceneObject>> BuildSceneObjects(const PackedAsset& packed, AssetLinker& linker);
/// The same, letting go of the fields of each component of the document once they are read.
std::vector<Ref<SceneObject>> BuildSceneObjects(PackedAsset&& packed, AssetLinker& linker);

/// The asset itself, a component of a template's root or a sprite's texture: whichever is a `type`, or none.
Ref<Object> ViewAs(const Ref<Object>& asset, const Type& type);
/// The asset first, then those that were built with it.
std::vector<Ref<Object>> WithSubAssets(const Ref<Object>& asset);

} // namespace engine
