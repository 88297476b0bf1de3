#pragma once

#include <string>

#include "content/download/asset_bundle_downloader.h"
#include "content/download/download_speed_monitor.h"
#include "core/messaging/messaging.h"
#include "core/util/timers.h"
#include "engine/assets/hash128.h"
#include "engine/base/files.h"

namespace engine {
class BundleRequest;
}

/// Fetches one bundle from the host, the cache or a local file. It tries again after every failure, and ends only when
/// it holds the bundle or is aborted.
class AssetBundleDownload : public virtual Object, public IMessageData {
public:
    using Priority = AssetBundleDownloader::Priority;

    /// The pause after a failure, in seconds.
    static constexpr float RETRY_TIME = 2.0f;

    /// Without a valid hash the cache is not used. A download stops at the expected size, and fails unless it
    /// brings exactly that many bytes; 0 is unknown. The hash is the bundle's digest, which its contents must match.
    AssetBundleDownload(std::string name, std::string url, engine::Hash128 hash, uint64_t expectedSize,
                        bool requiresDownload);
    /// For a manifest, whose hash is only a version for the cache: its contents are not held to it.
    void SetHashIsVersionOnly() { m_HashIsDigest = false; }

    /// Once a frame. An error status and a reply that is no bundle are developer errors.
    void Update();
    void Abort();

    bool RequiresDownload() const { return m_DownloadPriority != Priority::None; }
    bool Started() const { return m_Started; }
    bool IsDone() const { return m_Done; }

    const std::string& GetAssetBundleName() const { return m_AssetBundleName; }
    const std::string& GetSourceURL() const { return m_Url; }
    engine::Hash128 GetHash() const { return m_Hash; }
    const Ref<engine::BundleRequest>& GetRequest() const { return m_Request; }
    const Ref<engine::AssetBundle>& GetAssetBundle() const { return m_AssetBundle; }
    /// In the present attempt.
    uint64_t GetDownloadedBytes() const { return m_Progress; }
    uint64_t GetTotalBytes() const { return m_ExpectedSize; }
    /// The seconds in flight, over all attempts.
    float GetTimer() const { return m_ElapsedTime; }
    const DownloadSpeedMonitor& Speed() const { return m_DownloadSpeed; }
    /// Names the present attempt.
    const std::string& GUID() const { return m_GUID; }
    const std::string& Error() const { return m_Error; }
    /// Of all attempts; none has succeeded.
    int FailureCount() const { return m_FailureCount; }
    /// An attempt arrived but could not be stored; a later one that kept the bundle in memory does not undo it.
    bool FailedToStore() const { return m_StoreRefusal != engine::WriteRefusal::None; }
    /// Why the last attempt that could not be stored could not be.
    engine::WriteRefusal GetStoreRefusal() const { return m_StoreRefusal; }
    /// Whether the attempts after one that could not be stored keep the bundle in memory; they do unless this says
    /// otherwise, for work that nothing waits for, which would otherwise fill the memory with the whole content.
    void SetMayKeepInMemory(bool may) { m_MayKeepInMemory = may; }
    /// Seconds in flight for which the bytes have come, on average, slower than a transfer's low-speed limit: a host
    /// that drips its bytes keeps it growing until the transfer fails, and over the attempts after that. It starts
    /// again from 0 once they come quicker.
    float SlowSeconds() const { return m_ElapsedTime - m_SlowSince; }
    int32_t RequestCount() const { return m_RequestCount; }
    Priority DownloadPriority() const { return m_DownloadPriority; }
    void SetDownloadPriority(Priority priority) { m_DownloadPriority = priority; }

    std::string ToString() const;

private:
    enum class Severity { Warning, Error };

    void TrySendRequest();
    void UpdateRequest();
    /// False when the attempt has timed out.
    bool TrackProgress();
    std::string DescribeStall(std::string_view state) const;
    void TakeBundle();
    void Failed(Severity severity, std::string text);
    void ReleaseRequest();

    std::string m_AssetBundleName;
    std::string m_Url;
    DownloadSpeedMonitor m_DownloadSpeed;
    std::string m_GUID;
    std::string m_Error;
    Ref<engine::BundleRequest> m_Request;
    Ref<engine::AssetBundle> m_AssetBundle;
    engine::Hash128 m_Hash;
    SafeTimer m_RetryTimer;
    uint64_t m_Progress = 0;
    uint64_t m_ExpectedSize;
    float m_ElapsedTime = 0;
    /// Updates in a row without a new byte.
    int32_t m_Frames = 0;
    int32_t m_RequestCount = 0;
    Priority m_DownloadPriority;
    int m_FailureCount = 0;
    engine::WriteRefusal m_StoreRefusal = engine::WriteRefusal::None;
    bool m_MayKeepInMemory = true;
    /// When the present slow stretch began, in `m_ElapsedTime`, and the bytes of the attempt then.
    float m_SlowSince = 0;
    uint64_t m_SlowSinceBytes = 0;
    bool m_HashIsDigest = true;
    bool m_Started = false;
    bool m_Done = false;
};
