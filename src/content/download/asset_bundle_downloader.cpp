/*
 * Runs a manager's registered bundles through a small array of download slots. A bundle enters
 * `m_DownloadOperations` when registered and waits there until a queue names it or the background
 * sweep finds it. Each call of `UpdateDownloads` advances the occupants and refills free slots
 * through `GetNextDownload`; a finished download goes to the callback and then leaves both slot
 * and map. The queues hold names only, so `Claim` looks each one up again and drops those that
 * have started or gone. `Initialize` has to come first, since the other steps use its manager and
 * callback.
 */
#include "content/download/asset_bundle_downloader.h"

#include <algorithm>

#include "content/bundles/abms.h"
#include "content/download/asset_bundle_download.h"
#include "content/shipped/streaming_bundles_catalog.h"
#include "core/logging/str.h"
#include "core/options/core_debug_options.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "network/internet_reachability_director.h"
#include "ui/util/core_ui_util.h"

using Core::Str::AddLine;
using Core::UIUtil::BytesToString;
using Priority = AssetBundleDownloader::Priority;

QUOR_ENUM(AssetBundleDownloader::Priority, None, RequestEssential, RequestNonEssential, BackgroundQueue,
          BackgroundRandom);

namespace {

// An empty slot counts as not essential, so the slot array can be tested without a null check.
bool IsEssential(const Ref<AssetBundleDownload>& download) {
    return download && download->DownloadPriority() == Priority::RequestEssential;
}

const char* DescribeKind(Priority priority) {
    switch (priority) {
        case Priority::RequestEssential: return "essential request ";
        case Priority::RequestNonEssential: return "non-essential request ";
        default: return "background ";
    }
}

void DescribeQueue(Priority priority, const AssetBundleDownloader::DownloadQueue& queue) {
    AddLine(Concat(priority, " download requests: ", queue.Count()));
    for (const std::string& name : queue.QueuedBundlesNames()) AddLine("    ", name);
}

std::string PopFront(std::deque<std::string>& names) {
    // The name is moved out before the pop, which destroys the element. The deque must not be
    // empty.
    std::string name = std::move(At(names, 0));
    names.pop_front();
    return name;
}

} // namespace

bool AssetBundleDownloader::DownloadQueue::TryAdd(const std::string& name) {
    // The set decides, so a repeated name keeps its first place: adding a, b, a leaves a, b.
    if (!m_Set.insert(name).second) return false;
    m_Queue.push_back(name);
    return true;
}

// Callers check `Count` first. Taking the name out of the set as well lets it be queued again
// later.
std::string AssetBundleDownloader::DownloadQueue::Dequeue() {
    std::string name = PopFront(m_Queue);
    m_Set.unordered_erase(name);
    return name;
}

void AssetBundleDownloader::DownloadQueue::Clear() {
    m_Queue.clear();
    m_Set.clear();
}

void AssetBundleDownloader::Initialize(const Ref<ABMBase>& abm, Callback onDownloadComplete) {
    m_ABM = abm;
    m_OnDownloadComplete = std::move(onDownloadComplete);
}

void AssetBundleDownloader::DownloadAssetBundle(const std::string& name, std::string url, engine::Hash128 hash,
                                                uint64_t size, bool requiresInternet) {
    // A name becomes free again once its download has finished, because `UpdateSlot` erases it, or
    // after `Reset`.
    if (ContainsDownloadOperation(name))
        throw engine::ArgumentException(Concat("The bundle ", name, " is already registered"));
    const auto download = New<AssetBundleDownload>(name, std::move(url), hash, size, requiresInternet);
    // Until a loader asks for it, nothing waits for it.
    download->SetMayKeepInMemory(false);
    m_DownloadOperations.emplace(name, download);
}

