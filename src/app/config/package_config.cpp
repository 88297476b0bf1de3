/*
 * Supplies the parts of the package descriptions that need code: manifest element names, the
 * joined path list and the log output. The log methods differ in their level alone, as each passes
 * its text through Tagged first, so a message can be traced to the package asset it came from.
 */
#include "app/config/package_config.h"

#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"

using namespace MasterHarnvik::Configs;

QUOR_ENUM(AndroidManifestTags::AndroidTag::XMLElementsName, Comment, Activity, MetaData, UsePermission, Provider,
          Receiver, IntentFilter, Category);
QUOR_ENUM(PackageConfigSO::Action, Keep, Remove);

QUOR_REGISTER(AndroidManifestTags::AndroidTag::AttributesKeyValuePair) {
    QUOR_FIELDS(m_Key, m_Value);
}
QUOR_REGISTER(AndroidManifestTags::AndroidTag) {
    QUOR_FIELDS(m_Name, m_Path, m_ElementName, m_Attributes);
}
QUOR_REGISTER(AndroidManifestTags) {
    QUOR_FIELDS(m_AndroidTags);
}
QUOR_REGISTER(PackageConfigSO) {
    QUOR_FIELDS(m_Notes, m_Folders, m_Files, m_Define, m_PreviousName, m_AndroidManifestTags);
}
QUOR_REGISTER(TavorinPackageConfigSO) {
    QUOR_FIELDS(m_Package, m_ReleasePackage, m_TavorinSceneObject, m_AddSceneObjectToScene);
}

// The results are the spellings used in the manifest, which do not follow from the enumerator
// names: UsePermission becomes "uses-permission", with an extra "s". A comment gets a name too, so
// callers that build elements need IsComment to tell the two apart.
std::string AndroidManifestTags::AndroidTag::ElementName() const {
    switch (m_ElementName) {
        case XMLElementsName::Comment: return "comment";
        case XMLElementsName::Activity: return "activity";
        case XMLElementsName::MetaData: return "meta-data";
        case XMLElementsName::UsePermission: return "uses-permission";
        case XMLElementsName::Provider: return "provider";
        case XMLElementsName::Receiver: return "receiver";
        case XMLElementsName::IntentFilter: return "intent-filter";
        case XMLElementsName::Category: return "category";
    }
    // Reached when the stored number matches no enumerator. With no default case above, a compiler
    // can warn about an enumerator that was added without a name.
    throw engine::InvalidOperationException("[AndroidTag] Not a valid XML Element");
}

std::vector<std::string> PackageConfigSO::FoldersAndFiles() const {
    // Works on a copy, so the asset's own folder list does not grow. A path listed in both places
    // appears twice.
    std::vector<std::string> paths = m_Folders;
    paths.insert(paths.end(), m_Files.begin(), m_Files.end());
    return paths;
}

void PackageConfigSO::Log(std::string_view text) const {
    engine::Log::Info(Tagged(text));
}

void PackageConfigSO::LogWarning(std::string_view text) const {
    engine::Log::Warning(Tagged(text));
}

void PackageConfigSO::LogError(std::string_view text) const {
    engine::Log::Error(Tagged(text));
}

void PackageConfigSO::DevException(std::string_view text) const {
    Core::DebugUtil::DevException(Tagged(text));
}

std::string PackageConfigSO::Tagged(std::string_view text) const {
    // For type A, asset B and text "x" this gives "[A][B] x".
    return Concat("[", TypeName(), "][", Name(), "] ", text);
}
