/*
 * Keeps a process-wide list of bundle managers and answers questions about them by walking that
 * list. The typed templates in the header pass a name and class to `Create`, `Find` or `Require`,
 * and cast what comes back. Yes-or-no queries go through `Any`, size totals through `Sum`, and the
 * rest loop over the entries themselves. The list holds a reference to each manager from `Create`
 * until `OnDestroy` empties it, and there is no locking around it.
 */
#include "content/bundles/abms.h"

#include <algorithm>

#include "content/bundles/abm.h"
#include "content/bundles/loaded_asset_bundle.h"
#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"

using engine::Type;

namespace {

struct Entry {
    std::string Name;
    const Type* Class;
    Ref<ABMBase> Manager;
};

/// In the order of creation.
std::vector<Entry>& Managers() {
    // Allocated once and never freed, so no destructor releases the managers during static
    // teardown at exit.
    static auto& managers = *new std::vector<Entry>;
    return managers;
}

// `std::invoke` lets the test be a lambda or a pointer to a const member function. An empty
// registry gives false.
template <class Test>
bool Any(Test test) {
    return std::ranges::any_of(Managers(), [&](const Entry& entry) { return std::invoke(test, *entry.Manager); });
}

uint64_t Sum(uint64_t (ABMBase::*size)() const) {
    uint64_t sum = 0;
    // The sum stops at the largest `uint64_t` instead of wrapping round to a small number.
    for (const Entry& entry : Managers()) sum = engine::SaturatingAdd(sum, std::invoke(size, *entry.Manager));
    return sum;
}

} // namespace

// A name and class already registered yield the existing manager and an error in the log, not a
// second entry. The same name with another class is a separate manager.
Ref<ABMBase> ABMs::Create(const std::string& managerName, const Type& type) {
    if (Ref<ABMBase> existing = Find(managerName, type)) {
        engine::Log::Error(Concat("AMBs.Create() Manager ", managerName, " alread exists"));
        return existing;
    }
    const auto sceneObject = engine::SceneObject::Create(managerName);
    Ref<ABMBase> manager = Cast<ABMBase>(sceneObject->AddComponent(type));
    engine::KeepAcrossScenes(sceneObject);
    // Only the address of the type is stored, so the `Type` object must outlive the entry.
    Managers().push_back({managerName, &type, manager});

    engine::Log::Info(Concat("ABMs.Create() Manager ", managerName, ", IsSimMode(): ", manager->IsSimulationMode(),
                             ", UseLocalBundles: ", AssetBundleUtil::UseLocalBundlePath));
    return manager;
}

Ref<ABMBase> ABMs::Find(std::string_view managerName, const Type& type) {
    for (const Entry& entry : Managers()) {
        if (entry.Name == managerName && *entry.Class == type) return entry.Manager;
    }
    return nullptr;
}

Ref<ABMBase> ABMs::Require(std::string_view managerName, const Type& type) {
    Ref<ABMBase> manager = Find(managerName, type);
    // This only reports; if `DevException` returns, the caller receives null.
    if (!manager)
        Core::DebugUtil::DevException(
            Concat("ABM.Get() Manager ", managerName, " of type ", type.Name(), " doesn't exist"));
    return manager;
}

int ABMs::GetManagerCount() {
    return CountOf(Managers());
}

Ref<ABMBase> ABMs::Get(int index) {
    // The empty case is handled first because `std::clamp` needs its lower bound not to exceed its
    // upper one, and here that would be 0 and -1. With three managers, index 7 gives the last and
    // -1 the first.
    return Managers().empty() ? nullptr : At(Managers(), std::clamp(index, 0, GetManagerCount() - 1)).Manager;
}

std::vector<std::string> ABMs::GetManagerNames() {
    std::vector<std::string> names;
    for (const Entry& entry : Managers()) names.push_back(Concat(entry.Name, ".", entry.Class->FullName()));
    return names;
}

bool ABMs::Initialized() {
    return !Any([](const ABMBase& manager) { return !manager.IsInitialized(); });
}

