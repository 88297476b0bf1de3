/*
 * Edits an Android manifest through pugixml: the document is loaded whole, changed in memory at
 * places found by XPath, and written back in one step. Generate drives this for a list of tags,
 * and Apply sends each one to the comment edit or the element edit. Attribute names pass through
 * Qualified, which puts them under the root's prefix for the Android namespace. The save comes
 * after the last tag has succeeded, so edits made before a throw are dropped with the document.
 */
#include "apps/content/manifest/android_manifest.h"

#include <pugixml.hpp>

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/log.h"

#include <sstream>

namespace MasterHarnvik::Configs {

using engine::ArgumentException;

namespace {

constexpr std::string_view Generator = "AndroidManifestGenerator";

// A colon is refused, since Qualified adds the prefix itself: name passes, while android:name and
// 2x do not. Bytes from 0x80 up count as letters, which lets UTF-8 names through undecoded.
bool IsXmlName(std::string_view name) {
    const auto isStart = [](unsigned char c) { return c == '_' || c >= 0x80 || std::isalpha(c); };
    const auto isInner = [&](unsigned char c) { return isStart(c) || c == '-' || c == '.' || std::isdigit(c); };
    return !name.empty() && isStart(name.front()) && std::ranges::all_of(name, isInner);
}

void Apply(AndroidManifest& manifest, const AndroidTag& tag, bool addOrRemove) {
    if (tag.IsComment()) return manifest.AddOrRemoveComment(tag.Path(), tag.Name(), addOrRemove);
    // The fixed true lets an addition overwrite attributes that are already there, and lets a
    // removal take effect.
    manifest.AddOrRemoveTag(tag.Path(), tag.ElementName(), tag.Name(), addOrRemove, true, tag.Attributes());
}

} // namespace

AndroidXmlDocument::AndroidXmlDocument(std::filesystem::path path)
    : m_Document(std::make_unique<pugi::xml_document>()), m_Path(std::move(path)) {
    // The declaration is not loaded because SaveAs writes its own; kept as a node it would be
    // saved as well, and the file would have two.
    const auto result = m_Document->load_file(m_Path.c_str(), pugi::parse_full & ~pugi::parse_declaration);
    if (!result) throw engine::IOException(Concat(m_Path.string(), ": ", result.description()));
}

// Defined here, where xml_document is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
AndroidXmlDocument::~AndroidXmlDocument() = default;

std::filesystem::path AndroidXmlDocument::SaveAs(const std::filesystem::path& path) const {
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    m_Document->save(text, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    engine::WriteFileAtomic(path, text.view());
    return path;
}

// Even a lookup or a removal can change the document in memory here, since a missing declaration
// is added to the root.
std::string AndroidXmlDocument::Qualified(std::string_view attribute) {
    if (!IsXmlName(attribute)) throw ArgumentException(Concat("'", attribute, "' is not an attribute name"));
    constexpr std::string_view Declaration = "xmlns:";
    pugi::xml_node root = m_Document->document_element();
    // The root's own choice of prefix wins: where it binds xmlns:a to the namespace, name becomes
    // a:name.
    for (const pugi::xml_attribute declared : root.attributes()) {
        const std::string_view name = declared.name();
        if (name.starts_with(Declaration) && declared.value() == AndroidXmlNamespace) {
            return Concat(name.substr(Declaration.size()), ":", attribute);
        }
    }
    if (root.attribute("xmlns:android")) throw ArgumentException("The prefix android stands for another namespace");
    root.prepend_attribute("xmlns:android") = std::string(AndroidXmlNamespace).c_str();
    return Concat("android:", attribute);
}

bool AndroidManifest::TryGetSelectedNodes(const std::string& path, pugi::xpath_node_set& nodes) const {
    try {
        nodes = m_Document->select_nodes(path.c_str());
        // The callers rely on document order: FindElement takes the first match, and the removal
        // of a comment takes the last.
        nodes.sort();
        return true;
    } catch (const pugi::xpath_exception& error) {
        engine::Log::Error(Format("[{0}] TryGetSelectedNodes failed trying to select nodes for AndroidManifest\n {1}",
                                  Generator, error.what()));
        return false;
    }
}

void AndroidManifest::AddOrRemoveComment(const std::string& path, const std::string& data, bool addOrRemove) {
    if (addOrRemove) {
        Parent(path).append_child(pugi::node_comment).set_value(data.c_str());
        return;
    }
    // Removal searches at any depth below the path, while an addition goes directly under the
    // first element selected. When no comment is equal, nothing changes and nothing is thrown.
    const pugi::xpath_node_set comments = Select(path + "//comment()");
    for (size_t i = comments.size(); i-- > 0;) {
        const pugi::xml_node comment = comments[i].node();
        if (comment.value() == data && comment.parent().remove_child(comment)) return;
    }
}

void AndroidManifest::AddOrRemoveTag(const std::string& path, const std::string& elementName,
                                     const std::optional<std::string>& name, bool addOrRemove,
                                     bool modifyAttributesIfFound,
                                     std::span<const AndroidTag::AttributesKeyValuePair> attributes) {
    pugi::xml_node element = FindElement(path + "/" + elementName, name);
    if (!addOrRemove) {
        if (element && modifyAttributesIfFound) element.parent().remove_child(element);
        return;
    }

    if (!element) {
        element = Parent(path).append_child(elementName.c_str());
        SetAttribute(element, "name", name);
    }
    for (const auto& [key, value] : attributes) {
        // Without modifyAttributesIfFound, an element that was already there keeps its values, and
        // just the missing or empty attributes are filled in.
        const std::string_view present = element.attribute(Qualified(key).c_str()).value();
        if (modifyAttributesIfFound || present.empty()) SetAttribute(element, key, value);
    }
}

pugi::xpath_node_set AndroidManifest::Select(const std::string& path) const {
    pugi::xpath_node_set nodes;
    if (!TryGetSelectedNodes(path, nodes)) throw ArgumentException(Concat("'", path, "' is not a valid selection"));
    return nodes;
}

pugi::xml_node AndroidManifest::Parent(const std::string& path) const {
    const pugi::xml_node parent = Select(path).first().node();
    // The check turns away an empty selection, and also an attribute or the document node itself,
    // which the path / would give.
    if (parent.type() != pugi::node_element) throw ArgumentException(Concat("'", path, "' selects no element"));
    return parent;
}

pugi::xml_node AndroidManifest::FindElement(const std::string& path, const std::optional<std::string>& name) {
    const std::string nameKey = Qualified("name");
    for (const pugi::xpath_node& candidate : Select(path)) {
        // A missing attribute reads as an empty string, so it cannot match the names that Generate
        // lets through, which are not empty.
        if (!name || candidate.node().attribute(nameKey.c_str()).value() == *name) return candidate.node();
    }
    return {};
}

void AndroidManifest::SetAttribute(pugi::xml_node element, std::string_view key,
                                   const std::optional<std::string>& value) {
    const std::string name = Qualified(key);
    pugi::xml_attribute attribute = element.attribute(name.c_str());
    if (value) {
        (attribute ? attribute : element.append_attribute(name.c_str())).set_value(value->c_str());
    } else {
        // Removing an attribute that is not there does nothing, so a new element without a name
        // can pass through here.
        element.remove_attribute(attribute);
    }
}

void AndroidManifestGenerator::Generate(bool addOrRemove, std::span<const AndroidTag> androidTags,
                                        std::string_view packageName, const std::filesystem::path& basePath) {
    engine::Log::Info(Concat("[AndroidManifestGenerator] Generate ", packageName, " Start"));
    AndroidManifest manifest(GetEditorManifestPath(basePath));
    for (size_t i = 0; i < androidTags.size(); ++i) {
        const AndroidTag& tag = androidTags[i];
        // The index counts from zero, so a failure in the third tag is reported at index 2. The
        // cause fills {3}, which only the last of the three messages contains.
        const auto failure = [&](std::string_view format, std::string_view cause = {}) {
            return ArgumentException(Format(format, Generator, packageName, i, cause));
        };
        if (tag.Path().empty()) throw failure("[{0}] [{1}] The property Path at index {2} is invalid");
        if (tag.Name().empty()) throw failure("[{0}] [{1}] The property Name at index {2} is invalid");
        try {
            Apply(manifest, tag, addOrRemove);
        } catch (const std::exception& error) {
            throw failure(
                "[{0}] [{1}] The androidTags at index {2} is invalid please verify it's path and attributes\n "
                "Exception:{3}",
                error.what());
        }
    }
    manifest.SaveAs(manifest.Path());
    engine::Log::Info(Concat("[AndroidManifestGenerator] Generate ", packageName, " End"));
}

std::filesystem::path AndroidManifestGenerator::GetEditorManifestPath(const std::filesystem::path& basePath) {
    return basePath / "Assets" / "Plugins" / "Android" / "AndroidManifest.xml";
}

} // namespace MasterHarnvik::Configs
