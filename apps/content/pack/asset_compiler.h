#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "apps/content/pack/art.h"
#include "apps/content/pack/source_tree.h"
#include "engine/assets/packed_asset.h"

namespace packer {

class NameChecks;

/// Packs the assets of a tree on demand, each once, and checks each by building it as the game would. Faults go to
/// the diagnostics.
class AssetCompiler {
public:
    struct Result {
        /// Absent when the source cannot be read at all.
        std::optional<engine::PackedAsset> Packed;
        /// Dormant; empty for a scene.
        Ref<Object> Built;
        /// The other bundles that it refers into.
        std::set<std::string> Dependencies;
    };

    AssetCompiler(const SourceTree& tree, ArtCache& art, Diagnostics& diagnostics);

    const Result& Compile(const SourceAsset& asset);

    /// For a source that is not a file of the tree, and may refer to any of its assets. Throws.
    engine::PackedAsset PackDocument(SourceKind kind, const std::string& path, const engine::Json& source);
    Ref<Object> Build(const engine::PackedAsset& packed);
    std::vector<Ref<engine::SceneObject>> BuildScene(const engine::PackedAsset& packed);

    /// Destroys the scenes and templates that were built.
    void DestroyBuiltObjects();
    /// From now on, what each asset names by text is checked as it is built.
    void CheckNames(NameChecks& checks) { m_Names = &checks; }

private:
    class Linker;

    struct State : Result {
        bool Packing = false;
        bool PackTried = false;
        bool BuildTried = false;
    };

    engine::PackedAsset* Pack(const SourceAsset& asset);
    engine::PackedAsset PackSource(const SourceAsset& asset);
    engine::PackedAsset PackAtlasSource(const SourceAsset& atlas);
    const engine::PackedAsset& FindTemplate(const std::string& name);

    const SourceTree& m_Tree;
    ArtCache& m_Art;
    Diagnostics& m_Diagnostics;
    std::map<std::string, State> m_States;
    std::vector<Ref<engine::SceneObject>> m_Objects;
    NameChecks* m_Names = nullptr;
};

} // namespace packer
