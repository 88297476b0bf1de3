#pragma once

#include "engine/scene/asset.h"

#include <optional>
#include <string>
#include <vector>

namespace MasterHarnvik::Configs {

/// The entries that a package needs in the Android manifest.
struct AndroidManifestTags {
    /// One element or comment.
    class AndroidTag {
        QUOR_TYPE(AndroidTag);

    public:
        enum class XMLElementsName {
            Comment,
            Activity,
            MetaData,
            UsePermission,
            Provider,
            Receiver,
            IntentFilter,
            Category
        };

        struct AttributesKeyValuePair {
            /// Without the "android:" prefix.
            std::string m_Key;
            /// Absent removes the attribute.
            std::optional<std::string> m_Value;
        };

        /// An element's `android:name`, or a comment's text.
        const std::string& Name() const { return m_Name; }
        /// The XPath of the parent.
        const std::string& Path() const { return m_Path; }
        const std::vector<AttributesKeyValuePair>& Attributes() const { return m_Attributes; }
        /// Throws for a kind that has no name.
        std::string ElementName() const;
        bool IsComment() const { return m_ElementName == XMLElementsName::Comment; }

    private:
        std::string m_Name;
        std::string m_Path;
        XMLElementsName m_ElementName = XMLElementsName::Activity;
        std::vector<AttributesKeyValuePair> m_Attributes;
    };

    std::vector<AndroidTag> m_AndroidTags;
};

/// Describes one SDK package for the build tooling; the running game never reads it.
class PackageConfigSO : public engine::DataAsset {
    QUOR_TYPE(PackageConfigSO);

public:
    enum class Action { Keep, Remove };

    const std::string& Define() const { return m_Define; }
    const std::string& Notes() const { return m_Notes; }
    const std::vector<AndroidManifestTags::AndroidTag>& GetAndroidTags() const {
        return m_AndroidManifestTags.m_AndroidTags;
    }
    /// The folders, then the files.
    std::vector<std::string> FoldersAndFiles() const;

    void Log(std::string_view text) const;
    void LogWarning(std::string_view text) const;
    void LogError(std::string_view text) const;
    void DevException(std::string_view text) const;

private:
    std::string Tagged(std::string_view text) const;

    std::string m_Notes;
    std::vector<std::string> m_Folders;
    std::vector<std::string> m_Files;
    std::string m_Define;
    std::string m_PreviousName;
    AndroidManifestTags m_AndroidManifestTags;
};

/// The package of the streaming service's SDK.
class TavorinPackageConfigSO : public PackageConfigSO {
    QUOR_TYPE(TavorinPackageConfigSO);

    std::string m_Package;
    std::string m_ReleasePackage;
    std::string m_TavorinSceneObject = "Packages/Tavorin/Runtime/TavorinSdk.template";
    std::string m_AddSceneObjectToScene;
};

} // namespace MasterHarnvik::Configs
