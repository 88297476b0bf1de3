/*
 * Packs source assets into documents and builds them, following references depth first. Compile
 * packs an asset through Pack and PackSource, then builds it with a Linker, whose Link calls
 * Compile again for each asset referred to. Templates are pulled in earlier, during packing,
 * through FindTemplate. The m_States map holds one State per path, and its flags are set before
 * the work starts, which ends recursion through cycles. An exception inside a step becomes an
 * error of that step's asset, and an asset that needs the failed one then fails in turn.
 */
#include "apps/content/pack/asset_compiler.h"

#include <fmt/format.h>

#include "apps/content/pack/name_checks.h"
#include "apps/content/pack/object_source.h"
#include "engine/base/files.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"

namespace packer {

using namespace engine;

/// Links one asset to the tree, and notes where the game will find what it refers to.
class AssetCompiler::Linker : public AssetLinker {
public:
    /// Without a `user`, every asset may be referred to.
    Linker(AssetCompiler& compiler, std::string path, const SourceAsset* user)
        : m_Compiler(compiler), m_Path(std::move(path)), m_User(user) {}

    Ref<Object> Link(const std::string& name, const Type& wanted) override {
        const SourceAsset* target = m_Compiler.m_Tree.Find(name);
        if (!target) throw FormatException(fmt::format("there is no asset \"{}\"", name));
        if (target->Kind == SourceKind::Scene) throw FormatException("a scene cannot be referred to");
        // Checked before the target is compiled, so a forbidden reference is refused without
        // building anything for it. With no user there is no bundle to compare with, and nothing
        // is noted.
        if (m_User) Note(name, *target, wanted);
        // In a cycle of references the target may still be under construction. Compile then
        // returns at once, and Built is whatever BuildAsset has stored there so far; if that is
        // still empty, the reference counts as faulty.
        Ref<Object> built = m_Compiler.Compile(*target).Built;
        if (!built) throw FormatException(fmt::format("{} is faulty", target->Path));
        return built;
    }

    void Report(std::string_view file, std::string_view message) override {
        // The note names the asset being built when the fault lies in another file. Diagnostics
        // ignores notes when it looks for duplicates, so a fault met from two assets is listed
        // once, with the first of them.
        m_Compiler.m_Diagnostics.Error(file, message, file == m_Path ? "" : fmt::format(" (in {})", m_Path));
    }

    void SaveTo(Result& result) const {
        result.Packed->Document.Set("references", Json::Object({m_References.begin(), m_References.end()}));
        result.Dependencies = m_Dependencies;
    }

private:
    Delivery DeliveryOf(const SourceAsset& asset) const {
        // An asset whose bundle is not listed in the tree counts as delivered with the content.
        const SourceBundle* bundle = FindValue(m_Compiler.m_Tree.Bundles(), asset.Bundle);
        return bundle ? bundle->DeliveredBy : Delivery::Content;
    }

    void Note(const std::string& name, const SourceAsset& target, const Type& wanted) {
        const bool builtIn = DeliveryOf(target) == Delivery::BuiltIn;
        // Built-in assets may be used from anywhere; other targets must be delivered the same way
        // as the user.
        if (!builtIn && DeliveryOf(target) != DeliveryOf(*m_User)) {
            throw FormatException(fmt::format("{} is neither built in nor of the same manager", target.Path));
        }
        if (target.Kind == SourceKind::Image && !target.Atlas.empty()) {
            if (!TypeOf<Sprite>().IsA(wanted))
                throw FormatException(target.Path + " is in an atlas, and only a sprite");
            // A sprite in an atlas is found by atlas and sprite name instead of bundle and path,
            // and adds no dependency.
            m_References[name] = Json::Object({{"atlas", target.Atlas}, {"sprite", target.Name}});
            return;
        }
        m_References[name] = Json::Object({{"bundle", target.Bundle}, {"path", target.Path}});
        if (!builtIn && target.Bundle != m_User->Bundle) m_Dependencies.insert(target.Bundle);
    }