bool ABMs::IsLoading() {
    return Any(&ABMBase::IsLoading);
}

bool ABMs::IsDownloading() {
    return Any([](const ABMBase& manager) { return manager.GetDownloadCount() > 0; });
}

bool ABMs::IsDownloadingEssentialBundles() {
    return Any(&ABMBase::IsDownloadingEssentialBundles);
}

int ABMs::EssentialFailureCount() {
    int failures = 0;
    for (const Entry& entry : Managers()) failures += entry.Manager->EssentialFailureCount();
    return failures;
}

engine::WriteRefusal ABMs::EssentialStoreRefusal() {
    engine::WriteRefusal refusal = engine::WriteRefusal::None;
    // With several refusals, the manager created last wins, whichever refusal happened later.
    for (const Entry& entry : Managers())
        if (const auto refused = entry.Manager->EssentialStoreRefusal(); refused != engine::WriteRefusal::None)
            refusal = refused;
    return refusal;
}

float ABMs::EssentialSlowSeconds() {
    // Takes the maximum, not the sum: managers slow for 4 and 9 seconds give 9. Without managers
    // it is 0.
    float slowest = 0;
    for (const Entry& entry : Managers()) slowest = std::max(slowest, entry.Manager->EssentialSlowSeconds());
    return slowest;
}

bool ABMs::IsInternetRequired() {
    return Any(&ABMBase::IsInternetRequired);
}

void ABMs::GetBytes(uint64_t& current, uint64_t& total) {
    current = total = 0;
    for (const Entry& entry : Managers()) {
        // Each manager reports into fresh locals, so the totals come out right whether it assigns
        // its arguments or adds to them.
        uint64_t ownCurrent = 0;
        uint64_t ownTotal = 0;
        entry.Manager->GetBytes(ownCurrent, ownTotal);
        current += ownCurrent;
        total += ownTotal;
    }
}

uint64_t ABMs::GetTotalSize() {
    return Sum(&ABMBase::GetTotalSize);
}

uint64_t ABMs::GetTotalDownloadSize() {
    return Sum(&ABMBase::GetTotalDownloadSize);
}

bool ABMs::IsBundleLoaded(std::string_view bundleName) {
    return !GetLoadedBundle(bundleName).IsEmpty();
}

// Managers that are not an `ABM` are skipped. The first one holding an entry for the bundle ends
// the search, even if that entry's asset bundle is null, and `IsBundleLoaded` then says false.
Ref<engine::AssetBundle> ABMs::GetLoadedBundle(std::string_view bundleName) {
    for (const Entry& entry : Managers()) {
        const Ref<ABM> manager = Cast<ABM>(entry.Manager);
        if (const auto bundle = manager ? manager->GetLoadedAssetBundle(bundleName) : nullptr)
            return bundle->GetAssetBundle();
    }
    return nullptr;
}

void ABMs::SetDownloadingMode(ABMBase::DownloadMode mode) {
    for (const Entry& entry : Managers()) entry.Manager->SetDownloadMode(mode);
}

void ABMs::SetBackgroundDownloadMode(ABMBase::BackgroundDownloadMode mode) {
    for (const Entry& entry : Managers()) entry.Manager->SetBackgroundDownloadMode(mode);
}

void ABMs::Clear() {
    for (const Entry& entry : Managers()) {
        if (const Ref<ABM> manager = Cast<ABM>(entry.Manager)) manager->Clear();
    }
}

void ABMs::Reset() {
    for (const Entry& entry : Managers()) entry.Manager->Reset();
}

std::string ABMs::BuildDebugString() {
    std::string text;
    for (const Entry& entry : Managers()) {
        text +=
            Concat("(", entry.Name, ", ", entry.Class->FullName(), ")\n", entry.Manager->GetDebugString(), "\n\n\n\n");
    }
    return text;
}

// Drops the registry's references without resetting the managers or destroying their scene
// objects. Afterwards `Find` returns null, and `Create` with an old name makes a new manager.
void ABMs::OnDestroy() {
    Managers().clear();
}
