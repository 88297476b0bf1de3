#pragma once

#include "apps/content/pack/asset_compiler.h"
#include "apps/content/pack/pack_context.h"

namespace packer {

class OutputFolder;

/// What the steps of a build see of one source tree: its assets, what it generates, and its faults. Without an output
/// folder the files that steps add are dropped.
class TreeContext : public PackContext {
public:
    TreeContext(SourceTree& tree, AssetCompiler& compiler, Diagnostics& diagnostics, OutputFolder* output = nullptr)
        : m_Tree(tree), m_Compiler(compiler), m_Diagnostics(diagnostics), m_Output(output) {}

    const std::filesystem::path& SourceFolder() const override;
    const AssetInfo* FindAsset(std::string_view nameOrPath) const override;
    Ref<Object> Inspect(std::string_view nameOrPath) override;
    void AddAsset(GeneratedAsset asset) override;
    engine::Json ParseSource(std::string_view path) const override;
    std::string BundleOf(std::string_view path, Delivery& delivery) override;
    void AddFile(std::string path, std::string contents) override;
    void Error(std::string_view file, std::string_view message) override;
    void Warning(std::string_view file, std::string_view message) override;

private:
    SourceTree& m_Tree;
    AssetCompiler& m_Compiler;
    Diagnostics& m_Diagnostics;
    OutputFolder* m_Output;
};

} // namespace packer
