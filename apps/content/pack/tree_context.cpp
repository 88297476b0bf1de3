/*
 * Joins the parts of one build behind the PackContext interface. Lookups, parsing and generated
 * assets go to the source tree, inspection goes on to the compiler, and faults go to the
 * diagnostics. It holds references and a plain pointer and owns nothing, so all of them must
 * outlive it.
 */
#include "apps/content/pack/tree_context.h"

#include "apps/content/pack/output_folder.h"
#include "engine/base/files.h"

namespace packer {

const std::filesystem::path& TreeContext::SourceFolder() const {
    return m_Tree.Folder();
}

const AssetInfo* TreeContext::FindAsset(std::string_view nameOrPath) const {
    return m_Tree.Find(nameOrPath);
}

Ref<Object> TreeContext::Inspect(std::string_view nameOrPath) {
    // An unknown name gives null here, before the compiler is asked.
    const SourceAsset* asset = m_Tree.Find(nameOrPath);
    return asset ? m_Compiler.Compile(*asset).Built : nullptr;
}

void TreeContext::AddAsset(GeneratedAsset asset) {
    m_Tree.Add(std::move(asset));
}

engine::Json TreeContext::ParseSource(std::string_view path) const {
    return m_Tree.Parse(engine::ReadTextFile(SourceFolder() / path));
}

std::string TreeContext::BundleOf(std::string_view path, Delivery& delivery) {
    return m_Tree.BundleOf(path, delivery);
}

void TreeContext::AddFile(std::string path, std::string contents) {
    if (m_Output) m_Output->Add(path, contents);
}

void TreeContext::Error(std::string_view file, std::string_view message) {
    m_Diagnostics.Error(file, message);
}

void TreeContext::Warning(std::string_view file, std::string_view message) {
    m_Diagnostics.Warning(file, message);
}

} // namespace packer
