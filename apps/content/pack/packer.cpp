#include "apps/content/pack/packer.h"

#include <fmt/format.h>

#include "apps/content/models/model.h"
#include "apps/content/pack/publisher.h"
#include "apps/content/pack/tree_context.h"
#include "engine/base/files.h"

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
        if (fs::is_directory(m_Tree.Folder() / "tables")) {
            m_Tree.ReadTypeNames();
            m_Diagnostics.Try("tables", [&] { PackTables(m_Context); });
            if (!m_Diagnostics.HasErrors()) m_Compiler.CheckRowReferences();
        }
        m_Diagnostics.Try("models", [&] { models::PackModels(m_Context); });
        for (const auto& [path, asset] : m_Tree.Assets()) m_Compiler.Compile(asset);
        if (!m_Diagnostics.HasErrors()) Publisher(m_Tree, m_Compiler, m_Output, m_Diagnostics).Publish();
        return {m_Diagnostics.Errors(), m_Diagnostics.Warnings(), {}};
    }

private:
    OutputFolder& m_Output;
    Diagnostics m_Diagnostics;
    SourceTree m_Tree;
    AssetCompiler m_Compiler;
    TreeContext m_Context;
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
