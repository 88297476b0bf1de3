#include "apps/content/pack/packer.h"

#include <fmt/format.h>

#include "apps/content/models/model.h"
#include "apps/content/pack/name_checks.h"
#include "apps/content/pack/publisher.h"
#include "apps/content/pack/tree_context.h"
#include "apps/content/tables/packed_assets.h"
#include "engine/base/files.h"
#include "engine/text/language_source.h"

namespace packer {

namespace fs = std::filesystem;
using engine::Hash128;

namespace {

/// The sources, and this program: its classes and checks decide what is valid.
Hash128 DigestInputs(const fs::path& sourceFolder) {
    const fs::path program = "/proc/self/exe";
    std::string digests =
        fmt::format("{} {}", fs::file_size(program), fs::last_write_time(program).time_since_epoch().count());
    for (const std::string& path : ListSourceFiles(sourceFolder)) {
        digests += path + Hash128::Compute(engine::ReadTextFile(sourceFolder / path)).ToString();
    }
    return Hash128::Compute(digests);
}

/// The keys of all texts of a tree, and of those that are built in; none when it has no texts at all, and so is not
/// translated.
std::optional<KeySets> TermsOf(const SourceTree& tree, AssetCompiler& compiler) {
    std::optional<KeySets> keys;
    for (const auto& [path, asset] : tree.Assets()) {
        if (asset.Kind != SourceKind::Data) continue;
        const auto source = Cast<engine::LanguageSource>(compiler.Compile(asset).Built);
        if (!source) continue;
        if (!keys) keys.emplace();
        for (const auto& [term, translations] : source->Terms) {
            keys->All.insert(term);
            if (path.starts_with("builtin/")) keys->BuiltIn.insert(term);
        }
    }
    return keys;
}

class PackRun {
public:
    PackRun(const fs::path& sourceFolder, OutputFolder& output, ArtCache& art)
        : m_Output(output),
          m_Tree(sourceFolder, m_Diagnostics),
          m_Compiler(m_Tree, art, m_Diagnostics),
          m_Context(m_Tree, m_Compiler, m_Diagnostics, &output) {}
    PackRun(const PackRun&) = delete;
    PackRun& operator=(const PackRun&) = delete;
    ~PackRun() { m_Compiler.DestroyBuiltObjects(); }

    PackReport Run() {
        m_Compiler.CheckNames(m_Names);
        // First, so that the tables' checks of the assets that cells name see those of the models too.
        m_Diagnostics.Try("models", [&] { models::PackModels(m_Context); });
        // The checks of cells and fields that name assets go by their classes.
        m_Tree.ReadTypeNames();
        bool rowsKnown = false;
        if (fs::is_directory(m_Tree.Folder() / "tables")) {
            const size_t earlier = m_Diagnostics.Errors().size();
            m_Diagnostics.Try("tables", [&] { PackTables(m_Context); });
            // Rows can only be looked up in tables that imported whole; a fault elsewhere does not matter.
            rowsKnown = m_Diagnostics.Errors().size() == earlier;
        }
        // The checks of fields that name assets look them up here.
        const tables::PackedAssets assets(m_Context);
        m_Names.CheckMarks(rowsKnown);
        for (const auto& [path, asset] : m_Tree.Assets()) m_Compiler.Compile(asset);
        if (const auto terms = TermsOf(m_Tree, m_Compiler)) m_Names.CheckKeys(*terms);
        Publisher publisher(m_Tree, m_Compiler, m_Output, m_Diagnostics);
        publisher.Gather();
        if (!m_Diagnostics.HasErrors()) publisher.Publish();
        return {m_Diagnostics.Errors(), m_Diagnostics.Warnings(), {}};
    }

private:
    OutputFolder& m_Output;
    Diagnostics m_Diagnostics;
    SourceTree m_Tree;
    AssetCompiler m_Compiler;
    TreeContext m_Context;
    NameChecks m_Names{m_Diagnostics};
};

} // namespace

PackReport Build(const fs::path& sourceFolder, const fs::path& outputFolder) {
    if (outputFolder.empty()) throw engine::IOException("The output folder has no name");
    OutputFolder output(outputFolder);
    const Hash128 inputs = DigestInputs(sourceFolder);
    if (output.IsUpToDate(inputs)) return {};

    ArtCache art(output.CacheFolder() / "art");
    PackReport report = PackRun(sourceFolder, output, art).Run();
    if (report.Errors.empty()) {
        report.Written = output.Commit(inputs);
        art.Prune();
    }
    return report;
}

PackReport Validate(const fs::path& sourceFolder) {
    OutputFolder nowhere({});
    ArtCache art;
    return PackRun(sourceFolder, nowhere, art).Run();
}

} // namespace packer
