/*
 * Turns storage reports into log lines and at most one popup per update. The service is registered
 * with Chrono from OnCreate to OnDestroy and asks for updates at a step of 0.5. Each update that
 * finds no popup open takes the waiting problems as one batch, logs them and picks the one to
 * tell.
 */
#include "app/startup/storage_warning_service.h"

#include <algorithm>
#include <utility>

#include "core/localization/loc_util.h"
#include "core/time/chrono.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/storage/profile.h"
#include "engine/storage/storage_problems.h"
#include "ui/popups/system_popup.h"

QUOR_REGISTER(StorageWarningService) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

namespace {

using engine::StorageProblems::Kind;
using engine::StorageProblems::Problem;

bool Has(const std::vector<Problem>& problems, Kind kind) {
    return std::ranges::any_of(problems, [kind](const Problem& problem) { return problem.What == kind; });
}

void Tell(std::string_view title, std::string_view body) {
    // The folder is asked for only while a profile is open; otherwise the text gets an empty
    // string.
    const std::string folder = engine::Profile::IsOpen() ? engine::Profile::Folder().string() : std::string();
    SystemPopup::Open(LocUtil::Localize(title), LocUtil::Localize(body, folder), LocUtil::Localize("Menu_Okay"),
                      nullptr, {}, nullptr, {}, {}, PopupMenuType::Connection_Issue);
}

} // namespace

void StorageWarningService::OnCreate() {
    Chrono::Register(this);
}

void StorageWarningService::OnDestroy() {
    Chrono::Deregister(this);
}

void StorageWarningService::OnUpdate(double) {
    // One popup at a time: the problems wait in their list until the screen is free.
    if (SystemPopup::IsMenuOpen()) return;
    const std::vector<Problem> problems = engine::StorageProblems::Take();
    if (problems.empty()) return;
    // Every report is logged before one is picked, since a popup names neither the file nor the
    // detail.
    for (const Problem& problem : problems)
        engine::Log::Info(Concat("[StorageWarningService] ", problem.File.string(), ": ", problem.Detail));
    // A profile that cannot be written matters more than a file that was set aside and made again.
    if (Has(problems, Kind::CannotWrite) && !std::exchange(m_ToldCannotWrite, true)) {
        // The flag is set only when a batch holds CannotWrite, as the exchange is not reached
        // otherwise. A first batch with both kinds shows this popup; a later one with both goes on
        // to the SetAside branch.
        Tell("SysMsg_ProfileUnwritable_Title", "SysMsg_ProfileUnwritable_Body");
    } else if (Has(problems, Kind::SetAside)) {
        Tell("SysMsg_ProfileSetAside_Title", "SysMsg_ProfileSetAside_Body");
    }
}
