#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/hash128.h"
#include "engine/base/files.h"
#include "engine/base/ref.h"

namespace engine {

class AssetBundle;
class BackgroundTask;
class BundleArchive;
class WebRequest;

/// Fetches one bundle from an "http" or "https" URL, or from a "file://" URL or plain path on the device. Poll
/// `IsDone`. A download goes to disk as it arrives, and stops at its expected size (or at `MaxUnknownSize` where
/// none is known). It is checked whole before it is used or cached: its size, its checksums, that every document
/// parses, and, where the hash is the bundle's digest, its contents.
class BundleRequest : public virtual Object {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataError };

    /// The most that a download of unknown size may bring. A bundle entry may unpack to 256 MiB, and a bundle is
    /// compressed, so honest content stays far below it.
    static constexpr uint64_t MaxUnknownSize = 512 << 20;

    /// Without the cache.
    explicit BundleRequest(std::string url);
    /// Serves the cached version, or downloads and caches it; a cached file that does not open is evicted and
    /// downloaded again. Local files are never copied into the cache. An invalid name is a `ConnectionError`.
    BundleRequest(std::string url, std::string bundleName, Hash128 hash);
    ~BundleRequest() override;

    /// Before `Send`: the size that the size table gives, 0 when it gives none, and whether the hash is the bundle's
    /// digest (`ContentDigest`) or only a version to cache it under.
    void SetExpectedContents(uint64_t size, bool hashIsDigest);
    /// Before `Send`: for a device whose cache cannot take the bundle, a download that is checked as any other and
    /// then kept only in memory, for as long as the bundle is loaded. A cached copy is still served.
    void KeepInMemory() { m_InMemory = true; }
    void Send();
    /// Ends it with a `ConnectionError` unless it is done. Dropping the request does the same.
    void Abort();

    bool IsDone();
    Result GetResult();
    /// The file has arrived, and is being checked on another thread.
    bool IsChecking() const { return m_Result == Result::InProgress && !m_Check.IsEmpty(); }
    const std::string& Url() const { return m_Url; }
    /// 200 for a bundle that is served from the device, 404 for a local file that does not exist.
    int64_t ResponseCode() const { return m_ResponseCode; }
    const std::string& Error() const { return m_Error; }
    /// The download arrived but could not be kept: the disk is full, or the cache cannot be written to.
    bool FailedToStore() const { return m_StoreRefusal != WriteRefusal::None; }
    WriteRefusal GetStoreRefusal() const { return m_StoreRefusal; }
    uint64_t DownloadedBytes() const;
    /// From 0 to 1.
    float Progress() const;

    /// The bundle counts as loaded from the first call on. Empty unless the result is `Success`.
    Ref<AssetBundle> GetAssetBundle();

private:
    bool UsesCache() const { return m_Hash.IsValid(); }
    bool TryServeFromCache();
    void ServeLocalFile();
    void Open(const std::filesystem::path& file);
    void Open(std::unique_ptr<BundleArchive> archive, uint64_t size);
    void CheckInMemory(std::optional<Hash128> digest);
    void FinishTransfer();
    void FinishCheck();
    void Finish(Result result, std::string error = {});

    std::string m_Url;
    std::string m_BundleName;
    Hash128 m_Hash;
    uint64_t m_ExpectedSize = 0;
    bool m_HashIsDigest = false;
    Result m_Result = Result::InProgress;
    int64_t m_ResponseCode = 0;
    uint64_t m_Size = 0;
    std::string m_Error;
    WriteRefusal m_StoreRefusal = WriteRefusal::None;
    bool m_InMemory = false;
    Ref<WebRequest> m_Transfer;
    /// A download in memory, once the check has read it.
    std::shared_ptr<std::unique_ptr<BundleArchive>> m_Checked;
    std::filesystem::path m_Incoming;
    Ref<BackgroundTask> m_Check;
    Ref<AssetBundle> m_Bundle;
};

} // namespace engine