void AssetBundleDownloader::RequestDownload(const std::string& name, ABMBase::DownloadPriority priority,
                                            std::string_view parentBundle) {
    // A name that is not registered is passed over silently, so a request for a bundle that has
    // already arrived does nothing.
    if (!ContainsDownloadOperation(name)) return;
    if (m_DownloadMode == ABMBase::DownloadMode::Restricted && !m_ABM->StreamingCatalog()->AllowDownload(name)) {
        m_ABM->DevException("RequestDownload Downloading is restricted and bundle " +
                            (parentBundle.empty() ? name + " is not found in StreamingBundlesConfig"
                                                  : Concat(parentBundle, " is dependent on ", name,
                                                           " which cannot be found in StreamingBundlesConfig")));
    }
    (priority == ABMBase::DownloadPriority::Essential ? m_EssentialRequests : m_NonEssentialRequests).TryAdd(name);
}

void AssetBundleDownloader::AddBundleToDownloadQueue(const std::string& name) {
    if (!m_ABM->BundleExists(name))
        return m_ABM->LogError(Concat("AddBundleToDownloadQueue() Bundle ", name, " doesn't exist"));
    // Unlike the request queues, this list accepts a name twice; `Claim` sorts out the repeats
    // when they are taken.
    if (ContainsDownloadOperation(name)) m_BackgroundDownloadQueue.push_back(name);
}

void AssetBundleDownloader::AddBundlesToDownloadQueue(const std::vector<std::string>& names) {
    for (const std::string& name : names) AddBundleToDownloadQueue(name);
}

void AssetBundleDownloader::UpdateDownloads() {
    // Covers all slots, not just the permitted ones: after the count drops from 4 to 2, slots 2
    // and 3 still run to their end, but are not filled again.
    for (int slot = 0; slot < MAX_DOWNLOADS; ++slot) {
        Ref<AssetBundleDownload>& occupant = At(m_DownloadSlots, slot);
        UpdateSlot(slot);
        // A download can finish in its very first update and empty the slot, which `occupant` sees
        // because it is a reference. The loop then takes the next one in the same frame, until one
        // stays or nothing is left.
        while (!occupant && slot < m_DownloadSlotCount) {
            occupant = GetNextDownload(slot);
            if (!occupant) break;
            // Logged before the update, which may already clear the slot that `LogStart` reads.
            if (Core::DebugOptions::ABMLogs.IsSet()) LogStart(slot);
            UpdateSlot(slot);
        }
    }
}

void AssetBundleDownloader::UpdateSlot(int slot) {
    // This copy of the reference keeps the download alive while the map and the slot let go of it
    // below.
    const Ref<AssetBundleDownload> download = At(m_DownloadSlots, slot);
    if (!download) return;
    download->Update();
    if (!download->IsDone()) return;

    // The callback runs while the map still holds the download, so registering the same name from
    // inside it would throw.
    DownloadComplete(*download);
    m_DownloadOperations.erase(download->GetAssetBundleName());
    At(m_DownloadSlots, slot) = nullptr;
}

Ref<AssetBundleDownload> AssetBundleDownloader::GetNextDownload(int slot) {
    // Essential requests are taken even when the internet is unreachable. Everything after the
    // next check waits, including non-essential fetches that need no network.
    if (auto download = TakeRequest(m_EssentialRequests, Priority::RequestEssential)) return download;
    if (!Core::InternetReachabilityDirector::IsReachable()) return nullptr;
    if (auto download = TakeRequest(m_NonEssentialRequests, Priority::RequestNonEssential)) return download;

    // With 4 slots only slot 3 works ahead, which leaves 0 to 2 for requests. With 1 slot, slot 0
    // is also the last, so a request may have to wait for background work to finish.
    const bool mayWorkAhead = m_BackgrounDownloadMode != ABMBase::BackgroundDownloadMode::Paused &&
                              slot == m_DownloadSlotCount - 1 && !ABMs::IsDownloadingEssentialBundles();
    return mayWorkAhead ? TakeBackgroundWork() : nullptr;
}

Ref<AssetBundleDownload> AssetBundleDownloader::TakeRequest(DownloadQueue& queue, Priority priority) {
    while (queue.Count() > 0) {
        const std::string name = queue.Dequeue();
        // A non-essential request may have lost its purpose while it waited. It is then dropped,
        // not put back; essential ones are not asked.
        if (priority == Priority::RequestNonEssential && !m_ABM->IsDownloadRequestStillValid(name)) continue;
        if (auto download = Claim(name, priority)) return download;
    }
    return nullptr;
}

