/*
 * Collects facts about the account, build, data and device into text for the debug overlay, the
 * clipboard and a bug-report mail. The core line is appended to the shared line builder and left
 * there, so its caller can add more before finishing it. The clipboard text extends that line,
 * while the mail body is assembled separately with one labelled fact per line. The copy and mail
 * actions are also registered as the system popup's developer tools.
 */
#include "debug/overlays/debug_util.h"

#include "account/account_record.h"
#include "account/quor_account.h"
#include "analytics/telemetry/hlogs.h"
#include "app/config/build_settings.h"
#include "app/config/endpoint.h"
#include "app/config/endpoint_manager.h"
#include "app/login/data_variant_director.h"
#include "content/bundles/data_abm.h"
#include "core/game_util.h"
#include "core/logging/exceptions.h"
#include "core/logging/str.h"
#include "data/tables/db_manager.h"
#include "data/variants/quor_data_variants.h"
#include "engine/base/format.h"
#include "engine/base/registered.h"
#include "engine/base/strings.h"
#include "engine/base/version.h"
#include "engine/device/clipboard.h"
#include "engine/device/system_info.h"
#include "engine/gfx/graphics.h"
#include "engine/storage/settings.h"
#include "fx/quality/quality_manager.h"
#include "fx/quality/quality_setting_data.h"
#include "platform/device/core_web_util.h"
#include "ui/popups/system_popup.h"

namespace Str = Core::Str;

namespace DebugUtil {
namespace {

constexpr const char* Unknown = "?";
constexpr const char* GraphicsApi = "OpenGL ES 3";
constexpr const char* DefaultBugSubject = "New bug: please open a ticket";

std::string UserID() {
    // The account is asked for only if its director already exists, so a report made early in
    // startup shows the placeholder.
    return Director::Exists<QuorAccount>() ? QuorAccount::User()->ID() : Unknown;
}

std::string BackendPlayerID() {
    if (!Director::Exists<AccountRecordDirector>()) return Unknown;
    const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
    // A missing director, a missing record and an empty ID all end in the same placeholder.
    return record && !record->BackendPlayerID().empty() ? record->BackendPlayerID() : Unknown;
}

/// A variant's display name, or else its capitals and digits in lower case: "SpringSale2" gives "ss2".
std::string VariantShortName(const std::string& variant) {
    const QuorDataVariants::QuorDataVariant* known = nullptr;
    if (QuorDataVariants::TryGet(variant, known) && !known->DebugDisplayName().empty())
        return known->DebugDisplayName();
    std::string shortName;
    for (const char c : variant) {
        // The ranges are plain ASCII, so the locale has no effect. A name such as "default", with
        // neither capitals nor digits, gives an empty result.
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            shortName += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return shortName;
}

} // namespace

// Does not finish the builder: the caller must do so, or the text would run into the next line
// built.
void AddCoreDebugInfoToStr() {
    // The groups are the letters A to T, or '?' for none.
    const Ref<DataVariantDirector> variants = Director::Get<DataVariantDirector>();
    const std::string group(1, static_cast<char>(variants ? variants->TestGroup() : DataVariantDirector::NA_CHAR));
    const bool participates = variants && variants->IsParticipating();
    // User 42 in group B who takes part gives "uid: 42-Bp:True"; without a variant director the
    // end reads "-?p:False".
    Str::Add("uid: ", UserID(), "-", group, "p:", participates ? "True" : "False");

    const Ref<BuildSettings> build = BuildSettings::Instance();
    Str::Add(" env: ", build->BuildEnv(), ".", GameUtil::IsTavorinBuild() ? "tav" : "f2p",
             " svn: ", engine::ToString(build->SvnRevision), " bld: ", engine::ToString(build->BuildNumber()));

    // The version comes from the bundle and the variant from the tables, so the part appears only
    // when both are available.
    if (DataABM::Exists() && DBManager::IsDataAvailable()) {
        Str::Add(" data: ", engine::ToString(DataABM::Instance()->Version()), ".",
                 VariantShortName(DBManager::Variant()));
    }
    // With no quality tier applied yet, the part is left out.
    if (Ref<QualitySettingData> quality; QualityManager::TryGetAppliedQuality(quality)) {
        Str::Add(" qlty: ", quality->ID());
    }
}

std::string GetDebugInfo() {
    AddCoreDebugInfoToStr();
    // The leading space matters, as this continues the core line.
    Str::Add(" mod: ", engine::SystemInfo::DeviceModel());
    Str::AddNewLine(ExceptionHandler::SystemPopupError());
    Str::AddNewLine(Harnvik::HLogs::ViewURL());
    return Str::Finish();
}

void CopyDebugInfoToClipboard() {
    engine::Clipboard::SetText(GetDebugInfo());
}

std::string BugEmailBody() {
    Str::AddNewLine("");
    Str::AddNewLine("Do not modify anything below here");
    Str::AddNewLine("=========");
    Str::AddNewLine("UID: ", UserID());
    Str::AddNewLine("PUID: ", BackendPlayerID());
    Str::AddNewLine("SVN: ", engine::ToString(BuildSettings::Instance()->SvnRevision));
    Str::AddNewLine("Version: ", engine::ApplicationVersion);
    // Without a current endpoint there is no data bundle version to ask for, so the mail lacks
    // that line.
    if (Ref<Endpoint> endpoint; EndpointManager::TryGetCurrentEndpoint(endpoint)) {
        Str::AddNewLine("ABV: ", engine::ToString(endpoint->GetDataBundleVersion()));
    }
    Str::AddNewLine("Device Model: ", engine::SystemInfo::DeviceModel());
    // The device name is queried, but the graphics API beside it is a fixed text.
    Str::AddNewLine("GPU Model: ", engine::Graphics::DeviceName(), " ", GraphicsApi);
    Str::AddNewLine("OS: ", engine::SystemInfo::OperatingSystem());
    Str::AddNewLine(ExceptionHandler::SystemPopupError());
    Str::AddNewLine(Harnvik::HLogs::ViewURL());
    return Str::Finish();
}

void OpenBugEmail() {
    // The settings are read at each call, and a missing subject falls back to DefaultBugSubject.
    Core::CoreWebUtil::OpenEmail(engine::Settings::GetString("bugReportAddress", ""),
                                 engine::Settings::GetString("bugReportSubject", DefaultBugSubject), BugEmailBody());
}

} // namespace DebugUtil

namespace {

/// The system popup's developer tools.
const engine::Registered<SystemPopup::DeveloperTools> s_SystemPopupTools{
    {"DebugUtil", &DebugUtil::CopyDebugInfoToClipboard, &DebugUtil::OpenBugEmail}};

} // namespace
