/*
 * Obtains one bundle from the cache, from the device or over the network, and ends with the bundle
 * or an error. Send looks in the cache first and then at local files, and both finish inside that
 * call. A download moves on only when GetResult is called, directly or through IsDone:
 * FinishTransfer judges the transfer and starts the check in the background, and FinishCheck opens
 * the bundle and commits it to the cache. Every path sets its result through Finish, which stops
 * the transfer and removes the incoming file.
 */
#include "engine/assets/bundle_request.h"

#include <optional>

#include <fmt/format.h>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_archive.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/exception.h"
#include "engine/base/strings.h"
#include "engine/net/web_request.h"
#include "engine/scene/background_task.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view FILE_SCHEME = "file://";
/// Checking a larger download would hold up the frame: a file may unpack to 256 times its size.
constexpr uint64_t MAX_AWAITED_CHECK = 256 << 10;
constexpr const char* WRONG_VERSION = "Bad bundle: its contents are not those of the version asked for";

bool IsOnDevice(std::string_view url) {
    return url.starts_with(FILE_SCHEME) || !Contains(url, "://");
}

/// The game joins "file://" and a path without escaping it, so both spellings occur.
fs::path LocalPathOf(std::string_view url) {
    if (!url.starts_with(FILE_SCHEME)) return url;
    url.remove_prefix(FILE_SCHEME.size());
    std::error_code absent;
    // The path as written wins: "/data/a%20b" is unescaped to "/data/a b" only when no file has
    // the literal name.
    return fs::exists(url, absent) ? std::string(url) : UnescapeUrl(url);
}

} // namespace

BundleRequest::BundleRequest(std::string url) : m_Url(std::move(url)) {}

BundleRequest::BundleRequest(std::string url, std::string bundleName, Hash128 hash)
    : m_Url(std::move(url)), m_BundleName(std::move(bundleName)), m_Hash(hash) {}

BundleRequest::~BundleRequest() {
    Abort();
}

void BundleRequest::SetExpectedContents(uint64_t size, bool hashIsDigest) {
    m_ExpectedSize = size;
    m_HashIsDigest = hashIsDigest;
}

void BundleRequest::Send() {
    if (m_Transfer || m_Result != Result::InProgress) throw InvalidOperationException("A request is sent only once");
    if (UsesCache() && !IsValidBundleName(m_BundleName)) return Finish(Result::ConnectionError, "Invalid bundle name");
    if (UsesCache() && TryServeFromCache()) return;
    if (IsOnDevice(m_Url)) return ServeLocalFile();

    m_Transfer = WebRequest::Get(m_Url);
    if (!m_InMemory) {
        // The download goes to a path of its own and reaches the cache only through Commit, after
        // its check.
        m_Incoming = BundleCache::NewIncomingPath();
        m_Transfer->DownloadTo(m_Incoming);
    }
    // One byte more than expected is enough to tell that the host sends something else.
    m_Transfer->SetMaxBodySize(static_cast<int64_t>(m_ExpectedSize != 0 ? m_ExpectedSize : MaxUnknownSize));
    m_Transfer->Send();
}

void BundleRequest::Open(const fs::path& file) {
    std::error_code unknown;
    const uint64_t size = fs::file_size(file, unknown);
    Open(std::make_unique<BundleArchive>(file), size);
}

void BundleRequest::Open(std::unique_ptr<BundleArchive> archive, uint64_t size) {
    auto bundle = New<AssetBundle>(std::move(archive));
    // A manifest that does not load must not become the one that an offline start picks.
    constexpr std::string_view manifest = AssetBundleManifest::AssetName;
    if (bundle->Contains(manifest) && !bundle->LoadAsset<AssetBundleManifest>(manifest)) {
        throw FormatException("Bad bundle: its manifest is malformed");
    }
    // A bundle in memory was never cached.
    if (UsesCache() && !m_Checked) {
        // The handler copies name and hash because the bundle can outlive this request. The
        // condition looks at m_Checked and not m_InMemory, since a request that keeps downloads in
        // memory may still be served from a cached file, which can be evicted.
        bundle->Damaged += [name = m_BundleName, hash = m_Hash] { BundleCache::ClearCachedVersion(name, hash); };
    }
    m_Size = size;
    m_Bundle = std::move(bundle);
}

bool BundleRequest::TryServeFromCache() {
    if (!BundleCache::IsVersionCached(m_BundleName, m_Hash)) return false;
    try {
        Open(BundleCache::PathOf(m_BundleName, m_Hash));
    } catch (const FormatException&) {
        // Evicting the file and returning false lets Send go on to download the bundle, or to read
        // the local file, as if nothing had been cached.
        BundleCache::ClearCachedVersion(m_BundleName, m_Hash);
        return false;
    }
    m_ResponseCode = 200;
    Finish(Result::Success);
    return true;
}

void BundleRequest::ServeLocalFile() {
    const fs::path file = LocalPathOf(m_Url);
    std::error_code absent;
    m_ResponseCode = fs::is_regular_file(file, absent) ? 200 : 404;
    if (m_ResponseCode != 200) return Finish(Result::ProtocolError, "No such file");
    try {
        Open(file);
        Finish(Result::Success);
    } catch (const FormatException& error) {
        Finish(Result::DataError, error.what());
    }
}

