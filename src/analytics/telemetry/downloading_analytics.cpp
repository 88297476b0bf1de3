/*
 * Follows one download and sends an event at each end of it. Initialize starts the Poll task,
 * which waits until ABMs reports a download, sends the start, looks again every second and sends
 * the finish once the download is over. Both events carry the same UUID, which pairs them.
 * Meanwhile a message handler counts the bundles that fail.
 */
#include "analytics/telemetry/downloading_analytics.h"

#include "analytics/events/analytics_manager.h"
#include "content/bundles/abm_message.h"
#include "content/bundles/abms.h"
#include "content/download/asset_bundle_download.h"
#include "core/tasks/task_manager.h"
#include "engine/base/guid.h"
#include "engine/base/numeric.h"
#include "engine/scene/time.h"

namespace DownloadingAnalytics {
namespace {

constexpr std::string_view TaskCategory = "DownloadingAnalytics";
constexpr float PollWaitTime = 1;

constinit int32_t s_FailedBundles = 0;
constinit engine::Guid s_UUID;
constinit double s_StartTime = 0;

void OnBundleFailed(const AssetBundleDownload&) {
    ++s_FailedBundles;
}

void SendStarted() {
    const auto manager = AnalyticsManager::IfInitialized();
    if (!manager) return;
    s_UUID = engine::Guid::NewGuid();
    s_StartTime = engine::Time::RealtimeSinceStartup();
    manager->SendEvent("background_downloading_started",
                       {{"s__download_uuid", s_UUID.ToString()},
                        {"i32__total_size", static_cast<int64_t>(ABMs::GetTotalSize())},
                        {"i32__total_download_size", static_cast<int64_t>(ABMs::GetTotalDownloadSize())}});
}

void SendFinished() {
    const auto manager = AnalyticsManager::IfInitialized();
    if (!manager) return;
    const double seconds = engine::Time::RealtimeSinceStartup() - s_StartTime;
    manager->SendEvent("background_downloading_finished", {{"s__download_uuid", s_UUID.ToString()},
                                                           {"i32__download_duration", engine::ToInt(seconds * 1000)},
                                                           {"i32__error_count", s_FailedBundles}});
}

Routine Poll() {
    while (!ABMs::IsDownloading()) co_await engine::NextFrame{};
    SendStarted();
    // The count begins anew here, so failures from before this download are not reported with it.
    s_FailedBundles = 0;
    do {
        // The end is noticed only at the next look, so a download of 3.2 s is reported as roughly
        // 4 s, and a very short one as about 1 s.
        co_await engine::WaitSeconds{PollWaitTime};
    } while (ABMs::IsDownloading());
    SendFinished();
}

} // namespace

void Initialize() {
    // Removing the handler first keeps a second Initialize from registering it twice, which would
    // count each failure double.
    ABMMessage::DeregisterAction(ABMMessage::Type::DownloadFail, &OnBundleFailed);
    ABMMessage::RegisterAction(ABMMessage::Type::DownloadFail, &OnBundleFailed);
    const auto tasks = Core::TaskManager::Instance();
    tasks->StopTasks(TaskCategory);
    tasks->CreateTask(TaskCategory, Poll())->Start();
}

} // namespace DownloadingAnalytics