    AssetCompiler& m_Compiler;
    std::string m_Path;
    const SourceAsset* m_User;
    std::map<std::string, Json> m_References;
    std::set<std::string> m_Dependencies;
};

AssetCompiler::AssetCompiler(const SourceTree& tree, ArtCache& art, Diagnostics& diagnostics)
    : m_Tree(tree), m_Art(art), m_Diagnostics(diagnostics) {}

const AssetCompiler::Result& AssetCompiler::Compile(const SourceAsset& asset) {
    // The reference stays valid while nested calls add states, because a std::map does not move
    // its elements. Pack and the atlas code rely on this too when they hand out pointers to packed
    // assets.
    State& state = m_States[asset.Path];
    // The flag is raised before packing, so a second or nested call returns the stored state and
    // neither rebuilds nor reports again.
    if (std::exchange(state.BuildTried, true) || !Pack(asset)) return state;

    Linker linker(*this, asset.Path, &asset);
    const std::string name = engine::PackedAsset::NameOf(asset.Path);
    m_Diagnostics.Try(asset.Path, [&] {
        if (asset.Kind == SourceKind::Scene) {
            // Scene roots go to m_Objects only. Built stays empty, in keeping with Link, which
            // refuses scenes.
            for (Ref<SceneObject>& root : BuildSceneObjects(*state.Packed, linker)) {
                if (m_Names) m_Names->Check(root, asset.Path, name + "/" + root->Name());
                m_Objects.push_back(std::move(root));
            }
        } else {
            BuildAsset(*state.Packed, linker, state.Built);
            if (state.Built && m_Names) m_Names->Check(state.Built, asset.Path, name);
        }
    });
    // A template builds a scene object, which is also listed here so that DestroyBuiltObjects
    // reaches it.
    if (Ref<SceneObject> root = Cast<SceneObject>(state.Built)) m_Objects.push_back(std::move(root));
    // Also runs after a failed build, and then saves the references noted up to the fault.
    if (asset.Kind <= SourceKind::Data) linker.SaveTo(state);
    return state;
}

PackedAsset* AssetCompiler::Pack(const SourceAsset& asset) {
    State& state = m_States[asset.Path];
    // Packing is still set only when the asset is reached again from its own packing. If A
    // includes B and B includes A, the throw is caught by B's Try and reported for B; A then fails
    // because B is faulty.
    if (state.Packing) throw FormatException(fmt::format("{} includes itself", asset.Path));
    if (!std::exchange(state.PackTried, true)) {
        state.Packing = true;
        m_Diagnostics.Try(asset.Path, [&] { state.Packed = PackSource(asset); });
        state.Packing = false;
    }
    return state.Packed ? &*state.Packed : nullptr;
}

PackedAsset AssetCompiler::PackSource(const SourceAsset& asset) {
    // Generated fields take the place of a document, so no source is read for such an asset.
    if (const Json* generated = asset.GeneratedFields()) {
        if (asset.Kind == SourceKind::Template) return PackDocument(SourceKind::Template, asset.Path, *generated);
        return {asset.Path, Json::Object({{"type", asset.TypeName}, {"fields", *generated}}), {}};
    }
    switch (asset.Kind) {
        case SourceKind::Image: return PackImage(m_Tree, asset.Path, m_Art);
        case SourceKind::Atlas: return PackAtlasSource(asset);
        case SourceKind::Sound:
        case SourceKind::Binary:
            return {asset.Path, Json::Object({{"type", asset.TypeName}}), {ReadTextFile(m_Tree.Folder() / asset.Path)}};
        default: return PackDocument(asset.Kind, asset.Path, m_Tree.ReadDocument(asset));
    }
}

PackedAsset AssetCompiler::PackAtlasSource(const SourceAsset& atlas) {
    // Only an ordinary atlas has its document read, and that must be empty. A low atlas takes its
    // tag from the Atlas member and shares the sprites of that tag, laid out at half resolution.
    if (!atlas.IsLowAtlas && m_Tree.ReadDocument(atlas).Size() != 0) throw FormatException("an atlas has no settings");
    const std::string& tag = atlas.IsLowAtlas ? atlas.Atlas : atlas.Name;
    std::vector<const PackedAsset*> sprites;
    for (const auto& [path, asset] : m_Tree.Assets()) {
        if (asset.Kind != SourceKind::Image || asset.Atlas != tag) continue;
        // A sprite that failed to build is left out of the pages; Compile has already reported it.
        if (const Result& sprite = Compile(asset); sprite.Built) sprites.push_back(&*sprite.Packed);
    }
    PackedAsset packed = PackAtlas(tag, sprites, atlas.IsLowAtlas, m_Art);
    // PackAtlas gets only the tag, so the path has to be set here.
    packed.Path = atlas.Path;
    return packed;
}

PackedAsset AssetCompiler::PackDocument(SourceKind kind, const std::string& path, const Json& source) {
    if (kind == SourceKind::Data) {
        // The single key is the class: {"Foo": {"a": 1}} becomes type "Foo" with fields {"a": 1}.
        // The size check also guards the call to front below.
        if (source.Size() != 1) throw FormatException("must be { ClassName: { fields } }");
        const auto& [type, fields] = source.Members().front();
        return {path, Json::Object({{"type", type}, {"fields", fields}}), {}};
    }

    const bool isScene = kind == SourceKind::Scene;
    for (const auto& [key, value] : source.Members()) {
        if (isScene && !key.starts_with('/')) throw FormatException(key + ": a scene has only children");
    }
    const auto findTemplate = [this](const std::string& name) -> const PackedAsset& { return FindTemplate(name); };
    Json document = Json::Object({{"type", isScene ? PackedAsset::SceneType : PackedAsset::TemplateType}});
    // Expansion calls back into FindTemplate for each template it needs, so those are packed
    // before this document is finished.
    document.Set("root", ExpandObject(source, PackedAsset::NameOf(path), findTemplate));
    return {path, std::move(document), {}};
}

// Throws in the name of the including document, whose Try reports it. The result points into
// m_States and lives as long as the compiler.
const PackedAsset& AssetCompiler::FindTemplate(const std::string& name) {
    const SourceAsset* asset = m_Tree.Find(name);
    if (!asset || asset->Kind != SourceKind::Template) {
        throw FormatException(fmt::format("there is no template \"{}\"", name));
    }
    const PackedAsset* packed = Pack(*asset);
    if (!packed) throw FormatException(fmt::format("{} is faulty", asset->Path));
    return *packed;
}

// Faults that are thrown pass to the caller, as there is no Try here. The object is not added to
// m_Objects, so DestroyBuiltObjects leaves it alone.
Ref<Object> AssetCompiler::Build(const PackedAsset& packed) {
    Linker linker(*this, packed.Path, nullptr);
    Ref<Object> built;
    BuildAsset(packed, linker, built);
    return built;
}

std::vector<Ref<SceneObject>> AssetCompiler::BuildScene(const PackedAsset& packed) {
    Linker linker(*this, packed.Path, nullptr);
    return BuildSceneObjects(packed, linker);
}

void AssetCompiler::DestroyBuiltObjects() {
    // The list is emptied before the loop, so a second call destroys nothing twice.
    for (const Ref<SceneObject>& root : std::exchange(m_Objects, {})) DestroyImmediate(root);
}

} // namespace packer
