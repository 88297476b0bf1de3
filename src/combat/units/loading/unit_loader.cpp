/*
 * Turns mob ids into asynchronous template loads and keeps a handle for each. Ids gather in the
 * wanted set first; one pass then starts a load for those that have no handle yet, so repeated
 * calls do not load a mob twice. A room's call replaces the wanted set but leaves the handles
 * alone. Completion is judged by the handles, not by the wanted set, so an id that got no handle
 * holds nothing up.
 */
#include "combat/units/loading/unit_loader.h"

#include "combat/enemies/mob_data.h"
#include "combat/enemies/mobs/mob_replacement.h"
#include "combat/stats/applied_stats.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/color.h"
#include "engine/reflect/register.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_small_components.h"
#include "run/bundle_unit_handle.h"
#include "run/chapters/campaign_data.h"

QUOR_REGISTER(UnitLoader) {}

namespace {

std::string Prefix() {
    return Core::DebugUtil::ColorString(Color{0, 0.65f, 0, 1}, "[MobReplacement]");
}

} // namespace

void UnitLoader::AddUnit(const std::string& id) {
    if (id.empty()) return;
    m_UnitIds.insert(id);
    // The listed ids go straight into the set, not through `AddUnit`: what a spawned mob spawns in
    // turn is wanted only if the list for `id` names it too.
    for (const std::string& spawned : MobStatData::GetDependencyMobIDs(id)) m_UnitIds.insert(spawned);
}

void UnitLoader::StartLoadingUnit(const std::string& id) {
    AddUnit(id);
    StartLoadingUnits();
}

void UnitLoader::StartLoadingUnits() {
    for (const std::string& id : m_UnitIds) {
        if (id.empty() || m_BundleUnitHandles.contains(id)) continue;
        Ref<MobData> row;
        if (!MobDB::TryGet(id, row)) {
            // Logged, never raised, so that the other mobs of the room still load.
            Core::DebugUtil::Error("UnitLoader.LoadUnits() Invalid unit (missing from MobDB) ", id);
            // No handle is kept for the id, so each later call tries and reports it again for as
            // long as it is wanted.
            continue;
        }
        Ref<MobStatData> statRow;
        // A mob without a stat row still loads, with empty stats.
        const Ref<AppliedStats> stats = MobStatDB::TryGet(id, statRow) ? statRow->Apply() : AppliedStats::CreateEmpty();
        const Ref<BundleUnitHandle> handle = ContentABM::LoadUnitAsync(row, stats);
        // Filed under the handle's own id, while the check above and `GetUnitHandle` search by the
        // wanted id: the two must be equal for the mob to be found.
        m_BundleUnitHandles.emplace(handle->UnitID(), UnitLoaderEntry{handle});
    }
}

void UnitLoader::StartLoadingUnits(const std::vector<std::string>& encounterMobIDs) {
    // Drops the wishes of the last room, not its loads: those handles remain, and
    // `IsSetupComplete` still waits for them.
    m_UnitIds.clear();
    for (const std::string& id : encounterMobIDs) AddUnit(id);
    TryToAddReplacementMobs();
    StartLoadingUnits();
}

void UnitLoader::TryToAddReplacementMobs() {
    // Leaves before any event is read, so the wanted set stays as the encounter filled it.
    if (CampaignDB::IsFTEChapter()) return Log(" Not adding replacement mobs for campaign 1");
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!events) return;
    for (const Ref<EventState>& event : events->GetEvents(EventPhase::Main)) {
        Ref<EventComponentMobReplacementController> controller;
        if (!event->TryGetController(controller) || !controller->Data()) continue;
        Ref<MobReplacementCollection> group;
        if (!MobReplacementDB::TryGetCollection(controller->Data()->MobReplacementGroupID(), group)) continue;
        for (const Ref<MobReplacementData>& row : group->List()) {
            Core::DebugUtil::Log(QuorDebugOptions::LogsMobReplacement, Prefix(), "[", event->ID(), "] Adding ",
                                 row->MobReplacementID(), " to unit loader");
            // Through `AddUnit`, so that the mobs a replacement spawns are wanted as well. A mob
            // that two events name enters the set once.
            AddUnit(row->MobReplacementID());
        }
    }
}

bool UnitLoader::IsSetupComplete() const {
    for (const auto& [id, entry] : m_BundleUnitHandles) {
        if (!entry.m_Handle->IsDone()) return false;
    }
    return true;
}

void UnitLoader::UnloadAll() {
    for (const auto& [id, entry] : m_BundleUnitHandles) entry.m_Handle->Unload();
    // With the handles gone and the wanted set kept, the next `StartLoadingUnits()` loads the same
    // ids anew.
    m_BundleUnitHandles.clear();
}

Ref<BundleUnitHandle> UnitLoader::GetUnitHandle(const std::string& id) const {
    if (const UnitLoaderEntry* entry = FindValue(m_BundleUnitHandles, id)) return entry->m_Handle;
    Core::DebugUtil::DevException(Concat("could not find loaded unit with id: '", id, "'"));
    return nullptr;
}

void UnitLoader::Log(std::string_view message) {
    Core::DebugUtil::Log(QuorDebugOptions::LogsMobReplacement, Prefix(), " ", message);
}

void UnitLoader::LogError(std::string_view message) {
    Core::DebugUtil::Error(Prefix(), " ", message);
}
