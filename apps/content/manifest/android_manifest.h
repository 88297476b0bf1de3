#pragma once

#include "app/config/package_config.h"

#include <filesystem>
#include <memory>
#include <span>

namespace pugi {
class xml_document;
class xml_node;
class xpath_node_set;
} // namespace pugi

namespace MasterHarnvik::Configs {

using AndroidTag = AndroidManifestTags::AndroidTag;

/// An XML file that uses the Android resource namespace.
class AndroidXmlDocument {
public:
    static constexpr std::string_view AndroidXmlNamespace = "http://schemas.android.com/apk/res/android";

    /// Throws when the file is missing or is not XML.
    explicit AndroidXmlDocument(std::filesystem::path path);
    ~AndroidXmlDocument();

    const std::filesystem::path& Path() const { return m_Path; }
    /// Indented UTF-8 without a byte-order mark. The file is replaced whole or not at all.
    std::filesystem::path SaveAs(const std::filesystem::path& path) const;

protected:
    /// The attribute's name under the prefix that the root gives the namespace, which is declared if it has none.
    std::string Qualified(std::string_view attribute);

    std::unique_ptr<pugi::xml_document> m_Document;

private:
    std::filesystem::path m_Path;
};

/// Edits a manifest. Each edit throws when its XPath is invalid, and an addition also when it selects no parent.
class AndroidManifest : public AndroidXmlDocument {
public:
    using AndroidXmlDocument::AndroidXmlDocument;

    /// Gives the nodes in document order, or logs why it cannot.
    bool TryGetSelectedNodes(const std::string& path, pugi::xpath_node_set& nodes) const;
    /// Adds without looking for an equal comment; removes the last equal one.
    void AddOrRemoveComment(const std::string& path, const std::string& data, bool addOrRemove);
    /// Without a `name`, the first such element is meant. Removal needs `modifyAttributesIfFound` too.
    void AddOrRemoveTag(const std::string& path, const std::string& elementName, const std::optional<std::string>& name,
                        bool addOrRemove, bool modifyAttributesIfFound,
                        std::span<const AndroidTag::AttributesKeyValuePair> attributes);

private:
    pugi::xpath_node_set Select(const std::string& path) const;
    pugi::xml_node Parent(const std::string& path) const;
    pugi::xml_node FindElement(const std::string& path, const std::optional<std::string>& name);
    void SetAttribute(pugi::xml_node element, std::string_view key, const std::optional<std::string>& value);
};

/// Applies a package's entries to the project's manifest.
namespace AndroidManifestGenerator {

/// `basePath` is the project's folder. When an entry fails this throws, and the file stays as it was.
void Generate(bool addOrRemove, std::span<const AndroidTag> androidTags, std::string_view packageName,
              const std::filesystem::path& basePath = std::filesystem::current_path());
std::filesystem::path GetEditorManifestPath(const std::filesystem::path& basePath);

} // namespace AndroidManifestGenerator

} // namespace MasterHarnvik::Configs
