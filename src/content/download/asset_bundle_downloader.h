#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "content/bundles/abm_base.h"
#include "engine/assets/hash128.h"
#include "engine/base/delegate.h"

/// A manager's queue of missing bundles. It serves essential requests, then non-essential ones, and then, in its last
/// slot only, the background list and whatever else is missing.
class AssetBundleDownloader : public virtual Object {
public:
    /// Why a download runs. `None` marks a fetch that needs no network.
    enum class Priority {
        None = 0,
        RequestEssential = 1,
        RequestNonEssential = 2,
        BackgroundQueue = 3,
        BackgroundRandom = 4
    };

    /// First in, first out, and each name at most once.
    class DownloadQueue {
    public:
        bool TryAdd(const std::string& name);
        std::string Dequeue();
        int Count() const { return CountOf(m_Queue); }
        const std::deque<std::string>& QueuedBundlesNames() const { return m_Queue; }
        void Clear();

    private:
        std::deque<std::string> m_Queue;
        OrderedSet<std::string> m_Set;
    };

    using Callback = Delegate<void(AssetBundleDownload&)>;

    static constexpr int DEFAULT_DOWNLOADS = 4;
    static constexpr int MAX_DOWNLOADS = 8;

    void Initialize(const Ref<ABMBase>& abm, Callback onDownloadComplete);
    /// Registers a missing bundle; it starts only when it is requested or swept up.
    void DownloadAssetBundle(const std::string& name, std::string url, engine::Hash128 hash, uint64_t size,
                             bool requiresInternet);
    bool ContainsDownloadOperation(std::string_view name) const { return m_DownloadOperations.contains(name); }
    void RequestDownload(const std::string& name, ABMBase::DownloadPriority priority,
                         std::string_view parentBundle = {});
    void AddBundleToDownloadQueue(const std::string& name);
    void AddBundlesToDownloadQueue(const std::vector<std::string>& names);
    void UpdateDownloads();
    /// Forgets all work, and keeps the slot count and the modes.
    void Reset();

    int GetDownloadCount() const { return CountOf(m_DownloadOperations); }
    /// The essential downloads that are running or have finished.
    void GetBytes(uint64_t& current, uint64_t& total) const;
    bool IsDownloadingEssentialBundles() const;
    /// Over the essential downloads that are under way.
    int EssentialFailureCount() const;
    /// Why an essential download since the last reset could not be stored, the latest such; `None` when all could.
    engine::WriteRefusal EssentialStoreRefusal() const;
    /// The longest that an essential download under way has been slow (`AssetBundleDownload::SlowSeconds`).
    float EssentialSlowSeconds() const;

    void SetDownloadSlotCount(int count);
    void SetDownloadMode(ABMBase::DownloadMode mode);
    void SetBackgroundDownloadMode(ABMBase::BackgroundDownloadMode mode);

    void AddToDebugString() const;

private:
    void UpdateSlot(int slot);
    Ref<AssetBundleDownload> GetNextDownload(int slot);
    Ref<AssetBundleDownload> TakeRequest(DownloadQueue& queue, Priority priority);
    Ref<AssetBundleDownload> TakeBackgroundWork();
    Ref<AssetBundleDownload> Claim(std::string_view name, Priority priority);
    void DownloadComplete(AssetBundleDownload& download);
    void LogStart(int slot) const;
    void LogSetting(std::string_view line) const;

    OrderedMap<std::string, Ref<AssetBundleDownload>> m_DownloadOperations;
    DownloadQueue m_EssentialRequests;
    DownloadQueue m_NonEssentialRequests;
    std::deque<std::string> m_BackgroundDownloadQueue;
    std::array<Ref<AssetBundleDownload>, MAX_DOWNLOADS> m_DownloadSlots;
    uint64_t m_DownloadedBytes = 0;
    /// Of the essential downloads that have finished since the last reset.
    engine::WriteRefusal m_StoreRefusal = engine::WriteRefusal::None;
    Weak<ABMBase> m_ABM;
    Callback m_OnDownloadComplete;
    int m_DownloadSlotCount = DEFAULT_DOWNLOADS;
    ABMBase::DownloadMode m_DownloadMode = ABMBase::DownloadMode::Allowed;
    ABMBase::BackgroundDownloadMode m_BackgrounDownloadMode = ABMBase::BackgroundDownloadMode::Paused;
};
