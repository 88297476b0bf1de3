/*
 * Keeps a tool's reports in the engine's preferences, in the editor only. Elsewhere a read gives
 * an empty text and writes and deletes do nothing, so `LockEditor` finds no lock there.
 */
#include "core/util/lock_editor.h"

#include "core/build_config.h"
#include "engine/assets/resources.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/storage/preferences.h"

QUOR_ENUM(Core::LockEditorBase::ReportType, Summary, Full);

namespace Core {

// Reports are found again only under the same path, type name and report type; renaming a tool's
// type leaves its old reports behind.
std::string LockEditorBase::KeyOf(const engine::Type& owner, ReportType reportType) {
    return Concat(engine::Resources::PackagedAssetsPath(), owner.Name(), reportType);
}

std::string LockEditorBase::Read(const std::string& key) {
    return BuildConfig::Current().IsEditor ? engine::Preferences::GetString(key) : std::string();
}

void LockEditorBase::Write(const std::string& key, const std::string& text) {
    if (BuildConfig::Current().IsEditor) engine::Preferences::SetString(key, text);
}

void LockEditorBase::Delete(const std::string& key) {
    if (BuildConfig::Current().IsEditor) engine::Preferences::DeleteKey(key);
}

} // namespace Core
