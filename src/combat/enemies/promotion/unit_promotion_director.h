#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/enemies/promotion/promotion_pack_analytics.h"
#include "combat/enemies/promotion/promotion_selection.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "run/battle_message.h"

class AffixData;
class BattleContext;
class ChapterData;
class ChapterDirector;
class ChapterUnitPromotionData;
class IAffixSelector;
class IUnitPackSelector;
class PromotionConfigData;
class RoomLayoutData;
class UnitPack;

/// Routed before a run chooses its promotion: a live event may offer its promotion data for the chapter.
class UnitPromotionStartedEventArg : public IMessageData, public virtual Object {
public:
    Ref<ChapterUnitPromotionData> ReplacementData;
    Ref<ChapterData> Chapter;
};

namespace UnitPromotion {

namespace Util {

/// The promotion's log: `Log` only while the option `LogsPromotions` is set, warnings and errors always.
struct Debug {
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
};

} // namespace Util
} // namespace UnitPromotion

/// Makes elites of some of the run's mobs. At battle start it takes the run's promotion data and, once the layouts of
/// all the run's rooms have loaded, chooses the rooms; at each wave end in a chosen room it chooses whether the wave
/// is promoted, then its packs and their affixes, and has each pack promoted. Every draw comes from the run's
/// `UnitPromotion` stream, so a run replayed from its seed promotes alike. Lives for one battle state.
class UnitPromotionDirector : public IDirector {
    QUOR_TYPE(UnitPromotionDirector);

public:
    void OnCreate() override;
    void OnDestroy() override;

    /// Rooms of this run in which a wave was accepted for promotion.
    int PromotedRooms() const { return static_cast<int>(m_PromotedRoomsInSession.size()); }
    /// None until loading has chosen the rooms.
    const std::optional<OrderedSet<int32_t>>& SelectedRooms() const { return m_SelectedRooms; }
    const Ref<ChapterUnitPromotionData>& PromotionData() const { return m_PromotionData; }
    bool IsLoading() const { return m_ChapterDirector && !m_SelectedRooms; }

    /// The promotion data that a run of the chapter uses: the debug override, the chapter's own, or an event's.
    static Ref<ChapterUnitPromotionData> ChoosePromotionData(const Ref<ChapterData>& chapter,
                                                             const Ref<ChapterUnitPromotionData>& eventData);

    /// Takes the run's promotion data and starts loading the run's layouts; the router calls it at battle start.
    void OnBattleStart(const BattleContext& context);

private:
    /// False, with the run left without promotion, when the data cannot drive it.
    bool SetUp(const Ref<ChapterUnitPromotionData>& data);
    Routine LoadingRoutine();
    void OnWaveSpawnEnd(const BattleMessage::WaveSpawnEndData& data);
    void HandleWaveSpawnEnd(const BattleMessage::WaveSpawnEndData& data);
    void PromotePack(const UnitPack& pack, const UnitSpawnArg& arg);

    Ref<IAffixSelector> m_AffixSelector;
    Ref<ChapterUnitPromotionData> m_PromotionData;
    Ref<AssetLoader<RoomLayoutData>> m_AssetLoader;
    Ref<PromotionConfigData> m_PromotionConfigData;
    Ref<Core::TaskManager::Task> m_LoadingTask;
    Ref<ChapterDirector> m_ChapterDirector;
    std::optional<OrderedSet<int32_t>> m_SelectedRooms;
    std::vector<Ref<CombatUnit>> m_SpawnedUnits;
    Ref<IUnitPackSelector> m_PackSelector;
    Ref<IWaveSelector> m_WaveSelector;
    OrderedSet<int32_t> m_PromotedRoomsInSession;
    /// A wave end that came before battle start; a later one takes its place.
    std::optional<BattleMessage::WaveSpawnEndData> m_InitialWave;
    /// Wave ends that came while the rooms were being chosen, in order.
    std::vector<BattleMessage::WaveSpawnEndData> m_WavesWhileLoading;
    Ref<IRandom> m_Random;
};