Ref<AssetBundleDownload> AssetBundleDownloader::TakeBackgroundWork() {
    while (!m_BackgroundDownloadQueue.empty()) {
        if (auto download = Claim(PopFront(m_BackgroundDownloadQueue), Priority::BackgroundQueue)) return download;
    }
    if (m_BackgrounDownloadMode != ABMBase::BackgroundDownloadMode::AllBundles) return nullptr;
    // The sweep bypasses `Claim`, so the download keeps the priority and the memory setting it
    // already has.
    for (const auto& [name, download] : m_DownloadOperations) {
        if (!download->Started()) return download;
    }
    return nullptr;
}

// Null means that the name is no longer registered or its download has started. The map keeps its
// entry, which `Reset` needs to abort a running download.
Ref<AssetBundleDownload> AssetBundleDownloader::Claim(std::string_view name, Priority priority) {
    const Ref<AssetBundleDownload>* download = FindValue(m_DownloadOperations, name);
    if (!download || (*download)->Started()) return nullptr;
    // A priority would make a local file wait for the network.
    if ((*download)->RequiresDownload()) (*download)->SetDownloadPriority(priority);
    (*download)->SetMayKeepInMemory(priority == Priority::RequestEssential ||
                                    priority == Priority::RequestNonEssential);
    return *download;
}

void AssetBundleDownloader::DownloadComplete(AssetBundleDownload& download) {
    const std::string& name = download.GetAssetBundleName();
    const uint64_t expected = download.GetTotalBytes();
    const uint64_t received = download.GetDownloadedBytes();
    // Adds the expected size, not the received one, so that a finished download counts the same in
    // both figures of `GetBytes`.
    if (IsEssential(&download)) m_DownloadedBytes += expected;
    // Remembered here because the slot that could answer for this download is about to be emptied.
    if (IsEssential(&download) && download.FailedToStore()) m_StoreRefusal = download.GetStoreRefusal();

    if (download.RequiresDownload() && expected != 0 && received != expected) {
        m_ABM->LogWarning(Concat("ProcessFinishedOperation() ", name, " download size ", received,
                                 " is not expected size ", expected));
    }
    if (Core::DebugOptions::ABMLogs.IsSet()) {
        m_ABM->Log(Format("Completed {0}{1} {2} ({3}) {4:F2}s", DescribeKind(download.DownloadPriority()), name,
                          received, BytesToString(received), download.GetTimer()));
    }
    m_OnDownloadComplete(download);
}

void AssetBundleDownloader::Reset() {
    m_EssentialRequests.Clear();
    m_NonEssentialRequests.Clear();
    m_BackgroundDownloadQueue.clear();
    // Occupants of slots are in the map too, so this reaches the running downloads. The completion
    // callback is not called for them.
    for (const auto& [name, download] : m_DownloadOperations) download->Abort();
    m_DownloadOperations.clear();
    m_DownloadSlots.fill(nullptr);
    m_DownloadedBytes = 0;
    m_StoreRefusal = engine::WriteRefusal::None;
}

// With 100 bytes finished and one essential download at 30 of 50, this gives 130 of 150. Requests
// still in the queue are not counted, so the total grows as they take slots. Both can be 0, which
// matters to a caller that divides.
void AssetBundleDownloader::GetBytes(uint64_t& current, uint64_t& total) const {
    current = total = m_DownloadedBytes;
    for (const Ref<AssetBundleDownload>& download : m_DownloadSlots) {
        if (!IsEssential(download)) continue;
        // A host may send more than the size table says; the count never passes the total.
        current += std::min(download->GetDownloadedBytes(), download->GetTotalBytes());
        total += download->GetTotalBytes();
    }
}

// A download's failures leave the sum when it finishes and gives up its slot.
int AssetBundleDownloader::EssentialFailureCount() const {
    int failures = 0;
    for (const Ref<AssetBundleDownload>& download : m_DownloadSlots)
        if (IsEssential(download)) failures += download->FailureCount();
    return failures;
}

