#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/services/director.h"
#include "engine/base/containers.h"
#include "run/battle_message.h"

class TrapEffectLootChest;

namespace engine {
class SceneObject;
}

namespace Rooms {
class RoomItem;
class RoomItemPushableNodeNetwork;
class RoomItemSwitchable;
} // namespace Rooms

/// Gives each puzzle group of a room (a switchable, its switches and what joins them) one symbol, written as the
/// number "_Index" into the materials of every object of the group, so the player sees what belongs together. The
/// puzzle chest's group has a symbol of its own. Everything is forgotten at each room's teardown.
class RoomItemSymbolDirector : public IDirector {
    QUOR_TYPE(RoomItemSymbolDirector);

public:
    struct Symbol {
        int32_t Index = 0;
    };

    struct SymbolGroup {
        OrderedSet<Ref<Rooms::RoomItem>> Switches;
        std::vector<Ref<engine::SceneObject>> GameObjects;
        Symbol Symbol;
    };

    static constexpr Symbol NO_SYMBOL{0};
    static constexpr std::array<Symbol, 6> SYMBOLS{Symbol{1}, Symbol{2}, Symbol{3}, Symbol{4}, Symbol{5}, Symbol{6}};
    static constexpr Symbol PUZZLE_LOOT_EXPIRING_SYMBOL{7};
    static constexpr Symbol PUZZLE_LOOT_SYMBOL{8};

    /// From the switchable's Pre hook.
    static void Register(const Rooms::RoomItemSwitchable& switchable);
    /// The pillar, then the network, each with the network's node buttons. From the network's Pre hook.
    static void Register(const Rooms::RoomItemPushableNodeNetwork& network);
    static void Register(const Rooms::RoomItem& roomItem, const std::vector<Ref<Rooms::RoomItem>>& switches);
    static void ApplySymbol(const Ref<engine::SceneObject>& go, Symbol sym);
    /// Gives the first group that holds the object the symbol, on all its objects.
    static void SetObjectsGroupSymbol(const Ref<engine::SceneObject>& gameObject, Symbol symbol);
    /// The room's puzzle chest, or none.
    static Ref<TrapEffectLootChest> CurrentPuzzle();

    const std::vector<SymbolGroup>& Groups() const { return m_Symbols; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void RegisterItem(const Rooms::RoomItem& roomItem, const std::vector<Ref<Rooms::RoomItem>>& switches);
    SymbolGroup& FindOrAddGroup(const Rooms::RoomItem& roomItem, const std::vector<Ref<Rooms::RoomItem>>& switches);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);

    std::vector<SymbolGroup> m_Symbols;
    int32_t m_NextSymbolIndex = 0;
    static inline Ref<TrapEffectLootChest> m_CurrentPuzzle;
};
