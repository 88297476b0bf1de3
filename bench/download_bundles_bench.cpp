/*
 * Times downloading 16 bundles from an HTTP server on the loopback address, once through the
 * game's bundle manager and once with bare libcurl writing to files. Host packs the bundles up
 * front and serves them from its own thread, while the benchmark thread drives the transfers. Each
 * iteration starts from an emptied folder, with the emptying and the opening and closing of the
 * profile left out of the timing.
 */
#include <cstdio>
#include <thread>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <unistd.h>

#include "apps/content/pack/bundle_builder.h"
#include "content/bundles/abm.h"
#include "content/bundles/abms.h"
#include "content/download/asset_bundle_downloader.h"
#include "core/options/core_debug_options.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/strings.h"
#include "engine/net/reachability.h"
#include "engine/net/web_request.h"
#include "engine/scene/frame_loop.h"
#include "engine/storage/profile.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr int BUNDLES = 16;
// 16 MiB of content for each bundle before packing, 256 MiB over all 16.
constexpr size_t BUNDLE_BYTES = 16 << 20;
// The peer takes its limit from the game's downloader, so that it does not gain or lose by running
// a different number of transfers.
constexpr size_t AT_ONCE = AssetBundleDownloader::DEFAULT_DOWNLOADS;
constexpr const char* BUILD_NAME = "Bench";

/// Serves the bundles "0" to "15" and their manifest from memory, and owns a folder to download them into.
class Host {
public:
    Host() {
        AssetBundleManifest manifest;
        for (int i = 0; i < BUNDLES; ++i) {
            const auto bundle =
                packer::BundleBuilder::OfBytes(std::to_string(i), "Blob", std::string(BUNDLE_BYTES, 'x'));
            manifest.Add(std::to_string(i), bundle.Hash(), {});
            m_Bundles.push_back(bundle.Pack());
        }
        const std::string manifestName = AssetBundleUtil::GetManifestBundleName(BUILD_NAME);
        m_Server.Get(".*/" + manifestName,
                     [bytes = packer::BundleBuilder::OfManifest(ToLower(manifestName), manifest).Pack()](
                         const httplib::Request&, httplib::Response& response) {
                         response.set_content(bytes, "application/zip");
                     });
        // Matches only paths that end in a number, which is the bundle's index: ".../v1/7" serves
        // m_Bundles[7]. A number past the last bundle makes `at` throw instead of reading outside
        // the vector.
        m_Server.Get(R"(.*/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string& bundle = m_Bundles.at(std::stoul(request.matches[1]));
            // The provider sends slices straight from the stored bundle, without copying it into
            // the response. It holds a reference, so m_Bundles must not change once the server
            // runs.
            response.set_content_provider(bundle.size(), "application/zip",
                                          [&bundle](size_t offset, size_t length, httplib::DataSink& sink) {
                                              return sink.write(bundle.data() + offset, length);
                                          });
        });
        // Binding to any free port happens before the thread starts, so m_Port is already set when
        // Location is first asked for.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::yield();
    }

    ~Host() {
        // Stopping makes listen_after_bind return; joining first would wait forever.
        m_Server.stop();
        m_Thread.join();
        fs::remove_all(Folder);
    }

    std::string Location() const { return fmt::format("http://127.0.0.1:{}/v1/", m_Port); }
    std::string Url(int bundle) const { return Location() + std::to_string(bundle); }

    const fs::path Folder = fs::temp_directory_path() / fmt::format("quor-bench-bundles-{}", getpid());

private:
    std::vector<std::string> m_Bundles;
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
};

/// Steps frames as fast as the transfers allow; false when it takes absurdly long.
bool StepUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        // Sleeps until a transfer has something to do, or for 4 ms at most, so that the loop
        // neither spins nor adds a full frame's wait to the measured time.
        Transfers::WaitForActivity(std::chrono::milliseconds(4));
        FrameLoop::Step(1.0f / 60);
    }
    // Asked once more, so that a condition met by the very last step still counts. The condition
    // therefore has to bear repeated calls.
    return condition();
}

