/*
 * Checks what reaches the log file and the crash report file, and that secrets are masked in both.
 * Breadcrumbs gather in memory until an error is reported, when the newest of them are written
 * with its message and metadata. Callbacks may add to a report or stop it before it is written.
 */
#include "engine/device/telemetry.h"

#include <gmock/gmock.h>

#include <csignal>

#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/log_output.h"
#include "engine/storage/profile.h"
#include "network/rpc/redaction.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing::KilledBySignal;
using TelemetryTest = EngineTest;

TEST_F(TelemetryTest, TheLogFileIsBoundedAndKeepsMaskedWarningsWhileTheLogIsOff) {
    Log::SetSecretFilter(&RPC::Redact);
    Log::SetConsoleOutput(false);
    Log::SetEnabled(false);
    // Thirty warnings of a tenth of the limit come to three times the limit, so the file must be
    // turned over to the old one on the way.
    for (int i = 0; i < 30; ++i) Log::Warning(std::string(Log::MaxFileBytes / 10, 'x'));
    Log::Info("silent");
    // The first password is already masked and must stay as it is, with the JSON after it intact;
    // the second is still plain.
    Log::Warning(R"(sent {"password":"<redacted>","kept":1} and password=open-sesame)");

    const std::string log = ReadTextFile(Profile::Folder() / "quor.log");
    EXPECT_LE(log.size(), Log::MaxFileBytes);
    EXPECT_LE(file_size(Profile::Folder() / "quor.log.old"), Log::MaxFileBytes);
    EXPECT_TRUE(log.ends_with("\"kept\":1} and password=<redacted>\n"));
    EXPECT_EQ(log.find("silent"), std::string::npos);
}

TEST_F(TelemetryTest, AReportHasTheLastBreadcrumbsAndItsMetadataButNoSecret) {
    Log::SetSecretFilter(&RPC::Redact);
    // Returning false drops the report, so the error with the message "dropped" leaves no line.
    const auto addUser = [](Telemetry::CrashReport& report) {
        report.AddMetadata("User", "guid", "g1");
        return report.Message != "dropped";
    };
    Telemetry::StartCrashReporting(
        {.ApiKey = "project-key", .MaxBreadcrumbs = 2, .ReportsLoggedErrors = false, .BeforeSend = {addUser}});
    for (const char* crumb : {"one", "two", "three"}) Telemetry::LeaveBreadcrumb(crumb);
    // Logged errors are not reported under these settings, so of the three exceptions just the
    // last reaches the file.
    Log::Exception(IOException("logged"));
    TakeErrors();
    Telemetry::NotifyHandled(IOException("dropped"));
    Telemetry::NotifyHandled(IOException("password=open-sesame"));
    EXPECT_EQ(ReadTextFile(Telemetry::CrashReportsFile()),
              R"({"kind":"handled","message":"password=<redacted>","metadata":{"User":{"guid":"g1"}},)"
              R"("breadcrumbs":["two","three"]})"
              "\n");
}

TEST_F(TelemetryTest, AnAbortIsRecordedAndStillEndsTheProcess) {
    Telemetry::StartCrashReporting({});
    // The abort happens in a child process, whose memory is lost, so the report can be seen here
    // only through the file.
    EXPECT_EXIT(std::abort(), KilledBySignal(SIGABRT), "");
    EXPECT_THAT(ReadTextFile(Telemetry::CrashReportsFile()), HasSubstr("SIGABRT"));
}

} // namespace
} // namespace engine
