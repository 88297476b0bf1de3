/*
 * Turns authored text, or named sources under "assets", into live objects and scenes for tests,
 * with the packer's own compiler. One shared StarterContent holds the source tree, the compiler
 * and their diagnostics; the free functions at the end pass their work to it and cast or place
 * what comes back. Each build or load ends in Checked, which turns the errors gathered on the way
 * into an exception.
 */
#include "support/content.h"

#include <fmt/format.h>

#include "apps/content/models/model.h"
#include "apps/content/pack/asset_compiler.h"
#include "apps/content/pack/tree_context.h"
#include "engine/assets/scene_loader.h"
#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace test {

using namespace engine;
using packer::SourceKind;

namespace {

class StarterContent {
public:
    // Models become assets of their own before anything is asked for.
    StarterContent() { models::PackModels(m_Context); }

    static StarterContent& Get() {
        // Made on the first call and never deleted, so the models are packed once per process and
        // nothing here is destroyed at exit.
        static StarterContent& content = *new StarterContent;
        return content;
    }

    Ref<Object> Build(SourceKind kind, std::string_view source, std::string_view name) {
        return Checked(m_Compiler.Build(Pack(kind, source, name)));
    }

    Ref<Scene> OpenLiteral(std::string_view source, std::string_view name) {
        return Open(Pack(SourceKind::Scene, source, name));
    }

    Ref<Object> Load(std::string_view name) { return Checked(Compile(name).Built); }
    Ref<Scene> OpenStarter(std::string_view name) { return Open(Checked(Compile(name).Packed).value()); }
    void CompileOnly(std::string_view name) { Checked(Compile(name).Packed.has_value()); }

private:
    PackedAsset Pack(SourceKind kind, std::string_view source, std::string_view name) {
        // A literal has no file, so it gets a made-up path: "Object" is packed as
        // "Object.literal".
        return m_Compiler.PackDocument(kind, fmt::format("{}.literal", name), m_Tree.Parse(source));
    }

    const packer::AssetCompiler::Result& Compile(std::string_view name) {
        const packer::SourceAsset* asset = m_Tree.Find(name);
        if (!asset) throw KeyNotFoundException(fmt::format("assets/ has no \"{}\"", name));
        return m_Compiler.Compile(*asset);
    }

    Ref<Scene> Open(const PackedAsset& scene) {
        return OpenScene(PackedAsset::NameOf(scene.Path), Checked(m_Compiler.BuildScene(scene)),
                         SceneLoadMode::Additive);
    }

    template <class T>
    T Checked(T result) {
        // By now the argument has been evaluated, so its errors are in. Taking them out leaves the
        // list empty, and one bad source can't fail the next build.
        const packer::Diagnostics found = std::exchange(m_Diagnostics, {});
        if (found.HasErrors()) throw FormatException(Join("\n", found.Errors()));
        return result;
    }

    // Declared first because the members below are constructed with references to it; the tree,
    // compiler and context likewise depend on those above them.
    packer::Diagnostics m_Diagnostics;
    packer::ArtCache m_Art;
    packer::SourceTree m_Tree{"assets", m_Diagnostics};
    packer::AssetCompiler m_Compiler{m_Tree, m_Art, m_Diagnostics};
    packer::TreeContext m_Context{m_Tree, m_Compiler, m_Diagnostics};
};

} // namespace

Ref<SceneObject> BuildTemplate(std::string_view source, std::string_view name) {
    return Cast<SceneObject>(StarterContent::Get().Build(SourceKind::Template, source, name));
}

Ref<SceneObject> BuildObject(std::string_view source, const Ref<Transform>& parent) {
    Ref<SceneObject> object = BuildTemplate(source, "Object");
    if (parent) {
        // False keeps the authored position, rotation and scale as local values under the parent.
        object->GetTransform()->SetParent(parent, false);
    } else {
        Scene::Active()->Add(object);
    }
    return object;
}

Ref<Scene> BuildScene(std::string_view source, std::string_view name) {
    return StarterContent::Get().OpenLiteral(source, name);
}

void ReadAuthored(std::string_view text, const engine::Value& target, const Ref<Object>& asset) {
    engine::ReadOptions options = engine::ReadOptions::Authored();
    // Every reference in the text resolves to the one asset given, whatever name or type it asks
    // for.
    options.Resolve = [&](const engine::Json&, const engine::Type&) { return asset; };
    engine::ReadJson(engine::Json::Parse(text), target, options);
}

Ref<Object> BuildAsset(std::string_view source, std::string_view name) {
    return StarterContent::Get().Build(SourceKind::Data, source, name);
}

Ref<Object> LoadStarterAsset(std::string_view name, const Type& type) {
    Ref<Object> asset = ViewAs(StarterContent::Get().Load(name), type);
    // An asset of another type throws here, so callers never get null.
    if (!asset) throw InvalidCastException(fmt::format("\"{}\" is no {}", name, type.Name()));
    return asset;
}

Ref<SceneObject> InstantiateStarter(std::string_view name, const Ref<Transform>& parent) {
    return Instantiate(LoadStarterAsset<SceneObject>(name), parent);
}

Ref<Scene> LoadStarterScene(std::string_view name) {
    return StarterContent::Get().OpenStarter(name);
}

void CompileStarter(std::string_view name) {
    StarterContent::Get().CompileOnly(name);
}

} // namespace test
