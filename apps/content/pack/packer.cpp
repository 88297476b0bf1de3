#include "apps/content/pack/packer.h"

#include <fmt/format.h>

#include "apps/content/pack/publisher.h"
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

class PackRun : public PackContext {
public:
    PackRun(const fs::path& sourceFolder, OutputFolder& output, ArtCache& art)
        : m_Output(output), m_Tree(sourceFolder, m_Diagnostics), m_Compiler(m_Tree, art, m_Diagnostics) {}
    PackRun(const PackRun&) = delete;
    PackRun& operator=(const PackRun&) = delete;
    ~PackRun() override { m_Compiler.DestroyBuiltObjects(); }

    PackReport Run() {
        if (fs::is_directory(SourceFolder() / "tables")) {
            m_Tree.ReadTypeNames();
            m_Diagnostics.Try("tables", [&] { PackTables(*this); });
        }
        for (const auto& [path, asset] : m_Tree.Assets()) m_Compiler.Compile(asset);
        if (!m_Diagnostics.HasErrors()) Publisher(m_Tree, m_Compiler, m_Output, m_Diagnostics).Publish();
        return {m_Diagnostics.Errors(), m_Diagnostics.Warnings(), {}};
    }

    const fs::path& SourceFolder() const override { return m_Tree.Folder(); }
    const AssetInfo* FindAsset(std::string_view nameOrPath) const override { return m_Tree.Find(nameOrPath); }

    Ref<Object> Inspect(std::string_view nameOrPath) override {
        const SourceAsset* asset = m_Tree.Find(nameOrPath);
        return asset ? m_Compiler.Compile(*asset).Built : nullptr;
    }

    void AddAsset(GeneratedAsset asset) override { m_Tree.Add(std::move(asset)); }
    void AddFile(std::string path, std::string contents) override { m_Output.Add(path, contents); }
    void Error(std::string_view file, std::string_view message) override { m_Diagnostics.Error(file, message); }
    void Warning(std::string_view file, std::string_view message) override { m_Diagnostics.Warning(file, message); }

private:
    OutputFolder& m_Output;
    Diagnostics m_Diagnostics;
    SourceTree m_Tree;
    AssetCompiler m_Compiler;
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
