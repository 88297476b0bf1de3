/*
 * Runs elite promotion for one battle, from choosing the data to promoting the packs of each wave.
 * The battle start picks the promotion data, builds the selectors and starts a routine that loads
 * the room layouts and draws the rooms where elites may appear. Waves can finish spawning before
 * this is done, so they are held and replayed at the end of the routine. Two members show how far
 * it has come: m_ChapterDirector is set when the set-up has succeeded, m_SelectedRooms when the
 * rooms are drawn. A wave is handled only after both.
 */
#include "combat/enemies/promotion/unit_promotion_director.h"

#include "combat/abilities/affix_data.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/promotion_random.h"
#include "combat/enemies/promotion/so_unit_promotion.h"
#include "combat/enemies/promotion/unit_pack_selection.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "rooms/encounters/room_data.h"
#include "rooms/encounters/room_layout_data.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_room_list.h"
#include "run/seed_director.h"

QUOR_REGISTER(UnitPromotionDirector) {
    type.Mark(GameStateDirectorCreate{GameState::Battle});
}
QUOR_REGISTER(UnitPromotion::PromotionPackAnalytics) {
    QUOR_FIELDS(MobTypeID, Affixes, Wave, Size, Room);
}

namespace UnitPromotion {

// Affixes is a single text in braces: IDs A and B give "{A, B}". Size is the number of units in
// the pack after it was cut, not the number of that type in the wave.
PromotionPackAnalytics::PromotionPackAnalytics(const UnitPack& pack, const std::vector<Ref<AffixData>>& affixes,
                                               const UnitSpawnArg& arg)
    : MobTypeID(pack.MobTypeID),
      Wave(arg.CurrentWave),
      Size(static_cast<int32_t>(pack.Units.size())),
      Room(arg.RoomIndex) {
    std::vector<std::string> ids;
    for (const Ref<AffixData>& affix : affixes) ids.push_back(affix->ID());
    Affixes = Concat("{", engine::Join(", ", ids), "}");
}

namespace Util {

namespace {
constexpr std::string_view PREFIX = "<color=green>[UnitPromotion]</color> ";
}

void Debug::Log(std::string_view text) {
    // Only these messages depend on the debug option; warnings and errors are passed on
    // regardless.
    if (QuorDebugOptions::LogsPromotions.IsSet()) Core::DebugUtil::Log(PREFIX, text);
}

void Debug::LogWarning(std::string_view text) {
    Core::DebugUtil::Warning(PREFIX, text);
}

void Debug::LogError(std::string_view text) {
    Core::DebugUtil::Error(PREFIX, text);
}

} // namespace Util
} // namespace UnitPromotion

using UnitPromotion::Util::Debug;

void UnitPromotionDirector::OnCreate() {
    BattleMessage::RegisterAction(BattleMessage::Type::BattleStart, Bind(this, &UnitPromotionDirector::OnBattleStart));
    BattleMessage::RegisterAction(BattleMessage::Type::WaveSpawnEnded,
                                  Bind(this, &UnitPromotionDirector::OnWaveSpawnEnd));
}

void UnitPromotionDirector::OnDestroy() {
    // Binds the same object and methods as OnCreate, so that the registered actions can be matched
    // and removed.
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleStart,
                                    Bind(this, &UnitPromotionDirector::OnBattleStart));
    BattleMessage::DeregisterAction(BattleMessage::Type::WaveSpawnEnded,
                                    Bind(this, &UnitPromotionDirector::OnWaveSpawnEnd));
    // The routine works with the asset loader, so it is stopped before the assets are unloaded.
    if (m_LoadingTask && !m_LoadingTask->Complete()) m_LoadingTask->Stop();
    if (m_AssetLoader) m_AssetLoader->UnloadAll();
    // The loading routine holds the director, and the director its task: letting go of the task ends the circle, so
    // that nothing of the run's promotion outlives the battle.
    m_LoadingTask = nullptr;
    m_AssetLoader = nullptr;
}

