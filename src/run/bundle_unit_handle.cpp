/*
 * Pairs a unit row with its two loading templates and base stats, and hands out stat copies for
 * single units. ContentABM::LoadUnitAsync picks the asset names, starts both loads and wraps them
 * in a BundleUnitHandle; a caller can wait on IsDone and then has to check IsValid before using
 * the assets or GetStats. Stat modifiers go on the copy, the chapter's first and then the event's.
 * Unload disposes the base stats, so GetStats has to come before it.
 */
#include "run/bundle_unit_handle.h"

#include <utility>

#include "combat/enemies/mob_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/scene/scene_object.h"
#include "game/game_util.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/event_definition_data.h"
#include "rooms/encounters/wave_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"

BundleUnitHandle::BundleUnitHandle(Ref<UnitData> data, const Ref<AppliedStats>& stats,
                                   Ref<BundleAssetHandle<engine::SceneObject>> unit,
                                   Ref<BundleAssetHandle<engine::SceneObject>> model)
    : BaseBundleHandle(nullptr), m_Data(std::move(data)), m_Unit(std::move(unit)), m_Model(std::move(model)) {
    if (stats) m_Stats = stats;
}

BundleUnitHandle::~BundleUnitHandle() = default;

std::string BundleUnitHandle::ToString() const {
    return "BundleUnitHandle(" + (m_Data ? m_Data->ID() : std::string()) + ")";
}

const std::string& BundleUnitHandle::UnitID() const {
    return m_Data->ID();
}

bool BundleUnitHandle::IsDone() const {
    // A missing template handle ends the wait even if the other is still loading. Done therefore
    // does not mean usable, which is what IsValid tells.
    if (!m_Unit || !m_Model) return true;
    return m_Unit->IsDone() && m_Model->IsDone();
}

bool BundleUnitHandle::IsValid() const {
    return m_Data && m_Stats.IsValid() && m_Unit && m_Model && UnitAsset() && ModelAsset();
}

Ref<engine::SceneObject> BundleUnitHandle::UnitAsset() const {
    return m_Unit ? m_Unit->GetAsset() : nullptr;
}

Ref<engine::SceneObject> BundleUnitHandle::ModelAsset() const {
    return m_Model ? m_Model->GetAsset() : nullptr;
}

void BundleUnitHandle::Unload() {
    if (m_Unit) m_Unit->Unload();
    if (m_Model) m_Model->Unload();
    m_Stats.Dispose();
}

void BundleUnitHandle::ApplyChapterMobModifiers(AppliedStats& stats) const {
    // Deeper rooms toughen their mobs: each factor adds its fraction on top of the row's value.
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    if (!chapter || !Cast<MobData>(m_Data)) return;
    stats.ModifyStat(CoreUnitStat::Damage, AppliedStatMod::ModType::MultiplySumIfPositive, chapter->CurrentRoomDMGMod(),
                     AppliedStatMod::ModSource::ChapterProgress);
    stats.ModifyStat(CoreUnitStat::HP, AppliedStatMod::ModType::MultiplySumIfPositive, chapter->CurrentRoomHPMod(),
                     AppliedStatMod::ModSource::ChapterProgress);
}

void BundleUnitHandle::ApplyEventMobModifiers(AppliedStats& stats) const {
    // A zone-control event's battle toughens its mobs by the wave, from the hero's own stats.
    if (!Cast<MobData>(m_Data)) return;
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    const Ref<BattleContext> context = battle ? battle->Context() : nullptr;
    Ref<EventComponentZoneControlController> zoneControl;
    // The order matters: the lookup fills in the controller before its data is read. Battles
    // without the component leave the stats as they are.
    if (!context || !context->TryGetEventComponentController(zoneControl) || !zoneControl->Data()) return;
    const std::string& groupID = zoneControl->Data()->EventMobModifiersGroupID();
    Ref<CombatUnit> player;
    // The event's modifiers are worked out from the hero's stats, so a mob whose stats are made
    // before the hero has them gets none.
    if (groupID.empty() || !GameUtil::TryGetMainPlayer(player) || !player->Stats()) return;
    const Ref<Rooms::WaveController> waves = Director::Get<Rooms::WaveController>();
    Ref<EventMobModifierData> row;
    // Without a wave controller the row for wave 0 is looked up; no row means no change.
    EventMobModifierDB::TryGetEventMobModifier(groupID, waves ? waves->CurrentWave() : 0, row);
    if (row) row->ApplyEventMobMods(stats, *player->Stats(), AppliedStatMod::ModSource::EventMobModifier);
}

Ref<AppliedStats> BundleUnitHandle::GetStats() const {
    // Modifiers are written to a copy, so they do not pile up: two mobs from a base of 100 HP both
    // start from 100.
    const Ref<AppliedStats> stats = m_Stats->Copy();
    ApplyChapterMobModifiers(*stats);
    ApplyEventMobModifiers(*stats);
    return stats;
}

Ref<BundleUnitHandle> ContentABM::LoadUnitAsync(const Ref<UnitData>& data, const Ref<AppliedStats>& stats) {
    const Ref<ABM> manager = Instance();
    const auto request = [&](const std::string& assetName,
                             const std::string& fallback) -> Ref<BundleAssetHandle<engine::SceneObject>> {
        auto handle = manager ? manager->LoadAssetAsyncFromCatalog<engine::SceneObject>(assetName, fallback) : nullptr;
        // The null is passed on after logging, so the unit handle built below counts as done and
        // fails IsValid.
        if (!handle) {
            Core::DebugUtil::Error("ContentABM.LoadUnitAsync() Cannot load template ", assetName, " of unit ",
                                   data->ID());
        }
        return handle;
    };
    // The chapter's skin may dress the mobs: its variant of a model where the catalogue has one, the plain one if not.
    std::string model = data->ModelPrefab();
    std::string fallback;
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    if (const Ref<SORoomItemSkin> skin = chapter ? chapter->Skin() : nullptr; skin && !skin->MobSkinSuffix().empty()) {
        // The exchange returns the old name: a plain "Slime" with suffix "_Ice" gives model
        // "Slime_Ice" and fallback "Slime".
        fallback = std::exchange(model, model + skin->MobSkinSuffix());
    }
    // The unit template is asked for without a fallback; the skin changes the model alone.
    auto unit = request(data->UnitPrefab(), {});
    auto modelHandle = request(model, fallback);
    return New<BundleUnitHandle>(data, stats, std::move(unit), std::move(modelHandle));
}