void BundleRequest::FinishTransfer() {
    m_ResponseCode = m_Transfer->ResponseCode();
    switch (m_Transfer->GetResult()) {
        case WebRequest::Result::Success: break;
        case WebRequest::Result::ProtocolError: return Finish(Result::ProtocolError, m_Transfer->Error());
        case WebRequest::Result::DataProcessingError:
            m_StoreRefusal = m_Transfer->GetWriteRefusal();
            return Finish(Result::DataError, m_Transfer->Error());
        default: return Finish(Result::ConnectionError, m_Transfer->Error());
    }
    // Catches a short body too: 900 bytes where 1000 are expected end as a DataError before a
    // check is started.
    if (m_ExpectedSize != 0 && DownloadedBytes() != m_ExpectedSize) {
        return Finish(Result::DataError, fmt::format("Bad bundle: the host sent {} bytes where the size table has {}",
                                                     DownloadedBytes(), m_ExpectedSize));
    }
    const std::optional<Hash128> digest = m_HashIsDigest ? std::optional(m_Hash) : std::nullopt;
    if (m_InMemory) {
        CheckInMemory(digest);
    } else {
        // The task holds copies and not this request, which may be aborted or destroyed while the
        // check runs.
        m_Check = BackgroundTask::Run([file = m_Incoming, digest] {
            const Hash128 contents = BundleArchive(file).VerifyContents();
            if (digest && contents != *digest) throw FormatException(WRONG_VERSION);
        });
    }
    // After the join GetResult goes on to FinishCheck in the same call, so a small bundle needs no
    // further poll.
    if (DownloadedBytes() <= MAX_AWAITED_CHECK) m_Check->Join();
}

void BundleRequest::CheckInMemory(std::optional<Hash128> digest) {
    // The task and the request share this slot, so it outlives whichever goes first. It is filled
    // only after verification, and FinishCheck reads it only once the task is done. That m_Checked
    // is set also marks a download held in memory.
    auto checked = std::make_shared<std::unique_ptr<BundleArchive>>();
    m_Checked = checked;
    m_Check = BackgroundTask::Run([checked, bytes = m_Transfer->Body(), digest]() mutable {
        auto archive = std::make_unique<BundleArchive>(BundleArchive::InMemory{std::move(bytes)});
        const Hash128 contents = archive->VerifyContents();
        if (digest && contents != *digest) throw FormatException(WRONG_VERSION);
        *checked = std::move(archive);
    });
}

void BundleRequest::FinishCheck() {
    try {
        // An exception from the task is rethrown here so that it meets the same handlers as one
        // from Open.
        if (const std::exception_ptr error = m_Check->Error()) std::rethrow_exception(error);
        if (m_Checked) {
            Open(std::move(*m_Checked), DownloadedBytes());
        } else {
            Open(m_Incoming);
        }
        // The name is known only once the bundle is open, and it must match before Commit, or
        // another bundle would be cached under this name.
        if (UsesCache() && !EqualsIgnoreCase(m_Bundle->Name(), m_BundleName))
            throw FormatException("The host sent another bundle");
        if (UsesCache() && !m_Checked) {
            if (const std::error_code refused = BundleCache::Commit(m_Incoming, m_BundleName, m_Hash)) {
                m_StoreRefusal = WriteRefusalOf(refused);
                return Finish(Result::DataError, fmt::format("Cannot cache {} in '{}': {}", m_BundleName,
                                                             BundleCache::Folder().string(), refused.message()));
            }
        }
        Finish(Result::Success);
    } catch (const IOException& error) {
        m_StoreRefusal = WriteRefusal::NotAllowed;
        Finish(Result::DataError, error.what());
    } catch (const Exception& error) {
        Finish(Result::DataError, error.what());
    }
}

// The error is taken by value, so a text that came from m_Transfer survives the abort below.
void BundleRequest::Finish(Result result, std::string error) {
    m_Result = result;
    m_Error = std::move(error);
    // FinishCheck may have opened the bundle before its name or the cache turned it down.
    if (result != Result::Success) m_Bundle = nullptr;
    if (m_Transfer) m_Transfer->Abort();
    std::error_code absent;
    if (!m_Incoming.empty()) fs::remove(m_Incoming, absent);
}

void BundleRequest::Abort() {
    if (m_Result == Result::InProgress) Finish(Result::ConnectionError, "Request aborted");
}

BundleRequest::Result BundleRequest::GetResult() {
    if (m_Result != Result::InProgress || !m_Transfer || !m_Transfer->IsDone()) return m_Result;
    // m_Check is empty until FinishTransfer has started it, so the transfer is judged once; if
    // that fails, the result is set and later calls return at the top.
    if (!m_Check) FinishTransfer();
    if (m_Check && m_Check->IsDone()) FinishCheck();
    return m_Result;
}

bool BundleRequest::IsDone() {
    return GetResult() != Result::InProgress;
}

uint64_t BundleRequest::DownloadedBytes() const {
    return m_Transfer ? static_cast<uint64_t>(m_Transfer->DownloadedBytes()) : m_Size;
}

float BundleRequest::Progress() const {
    if (m_Result == Result::Success) return 1.0f;
    return m_Transfer ? m_Transfer->Progress() : 0.0f;
}

Ref<AssetBundle> BundleRequest::GetAssetBundle() {
    if (GetResult() != Result::Success || !m_Bundle) return nullptr;
    m_Bundle->MarkLoaded();
    return m_Bundle;
}

} // namespace engine