// The order of preference is the row forced by the debug option, the chapter's own data, then the
// data supplied through the event. A forced name that is not in the table falls through to the
// other two. The result is null when none of them gives data.
Ref<ChapterUnitPromotionData> UnitPromotionDirector::ChoosePromotionData(
    const Ref<ChapterData>& chapter, const Ref<ChapterUnitPromotionData>& eventData) {
    Ref<ChapterUnitPromotionData> data;
    std::string forced;
    if (QuorDebugOptions::OverrideChapterPromotionsData.IsStringSet(forced) && ChapterUnitPromotionDataDB::Exists() &&
        ChapterUnitPromotionDataDB::TryGet(forced, data))
        return data;
    if (chapter && (data = chapter->UnitPromotion())) return data;
    return eventData;
}

void UnitPromotionDirector::OnBattleStart(const BattleContext& context) {
    Ref<ChapterData> chapter;
    // A missing chapter row does not end the set-up: listeners of the message below can still
    // supply data, and they then see a null Chapter.
    if (!ChapterDataDB::TryGet(context.Chapter(), chapter))
        Debug::LogError(Concat("No chapter row ", context.Chapter(), " for the run's promotion"));
    const auto arg = New<UnitPromotionStartedEventArg>();
    arg->Chapter = chapter;
    // Routed before the choice is made, because ReplacementData is read from the same argument
    // right afterwards.
    BattleMessage::Route(BattleMessage::Type::PromotionStarted, arg);
    const Ref<ChapterUnitPromotionData> data = ChoosePromotionData(chapter, arg->ReplacementData);
    if (!data) return Debug::Log("No promotion data, the run has no elites");
    if (!SetUp(data)) return;
    Debug::Log(Concat("Promotion data ", data->ID()));
    m_LoadingTask = Core::TaskManager::Instance()->CreateTask(LoadingRoutine());
    m_LoadingTask->Start();
}

// Returns false, after logging the reason, when the run must go without elites. The caller then
// starts no loading, and m_ChapterDirector stays null.
bool UnitPromotionDirector::SetUp(const Ref<ChapterUnitPromotionData>& data) {
    const std::string error = data->OnDataValidate();
    if (!error.empty()) {
        Debug::LogError(Concat("ChapterUnitPromotionData ", data->ID(), ": ", error, "; the run has no elites"));
        return false;
    }
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    const Ref<SeedDirector> seeds = Director::Get<SeedDirector>();
    if (!chapter || !seeds) {
        Debug::LogError("No chapter or seed director, the run has no elites");
        return false;
    }
    // The selectors' constructors throw on missing or duplicate data. Catching that here costs the
    // run its elites but lets the battle go on.
    try {
        // All three selectors share this one source, so the draws of one shift the numbers that
        // the next receives.
        m_Random = New<SeededRandom>(seeds, SeedDirector::SeedSources::UnitPromotion);
        m_PromotionConfigData = data->PromotionConfigData();
        m_AffixSelector =
            New<RandomAffixSelector>(data, New<RequirementDataChecker>(AffixRequirementDB::Instance()), m_Random);
        m_PackSelector = New<RandomUnitPackSelector>(data->UnitPacks(), data, m_Random);
        m_WaveSelector = New<MultipleWaveSelector>(m_Random, data->MaxWaves());
    } catch (const std::exception& exception) {
        Debug::LogError(
            Concat("ChapterUnitPromotionData ", data->ID(), ": ", exception.what(), "; the run has no elites"));
        return false;
    }
    // Assigned last, once nothing can fail any more: OnWaveSpawnEnd takes a set m_ChapterDirector
    // to mean that the selectors are ready.
    m_PromotionData = data;
    m_ChapterDirector = chapter;
    return true;
}