// Running downloads answer first, in slot order; the remembered refusal of a finished one counts
// only when none of them has any.
engine::WriteRefusal AssetBundleDownloader::EssentialStoreRefusal() const {
    for (const Ref<AssetBundleDownload>& download : m_DownloadSlots)
        if (IsEssential(download) && download->FailedToStore()) return download->GetStoreRefusal();
    return m_StoreRefusal;
}

// Takes the maximum, not the sum: 3 and 8 seconds give 8. Without an essential download it is 0.
float AssetBundleDownloader::EssentialSlowSeconds() const {
    float slowest = 0;
    for (const Ref<AssetBundleDownload>& download : m_DownloadSlots)
        if (IsEssential(download)) slowest = std::max(slowest, download->SlowSeconds());
    return slowest;
}

bool AssetBundleDownloader::IsDownloadingEssentialBundles() const {
    // A download gets its priority when it takes a slot, and keeps the slot until it is done.
    return m_EssentialRequests.Count() > 0 || std::ranges::any_of(m_DownloadSlots, IsEssential);
}

void AssetBundleDownloader::SetDownloadSlotCount(int count) {
    // At least 1 must remain, or no slot would ever be filled: 0 becomes 1, and 12 becomes 8.
    m_DownloadSlotCount = std::clamp(count, 1, MAX_DOWNLOADS);
    LogSetting(Concat("SetDownloadSlotCount: ", m_DownloadSlotCount));
}

void AssetBundleDownloader::SetDownloadMode(ABMBase::DownloadMode mode) {
    // `std::exchange` stores the new mode and returns the old one, so only a real change is
    // logged.
    if (std::exchange(m_DownloadMode, mode) != mode) LogSetting(Concat("SetDownloadMode: ", mode));
}

void AssetBundleDownloader::SetBackgroundDownloadMode(ABMBase::BackgroundDownloadMode mode) {
    if (std::exchange(m_BackgrounDownloadMode, mode) != mode) LogSetting(Concat("SetBackgroundDownloadMode: ", mode));
}

void AssetBundleDownloader::LogSetting(std::string_view line) const {
    if (Core::DebugOptions::ABMLogs.IsSet()) m_ABM->Log(line);
}

// The slot must be occupied. With 4 slots, a running in slot 0 and b starting in slot 1, the
// picture is `[a]*b*[][]`. Occupants above the permitted count are drawn too.
void AssetBundleDownloader::LogStart(int slot) const {
    std::string picture;
    for (int i = 0; i < MAX_DOWNLOADS; ++i) {
        if (const Ref<AssetBundleDownload>& occupant = At(m_DownloadSlots, i)) {
            picture += Format(i == slot ? "*{0}*" : "[{0}]", occupant->GetAssetBundleName());
        } else if (i < m_DownloadSlotCount) {
            picture += "[]";
        }
    }
    const AssetBundleDownload& download = *At(m_DownloadSlots, slot);
    m_ABM->Log(Concat("Starting ", download.DownloadPriority(), " download ", download.GetSourceURL(), " ",
                      download.GetTotalBytes(), " (", BytesToString(download.GetTotalBytes()), ")\n", picture));
}

void AssetBundleDownloader::AddToDebugString() const {
    DescribeQueue(Priority::RequestEssential, m_EssentialRequests);
    DescribeQueue(Priority::RequestNonEssential, m_NonEssentialRequests);

    AddLine(Concat("Download slots: ", m_DownloadSlotCount));
    for (int slot = 0; slot < MAX_DOWNLOADS; ++slot) {
        if (const Ref<AssetBundleDownload>& occupant = At(m_DownloadSlots, slot)) {
            AddLine("    ", occupant->GetAssetBundleName());
        } else if (slot < m_DownloadSlotCount) {
            AddLine("    Empty");
        }
    }

    // Counts and lists everything registered, including bundles that have not started.
    AddLine(Concat("Downloading bundles: ", GetDownloadCount()));
    for (const auto& [name, download] : m_DownloadOperations) AddLine("    ", name);
}
