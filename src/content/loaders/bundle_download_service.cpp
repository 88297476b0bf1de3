#include "content/loaders/bundle_download_service.h"

#include <algorithm>

#include "content/bundles/content_abm.h"
#include "content/loaders/bundle_download_data.h"
#include "core/tasks/task_manager.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"

using HotfixPriority = BundleDownloadDataHotfixPriority;
using RequiredByState = BundleDownloadDataRequiredByState;

QUOR_REGISTER(BundleDownloadService) {}

Routine BundleDownloadService::LoadBundlesForState(GameState state) {
    if (!RequiredByState::IsStateValid(state)) co_return;

    std::vector<std::string> bundleNames;
    for (const auto& row : BundleDownloadDB::GetValuesOfType<RequiredByState>()) {
        if (row->ValidGameState(state)) bundleNames.push_back(row->BundleName());
    }
    Log(Format("Loading {0} bundles for state {1}", bundleNames.size(), state));
    co_await ContentABM::Instance()->LoadBundleList(bundleNames, false);
}

void BundleDownloadService::LoadBundlesForState(GameState state, const Delegate<void()>& onComplete) {
    Core::TaskManager::Instance()->CreateTask(LoadBundlesForState(state))->Start(onComplete);
}

void BundleDownloadService::GetSortedHotfixPriorityBundleNames(std::vector<std::string>& bundleNames) const {
    auto prioritised = BundleDownloadDB::GetValuesOfType<HotfixPriority>();
    std::ranges::sort(prioritised, [](const auto& x, const auto& y) { return CompareBundlesByPriority(x, y) < 0; });

    bundleNames.clear();
    for (const auto& row : prioritised) AddBundleAndDependencies(row->BundleName(), bundleNames);
    for (const auto& row : BundleDownloadDB::GetValuesOfType<RequiredByState>())
        AddBundleAndDependencies(row->BundleName(), bundleNames);
}

int BundleDownloadService::CompareBundlesByPriority(const Ref<HotfixPriority>& x, const Ref<HotfixPriority>& y) {
    if (!x || !y) return int{!x} - int{!y};
    if (x->Priority() != y->Priority()) return x->Priority() > y->Priority() ? -1 : 1;
    return BundleDownloadDB::IndexOf(x) - BundleDownloadDB::IndexOf(y);
}

void BundleDownloadService::AddBundleAndDependencies(const std::string& bundle, std::vector<std::string>& bundleNames) {
    if (ContainsItem(bundleNames, bundle)) return;
    if (const auto* dependencies = ContentABM::Instance()->FindDependencies(bundle)) {
        for (const std::string& dependency : *dependencies) {
            if (!ContainsItem(bundleNames, dependency)) bundleNames.push_back(dependency);
        }
    }
    bundleNames.push_back(bundle);
}

void BundleDownloadService::Log(std::string_view message) {
    engine::Log::Info(Concat("[BundleDownloadService] ", message));
}