Routine UnitPromotionDirector::LoadingRoutine() {
    // Keeps the director alive while the routine is suspended at the co_await below.
    const Ref<UnitPromotionDirector> self(this);
    m_AssetLoader = New<AssetLoader<RoomLayoutData>>();
    std::vector<std::string> layouts;
    std::vector<bool> promotable;
    // Both lists get one entry per picked room, so the same position means the same room in each.
    // A room without data adds an empty ID instead of being skipped, which would shift all rooms
    // after it.
    for (const ChapterDirector::PickedRoom& room : m_ChapterDirector->PickedRooms()) {
        layouts.push_back(room.m_RoomData ? room.m_RoomData->RoomLayoutID() : std::string());
        promotable.push_back(room.m_RoomListData && room.m_RoomListData->IsPromotable());
    }
    co_await m_AssetLoader->PreLoad(layouts);
    const OrderedSet<RoomIndex> rooms = EncounterBasedRoomFinder(m_AssetLoader).FindRooms(layouts, promotable);
    const RoomSelectionContext context(rooms, m_PromotionData);
    // Has to be set before the held waves are replayed, because HandleWaveSpawnEnd reads it
    // without a check. From here on new waves are handled directly.
    m_SelectedRooms = RandomRoomSelector(m_Random).Select(&context);
    std::vector<std::string> chosen;
    for (const int32_t room : *m_SelectedRooms) chosen.push_back(std::to_string(room));
    Debug::Log(Concat("Promotable rooms [", GetPromotableRooms(rooms), "], chosen [", engine::Join(",", chosen), "]"));
    // The wave from before the set-up goes first, then those that came during loading, which keeps
    // the order of arrival. Each store is emptied before its contents are handled.
    if (const auto initial = std::exchange(m_InitialWave, std::nullopt)) HandleWaveSpawnEnd(*initial);
    for (const BattleMessage::WaveSpawnEndData& held : std::exchange(m_WavesWhileLoading, {})) HandleWaveSpawnEnd(held);
}

// Before the set-up one wave is kept, and a later one replaces it. During loading every wave is
// queued.
void UnitPromotionDirector::OnWaveSpawnEnd(const BattleMessage::WaveSpawnEndData& data) {
    if (!m_ChapterDirector) {
        m_InitialWave = data;
        return;
    }
    if (!m_SelectedRooms) {
        m_WavesWhileLoading.push_back(data);
        return;
    }
    HandleWaveSpawnEnd(data);
}

void UnitPromotionDirector::HandleWaveSpawnEnd(const BattleMessage::WaveSpawnEndData& data) {
    // Null entries are dropped because the pack selector dereferences every unit. A wave with
    // nothing left ends here without a draw.
    m_SpawnedUnits.clear();
    for (const Ref<CombatUnit>& unit : data.SpawnedUnits)
        if (unit) m_SpawnedUnits.push_back(unit);
    if (m_SpawnedUnits.empty()) return;
    const UnitSpawnArg arg{.RoomIndex = m_ChapterDirector->CurrentRoomIndex(),
                           .CurrentWave = data.CompleteData.WaveCount,
                           .TotalWaveCount = data.CompleteData.TotalWaves,
                           .Units = m_SpawnedUnits};
    // The room is tested first, so the wave selector is not asked about waves in rooms that were
    // not chosen.
    if (!m_SelectedRooms->contains(arg.RoomIndex) || !m_WaveSelector->CanPromoteWave(arg)) return;
    m_PromotedRoomsInSession.insert(arg.RoomIndex);
    Debug::Log(Format("Promoting wave {0} of {1} in room {2}", arg.CurrentWave, arg.TotalWaveCount, arg.RoomIndex));
    for (const UnitPack& pack : m_PackSelector->Select(m_SpawnedUnits)) PromotePack(pack, arg);
}

void UnitPromotionDirector::PromotePack(const UnitPack& pack, const UnitSpawnArg& arg) {
    // Copied, because the selector returns its own pool and clears it for the next pack.
    // Requirements are checked against the first unit only, which stands for the whole pack as all
    // its units share a mob type.
    const std::vector<Ref<AffixData>> affixes = m_AffixSelector->GetAffixesForUnit(pack.Units.front());
    // A pack without affixes is not promoted at all; its units stay ordinary.
    if (affixes.empty()) return Debug::Log(Concat("No affix passes for a pack of ", pack.MobTypeID));
    const Ref<SOUnitPromotion> promotion = Services::PromotionConfigLoader::LoadPromotionConfig(*m_PromotionConfigData);
    if (!promotion) return;
    promotion->Promote(m_PromotionConfigData, pack, affixes);
    // Recorded only after the pack was handed to Promote, so packs given up above do not appear in
    // the analytics.
    if (const Ref<AccountBattle> battle = Director::Get<AccountBattle>())
        battle->AddPromotionPackAnalytics(UnitPromotion::PromotionPackAnalytics(pack, affixes, arg));
}
