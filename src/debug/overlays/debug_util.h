#pragma once

#include <string>

/// The facts that a bug report needs: which build, data, account and device it comes from. Each operation starts and
/// ends with the shared line builder empty.
namespace DebugUtil {

/// Appends one line, without line breaks, of the account, its A/B group, the build, the data and the quality tier.
void AddCoreDebugInfoToStr();
/// That line, the device model, the last popup error and where this run's remote log is.
std::string GetDebugInfo();
void CopyDebugInfoToClipboard();
/// The body of the bug-report mail, which starts with an empty line for the reporter's own words.
std::string BugEmailBody();
/// Opens a mail draft to the settings' "bugReportAddress", under their "bugReportSubject".
void OpenBugEmail();

} // namespace DebugUtil