/// The game's whole road: the manifest, the queue, the checks and the cache.
bool DownloadIntoCache(const Host& host) {
    OverrideReachability(NetworkReachability::LocalAreaNetwork);
    Core::DebugOptions::ABMLogs.Clear();
    const Ref<ABM> manager = ABMs::Create<ABM>(BUILD_NAME);
    manager->Initialize(BUILD_NAME, host.Location(), false);
    // The manifest has to be there before the next step, which takes the list of bundles from it.
    if (!StepUntil([&] { return manager->IsInitialized(); })) return false;

    const auto bundles = manager->LoadBundleList(manager->GetManifest()->GetAllAssetBundles());
    const bool succeeded = StepUntil([&] { return bundles->IsDone(); });
    manager->Clear();
    // Unloading goes on over further frames, so the manager's object is destroyed only after those
    // have been stepped.
    StepUntil([&] { return !manager->IsUnloading(); });
    DestroyImmediate(manager->GetSceneObject());
    return succeeded;
}

void StartTransfer(CURLM* multi, const Host& host, int bundle) {
    FILE* file = std::fopen((host.Folder / std::to_string(bundle)).c_str(), "wb");
    CURL* transfer = curl_easy_init();
    curl_easy_setopt(transfer, CURLOPT_URL, host.Url(bundle).c_str());
    // An empty proxy makes curl ignore proxy settings in the environment, which could otherwise
    // lead the loopback requests elsewhere.
    curl_easy_setopt(transfer, CURLOPT_PROXY, "");
    // With no write function set, curl writes the body with fwrite to this FILE.
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, file);
    // Stored a second time so that DownloadIntoFiles can get the file back from the finished
    // transfer and close it.
    curl_easy_setopt(transfer, CURLOPT_PRIVATE, file);
    curl_multi_add_handle(multi, transfer);
}

bool DownloadIntoFiles(const Host& host) {
    bool succeeded = true;
    CURLM* multi = curl_multi_init();
    for (int next = 0, finished = 0; finished < BUNDLES;) {
        // `next - finished` is the number of running transfers, so each one that ends makes room
        // for one more until all 16 are started.
        for (; next < BUNDLES && next - finished < static_cast<int>(AT_ONCE); ++next) StartTransfer(multi, host, next);
        int remaining = 0;
        curl_multi_poll(multi, nullptr, 0, 1, nullptr);
        curl_multi_perform(multi, &remaining);
        while (const CURLMsg* message = curl_multi_info_read(multi, &remaining)) {
            CURL* transfer = message->easy_handle;
            FILE* file = nullptr;
            curl_easy_getinfo(transfer, CURLINFO_PRIVATE, &file);
            // fclose stands first so that it runs whatever the transfer's result, and a failed
            // last flush counts as a failure. The message must be read before its handle is
            // removed, as it is not valid afterwards.
            succeeded &= std::fclose(file) == 0 && message->data.result == CURLE_OK;
            curl_multi_remove_handle(multi, transfer);
            curl_easy_cleanup(transfer);
            ++finished;
        }
    }
    curl_multi_cleanup(multi);
    return succeeded;
}

void DownloadBundles(benchmark::State& state, bool (*download)(const Host&)) {
    const Host host;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later iterations would find the bundles of the one before.
        fs::remove_all(host.Folder);
        Profile::Open(host.Folder);
        state.ResumeTiming();
        if (!download(host)) state.SkipWithError("A download failed");
        state.PauseTiming();
        Profile::Close();
        state.ResumeTiming();
    }
}

// Wall time is what counts here: much of a download is spent waiting and in the server's thread,
// which the CPU time of the benchmark thread leaves out.
BENCHMARK_CAPTURE(DownloadBundles, quor, &DownloadIntoCache)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DownloadBundles, peer, &DownloadIntoFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
