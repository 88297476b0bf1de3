/*
 * Builds engine objects from packed assets, choosing the way by the type named in the document.
 * BuildAsset hands templates to ObjectBuilder; other assets are created first, then published
 * through `result`, and only then have their fields read, so that assets which refer to each other
 * can be linked. Scenes go through BuildSceneObjects, which makes all objects before it reads any
 * fields. ViewAs and WithSubAssets work on finished assets, finding the part of a wanted type or
 * listing what belongs together.
 */
#include "engine/assets/packed_asset.h"

#include <fmt/format.h>

#include "engine/assets/binary_asset.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/object_builder.h"
#include "engine/audio/audio_clip.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

Ref<Texture> BuildTexture(const std::string& name, const std::string& image) {
    auto texture = New<Texture>();
    texture->SetName(name);
    texture->SetEncoded(image);
    return texture;
}

// Shared by lone sprites and those of an atlas, which differ in where the texture and region come
// from.
Ref<Sprite> BuildSprite(const Json& source, const Ref<Texture>& texture, PixelRect region) {
    const auto number = [&](std::string_view key, int index) {
        return static_cast<float>(At(source.At(key).Items(), index).AsDouble());
    };
    auto sprite = New<Sprite>(texture, region);
    sprite->Border = {number("border", 0), number("border", 1), number("border", 2), number("border", 3)};
    sprite->Pivot = {number("pivot", 0), number("pivot", 1)};
    sprite->PixelsPerUnit = static_cast<float>(source.At("pixelsPerUnit").AsDouble());
    return sprite;
}

Ref<Asset> BuildLoneSprite(const PackedAsset& packed) {
    const Ref<Texture> texture = BuildTexture(PackedAsset::NameOf(packed.Path), At(packed.Payloads, 0));
    // Other values of "wrap" and "filter" leave the texture's defaults in place.
    if (packed.Document.At("wrap") == "Repeat") texture->Wrap = TextureWrap::Repeat;
    if (packed.Document.At("filter") == "Point") texture->Filter = TextureFilter::Point;
    // The region is the whole image, so the size is asked for only after the texture has been
    // given its data.
    return BuildSprite(packed.Document, texture, {0, 0, texture->Width(), texture->Height()});
}

Ref<Asset> BuildAtlas(const PackedAsset& packed) {
    auto atlas = New<SpriteAtlas>();
    atlas->Tag = packed.Document.At("tag").AsString();
    std::vector<Ref<Texture>> pages;
    // The pages come first because sprites refer to them by index, and several sprites may share
    // one.
    for (const std::string& image : packed.Payloads) pages.push_back(BuildTexture(atlas->Tag, image));
    for (const Json& source : packed.Document.At("sprites").Items()) {
        // The four numbers are x, y, width and height, in the order of PixelRect.
        const auto region = FromJson<std::vector<int>>(source.At("region"));
        const Ref<Sprite> sprite = BuildSprite(source, At(pages, source.At("page").AsInt64()),
                                               {At(region, 0), At(region, 1), At(region, 2), At(region, 3)});
        // Add is passed nothing but the sprite, so the name has to be set before it.
        sprite->SetName(source.At("name").AsString());
        atlas->Add(sprite);
    }
    return atlas;
}

Ref<Asset> BuildSound(const PackedAsset& packed) {
    auto clip = New<AudioClip>();
    clip->SetEncoded(At(packed.Payloads, 0));
    return clip;
}

/// Complete, but for the fields of a data asset.
Ref<Asset> CreateAsset(const PackedAsset& packed) {
    const std::string& typeName = packed.Document.At("type").AsString();
    // Fields mark a data asset, whatever its type is called; such a document skips the built-in
    // kinds and is looked up as a class.
    if (!packed.Document.Find("fields")) {
        if (typeName == PackedAsset::SpriteType) return BuildLoneSprite(packed);
        if (typeName == PackedAsset::AtlasType) return BuildAtlas(packed);
        if (typeName == PackedAsset::SoundType) return BuildSound(packed);
        if (typeName == PackedAsset::BinaryType) return New<BinaryAsset>(ToBytes(At(packed.Payloads, 0)));
        if (typeName == PackedAsset::ManifestType) return AssetBundleManifest::FromJson(packed.Document.At("bundles"));
    }
    // Also reached by a document without fields whose type is none of the above.
    const Type* type = TypeTable::Find(typeName, TypeOf<Asset>());
    if (!type || !type->CanCreate()) throw FormatException(fmt::format("{}: unknown class of asset", typeName));
    return Cast<Asset>(type->Create());
}

