/*
 * Drives one bundle from request to open bundle, retrying after each failure. Update sends a
 * request when there is none and the retry timer and the network allow it, then watches it.
 * Success or Abort sets m_Done, while Failed releases the request and starts the timer, so that a
 * later Update tries again. Progress is judged in two ways, by updates without a new byte and by
 * average speed. The start, complete and fail messages go out only when RequiresDownload holds.
 */
#include "content/download/asset_bundle_download.h"

#include "content/bundles/abm_message.h"
#include "content/bundles/abms.h"
#include "core/logging/debug_util.h"
#include "core/options/core_debug_options.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_request.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/net/web_request.h"
#include "engine/scene/time.h"
#include "network/internet_reachability_director.h"
#include "ui/util/core_ui_util.h"

using engine::BundleRequest;

namespace {

/// In updates without a new byte.
constexpr int32_t MAX_STALL = 300;
constexpr int32_t STALL_LOG_PERIOD = 15;
constexpr int32_t FIRST_LOGGED_STALL = 150;
/// Bytes a second: a stretch that brings fewer on average is slow, as a transfer's own limit has it.
constexpr int LOW_SPEED = engine::WebRequest::LowSpeedBytesPerSecond;

} // namespace

AssetBundleDownload::AssetBundleDownload(std::string name, std::string url, engine::Hash128 hash, uint64_t expectedSize,
                                         bool requiresDownload)
    : m_AssetBundleName(std::move(name)),
      m_Url(std::move(url)),
      m_Hash(hash),
      m_ExpectedSize(expectedSize),
      m_DownloadPriority(requiresDownload ? Priority::BackgroundRandom : Priority::None) {}

void AssetBundleDownload::Update() {
    if (m_Done) return;
    if (!m_Request) TrySendRequest();
    if (m_Request) UpdateRequest();
}

// Done does not mean success here: no bundle is taken and no message is sent.
void AssetBundleDownload::Abort() {
    ReleaseRequest();
    m_Done = true;
}

void AssetBundleDownload::TrySendRequest() {
    m_Started = true;
    m_Frames = 0;
    m_Progress = 0;
    m_DownloadSpeed.Reset();
    // This method runs on each Update while there is no request, so the text of the last failure
    // is gone by the next Update, even if the timer still runs.
    m_Error.clear();

    if (!m_RetryTimer.IsDone()) m_RetryTimer.Update();
    if (!m_RetryTimer.IsDone()) return;
    // A bundle that needs no download is requested even when the network is out of reach.
    if (RequiresDownload() && !Core::InternetReachabilityDirector::IsReachable()) return;

    ++m_RequestCount;
    m_GUID = engine::Guid::NewGuid().ToString();
    m_SlowSinceBytes = 0;
    m_Request = m_Hash.IsValid() ? New<BundleRequest>(m_Url, m_AssetBundleName, m_Hash) : New<BundleRequest>(m_Url);
    m_Request->SetExpectedContents(m_ExpectedSize, m_HashIsDigest && m_Hash.IsValid());
    // The device cannot keep it, so it is kept for as long as it is loaded, as what is cached would be.
    if (FailedToStore() && m_MayKeepInMemory) m_Request->KeepInMemory();
    m_Request->Send();
    if (RequiresDownload()) ABMMessage::Route(ABMMessage::Type::DownloadStart, this);
}

void AssetBundleDownload::UpdateRequest() {
    if (RequiresDownload() && !TrackProgress())
        return Failed(Severity::Warning, DescribeStall("Timed out waiting for byte "));
    if (!m_Request->IsDone()) return;

    const std::string context = m_AssetBundleName + " AssetBundleDownload.UpdateDownload() ";
    if (m_Request->GetResult() == BundleRequest::Result::ConnectionError) {
        return Failed(Severity::Warning, Concat(context, m_Request->Url(), " download error: ", m_Request->Error()));
    }
    if (m_Request->ResponseCode() >= 400) {
        return Failed(Severity::Error,
                      Concat(context, m_Request->Url(), " response code: ", m_Request->ResponseCode()));
    }

    if (m_Request->FailedToStore()) {
        // Copied out now, because Failed releases the request that holds it.
        m_StoreRefusal = m_Request->GetStoreRefusal();
        return Failed(Severity::Warning, Concat(context, "cannot be stored: ", m_Request->Error()));
    }
    TakeBundle();
    if (!m_AssetBundle) {
        return Failed(Severity::Error, Concat(context, "Asset bundle is null", m_Request->Error().empty() ? "" : ": ",
                                              m_Request->Error()));
    }
    ReleaseRequest();
    m_Done = true;
    if (!RequiresDownload()) return;
    m_DownloadSpeed.Finish(m_ElapsedTime, m_Progress);
    ABMMessage::Route(ABMMessage::Type::DownloadComplete, this);
}

