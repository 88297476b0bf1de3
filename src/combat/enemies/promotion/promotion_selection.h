#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"

class ChapterUnitPromotionData;
class CombatUnit;
class IRandom;
class RoomLayoutData;
template <class T>
class AssetLoader;

/// The position of a room among the rooms picked for a run; never negative.
class RoomIndex {
public:
    /// Refuses a negative value with an out-of-range error naming "value".
    explicit RoomIndex(int32_t value);

    int32_t Value() const { return m_Value; }
    operator int32_t() const { return m_Value; }
    bool operator==(const RoomIndex&) const = default;
    std::string ToString() const;

private:
    int32_t m_Value = 0;
};

template <>
struct std::hash<RoomIndex> {
    size_t operator()(const RoomIndex& index) const noexcept { return static_cast<size_t>(index.Value()); }
};

/// A wave that has finished spawning, in the room where it did.
struct UnitSpawnArg {
    int32_t RoomIndex = 0;
    int32_t CurrentWave = 0;
    int32_t TotalWaveCount = 0;
    std::vector<Ref<CombatUnit>> Units;
};

/// What a room selector chooses from.
class RoomSelectionContext {
public:
    /// Refuses missing promotion data, naming "promotionData".
    RoomSelectionContext(OrderedSet<RoomIndex> promotableRooms, const Ref<ChapterUnitPromotionData>& promotionData);

    OrderedSet<RoomIndex> PromotableRooms;
    Ref<ChapterUnitPromotionData> PromotionData;
};

/// The rooms joined with ",", for the log.
std::string GetPromotableRooms(const OrderedSet<RoomIndex>& rooms);

/// Finds which of the run's picked rooms can have promotions.
class IPromotableRoomFinder : public virtual Object {
public:
    /// `layoutIDs` are the layouts of the picked rooms, `promotable` their room-list marks, in pick order.
    virtual OrderedSet<RoomIndex> FindRooms(const std::vector<std::string>& layoutIDs,
                                            const std::vector<bool>& promotable) = 0;
};

/// A room can have promotions when its room-list row allows them and its layout is loaded, is a normal or boss room,
/// and has a mob spawner.
class EncounterBasedRoomFinder : public IPromotableRoomFinder {
public:
    explicit EncounterBasedRoomFinder(const Ref<AssetLoader<RoomLayoutData>>& loader) : m_Loader(loader) {}

    OrderedSet<RoomIndex> FindRooms(const std::vector<std::string>& layoutIDs,
                                    const std::vector<bool>& promotable) override;
    static bool HasMobSpawner(const RoomLayoutData& layout);

private:
    Ref<AssetLoader<RoomLayoutData>> m_Loader;
};

class IRoomSelector : public virtual Object {
public:
    virtual OrderedSet<int32_t> Select(const RoomSelectionContext* selectionContext) = 0;
};

/// Chooses up to `MaxRooms` rooms, more than `MinRoomsBetweenPromotions` indices apart. A room is taken without a
/// draw when the rooms left are only just enough for the promotions left.
class RandomRoomSelector : public IRoomSelector {
public:
    /// Refuses a missing random source.
    explicit RandomRoomSelector(const Ref<IRandom>& random);

    /// Refuses a missing context.
    OrderedSet<int32_t> Select(const RoomSelectionContext* selectionContext) override;

private:
    Ref<IRandom> m_Random;
};

class IWaveSelector : public virtual Object {
public:
    virtual bool CanPromoteWave(const UnitSpawnArg& arg) = 0;
};

/// Up to `maxWaves` waves of each chosen room, drawn at the room's first wave end. A room of one wave always
/// promotes it.
class MultipleWaveSelector : public IWaveSelector {
public:
    /// Refuses `maxWaves` below 1 and a missing random source.
    MultipleWaveSelector(const Ref<IRandom>& random, int maxWaves);

    bool CanPromoteWave(const UnitSpawnArg& arg) override;

private:
    void SelectWaves(int totalWaves);

    Ref<IRandom> m_Random;
    int m_MaxWaves = 1;
    int32_t m_lastRoomIndex = -1;
    OrderedSet<int32_t> m_SelectedWaves;
};

/// Exactly one wave of each chosen room.
class SingleWaveSelector : public IWaveSelector {
public:
    explicit SingleWaveSelector(const Ref<IRandom>& random);

    bool CanPromoteWave(const UnitSpawnArg& arg) override;

private:
    Ref<IRandom> m_Random;
    int32_t m_LastPromotedRoomIndex = -1;
    int32_t m_SelectedWave = 0;
};