void ReadAssetFields(const PackedAsset& packed, const Json& fields, const Asset& asset, AssetLinker& linker) {
    ReadOptions options = ReadOptions::Authored();
    // A data asset has no objects around it, so each reference is taken for an asset, with or
    // without the '@'.
    options.Resolve = [&](const Json& name, const Type& wanted) { return LinkAsset(linker, name.AsString(), wanted); };
    options.Report = [&](const SerializationException& error) {
        linker.Report(packed.Path,
                      fmt::format("{}{}{}", asset.TypeName(), error.Path().empty() ? ": " : ".", error.what()));
    };
    // Ends the reading of this asset's fields but not its building. Exceptions of other kinds pass
    // through to the caller of BuildAsset.
    try {
        ReadJson(fields, Value::Of(asset), options);
    } catch (const SerializationException& error) {
        options.Report(error);
    }
}

} // namespace

// Drops the folders and the last extension: "ui/Menu.json" gives "Menu".
std::string PackedAsset::NameOf(std::string_view path) {
    return std::filesystem::path(path).stem();
}

std::string PackedAsset::DocumentEntry(std::string_view path) {
    return fmt::format("{}.json", path);
}

// The index is appended to the full path, extension included: payload 1 of "ui/Menu.png" is
// "ui/Menu.png.1".
std::string PackedAsset::PayloadEntry(std::string_view path, size_t index) {
    return fmt::format("{}.{}", path, index);
}

void BuildAsset(const PackedAsset& packed, AssetLinker& linker, Ref<Object>& result) {
    if (packed.Document.At("type").AsString() == PackedAsset::TemplateType) {
        ObjectBuilder builder(packed, linker);
        // A template's root always gets an object and has no parent, so there is a first element
        // unless CreateObjects throws. The result is set before ReadFields, which may lead back to
        // this template.
        result = builder.CreateObjects(false).front();
        return builder.ReadFields();
    }
    const Ref<Asset> asset = CreateAsset(packed);
    asset->SetName(PackedAsset::NameOf(packed.Path));
    result = asset;
    if (const Json* fields = packed.Document.Find("fields")) ReadAssetFields(packed, *fields, *asset, linker);
    // Comes last, so that the asset sees its fields already read; templates do not get this call.
    asset->OnLoaded();
}

std::vector<Ref<SceneObject>> BuildSceneObjects(const PackedAsset& packed, AssetLinker& linker) {
    ObjectBuilder builder(packed, linker);
    std::vector<Ref<SceneObject>> roots = builder.CreateObjects(true);
    builder.ReadFields();
    return roots;
}

// Nothing is moved out of `packed` as a whole: the builder keeps a reference and empties the
// document piece by piece, so the caller is left with a hollow one.
std::vector<Ref<SceneObject>> BuildSceneObjects(PackedAsset&& packed, AssetLinker& linker) {
    ObjectBuilder builder(packed, linker, true);
    std::vector<Ref<SceneObject>> roots = builder.CreateObjects(true);
    builder.ReadFields();
    return roots;
}

Ref<Object> ViewAs(const Ref<Object>& asset, const Type& type) {
    if (!asset) return nullptr;
    if (asset->GetType().IsA(type)) return asset;
    // Only the components of the root are considered, not those of objects below it.
    if (const Ref<SceneObject> root = Cast<SceneObject>(asset)) return root->GetComponent(type);
    // A sprite without a texture ends in null through the first check of the nested call.
    if (const Ref<Sprite> sprite = Cast<Sprite>(asset)) return ViewAs(sprite->GetTexture(), type);
    return nullptr;
}

std::vector<Ref<Object>> WithSubAssets(const Ref<Object>& asset) {
    if (!asset) return {};
    // A set, because sprites of an atlas often share a page: three sprites on one page give five
    // parts, the atlas included.
    OrderedSet<Ref<Object>> parts{asset};
    const auto addSprite = [&](const Ref<Sprite>& sprite) {
        parts.insert(sprite);
        if (sprite->GetTexture()) parts.insert(sprite->GetTexture());
    };
    if (const Ref<Sprite> sprite = Cast<Sprite>(asset)) addSprite(sprite);
    if (const Ref<SpriteAtlas> atlas = Cast<SpriteAtlas>(asset)) {
        for (const auto& [name, sprite] : atlas->Sprites()) addSprite(sprite);
    }
    return {parts.begin(), parts.end()};
}

} // namespace engine