bool AssetBundleDownload::TrackProgress() {
    m_ElapsedTime += engine::Time::UnscaledDeltaTime();
    const uint64_t received = m_Request->DownloadedBytes();
    m_DownloadSpeed.Update(m_ElapsedTime, received);

    // A file that has arrived whole and is being checked has not stalled.
    const bool checking = m_Request->IsChecking();
    const float stretch = m_ElapsedTime - m_SlowSince;
    // The mark moves up whenever the average since the last mark reaches LOW_SPEED. After 4
    // seconds that takes 4 * LOW_SPEED bytes; with fewer, the mark stays and the slow stretch
    // grows, even though single bytes still arrive.
    if (checking || static_cast<double>(received - m_SlowSinceBytes) >= double{LOW_SPEED} * stretch) {
        m_SlowSince = m_ElapsedTime;
        m_SlowSinceBytes = received;
    }
    if (received != m_Progress || checking) {
        m_Progress = received;
        m_Frames = 0;
        return true;
    }
    // The 300th update in a row without a change still passes, and the 301st gives up.
    if (++m_Frames > MAX_STALL) return false;

    // A first request logs at 150, 165 and so on up to 300; a repeated one begins at 15.
    const bool worthLogging =
        m_Frames % STALL_LOG_PERIOD == 0 && (m_Frames >= FIRST_LOGGED_STALL || m_RequestCount > 1);
    if (worthLogging && Core::DebugOptions::ABMLogs.IsSet()) engine::Log::Info(DescribeStall("Waiting on byte "));
    return true;
}

// Reads m_Request, so the text has to be built before Failed releases it, as happens when it is
// passed as an argument.
std::string AssetBundleDownload::DescribeStall(std::string_view state) const {
    using Core::UIUtil::BytesToMB;
    return Concat(m_AssetBundleName, " AssetBundleDownload.Update() ", state, m_Progress, " (", BytesToMB(m_Progress),
                  "MB) / ", m_ExpectedSize, " (", BytesToMB(m_ExpectedSize), "MB)") +
           Concat(" progress: ", m_Request->Progress(), " time: ", m_ElapsedTime, " frames: ", m_Frames,
                  " requests: ", m_RequestCount);
}

void AssetBundleDownload::TakeBundle() {
    // A copy that is already loaded under this name wins, and the request is then not asked for
    // its own bundle.
    m_AssetBundle = ABMs::GetLoadedBundle(m_AssetBundleName);
    if (!m_AssetBundle) {
        m_AssetBundle = m_Request->GetAssetBundle();
    } else if (Core::DebugOptions::ABMLogs.IsSet()) {
        engine::Log::Info(
            Format("{0} AssetBundleDownload.UpdateDownload() Asset Bundle finished download but was already loaded! "
                   "Using loaded version.",
                   m_AssetBundleName));
    }
}

// The request is released and m_Error set before the message goes out, so listeners see the
// finished state. m_Done stays false, which is what makes Update try again once RETRY_TIME has
// run.
void AssetBundleDownload::Failed(Severity severity, std::string text) {
    m_RetryTimer.InitTimer(RETRY_TIME);
    ++m_FailureCount;
    ReleaseRequest();
    m_Error = std::move(text);
    if (severity == Severity::Warning) {
        engine::Log::Warning(m_Error);
    } else {
        Core::DebugUtil::DevException(m_Error);
    }
    if (RequiresDownload()) ABMMessage::Route(ABMMessage::Type::DownloadFail, this);
}

void AssetBundleDownload::ReleaseRequest() {
    if (m_Request) m_Request->Abort();
    m_Request = nullptr;
}

std::string AssetBundleDownload::ToString() const {
    const std::string text = m_AssetBundleName + "-Download: ";
    if (!m_Started) return text + "Queued";
    // Started but without a request: it waits for the timer or the network, or it has ended.
    if (!m_Request) return text;
    return text + (m_Request->IsDone() ? "Done" : engine::ToString(m_Request->Progress(), "0.0"));
}
