/*
 * Sorts a room's items into groups by the switches they share and paints each group with one
 * symbol index. A registration looks for a group that already holds one of the item's switches,
 * opens a new group if there is none, then adds and paints the item and its unseen switches.
 * Groups therefore grow as items register, and a puzzle loot item can change the symbol of a group
 * painted earlier. The groups, the symbol counter and the current chest last until the room's
 * teardown.
 */
#include "rooms/puzzles/room_item_symbol_director.h"

#include <algorithm>

#include "core/pools/collection_pool.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/puzzles/room_item_pushable.h"
#include "rooms/puzzles/room_item_puzzle_loot.h"
#include "rooms/puzzles/room_item_switchable.h"
#include "rooms/puzzles/trap_effect_loot_chest.h"
#include "rooms/traps/trap.h"

namespace {

// Writes the index to the active, enabled renderers of one type and reports whether there were
// any, which lets ApplySymbol decide if it must try another type.
template <class T>
bool ApplyToRenderers(const engine::SceneObject& object, float index) {
    bool any = false;
    for (const Ref<T>& renderer : object.GetComponentsInChildren<T>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        renderer->Overrides.Floats[std::string(engine::Material::IndexProperty)] = index;
        any = true;
    }
    return any;
}

bool IsPuzzleLoot(const Rooms::RoomItem& item) {
    return dynamic_cast<const Rooms::RoomItemPuzzleLoot*>(&item) != nullptr;
}

/// The chest of a puzzle loot item, when its trap's effect is one.
Ref<TrapEffectLootChest> PuzzleChestOf(const Rooms::RoomItem& item) {
    // The static cast does no check, so callers must first have confirmed the type with
    // IsPuzzleLoot.
    const auto& trap = static_cast<const Rooms::RoomItemPuzzleLoot&>(item).GetTrap();
    return trap ? Cast<TrapEffectLootChest>(trap->Effect()) : nullptr;
}

} // namespace

void RoomItemSymbolDirector::OnCreate() {
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &RoomItemSymbolDirector::OnRoomStateChanged));
}

void RoomItemSymbolDirector::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &RoomItemSymbolDirector::OnRoomStateChanged));
}

void RoomItemSymbolDirector::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    // Other states leave the groups alone. The reset also returns the counter to 0, so the next
    // room's first ordinary group gets SYMBOLS[0] again, and it drops the static chest reference,
    // which would otherwise outlive the room.
    if (data.State != RoomStates::Teardown) return;
    m_Symbols.clear();
    m_NextSymbolIndex = 0;
    m_CurrentPuzzle = nullptr;
}

void RoomItemSymbolDirector::Register(const Rooms::RoomItemSwitchable& switchable) {
    Register(switchable, switchable.Switches());
}

void RoomItemSymbolDirector::Register(const Rooms::RoomItem& roomItem,
                                      const std::vector<Ref<Rooms::RoomItem>>& switches) {
    Director::GetOrCreate<RoomItemSymbolDirector>()->RegisterItem(roomItem, switches);
}

void RoomItemSymbolDirector::Register(const Rooms::RoomItemPushableNodeNetwork& network) {
    const ListPool<Ref<Rooms::RoomItem>>::Lease buttons;
    for (const Ref<Rooms::RoomItemPushableNode>& node : network.Links()) {
        if (Cast<Rooms::IRoomItemSwitch>(node)) buttons->push_back(node);
    }
    // The pillar registers first and opens the group, or joins one that already holds a button;
    // the network then lands in that same group because both calls pass the same buttons. With no
    // buttons, both are painted with NO_SYMBOL instead.
    if (network.Pillar()) Register(*network.Pillar(), *buttons);
    Register(network, *buttons);
}

Ref<TrapEffectLootChest> RoomItemSymbolDirector::CurrentPuzzle() {
    return m_CurrentPuzzle;
}

// Returns the first group that shares at least one switch. The reference points into m_Symbols, so
// it holds only until another group is added or the list is cleared. Null switches match nothing,
// because RegisterItem never stores them.
RoomItemSymbolDirector::SymbolGroup& RoomItemSymbolDirector::FindOrAddGroup(
    const Rooms::RoomItem& roomItem, const std::vector<Ref<Rooms::RoomItem>>& switches) {
    for (SymbolGroup& group : m_Symbols) {
        const bool shares = std::ranges::any_of(
            switches, [&](const Ref<Rooms::RoomItem>& item) { return group.Switches.contains(item); });
        if (shares) return group;
    }
    SymbolGroup& group = m_Symbols.emplace_back();
    if (IsPuzzleLoot(roomItem)) {
        group.Symbol = PUZZLE_LOOT_SYMBOL;
    } else {
        // The index wraps around the six symbols: the seventh ordinary group has counter 6, and 6
        // % 6 = 0 gives it the first symbol again. Puzzle loot groups take their own symbol and do
        // not advance the counter.
        group.Symbol = SYMBOLS[static_cast<size_t>(m_NextSymbolIndex % static_cast<int32_t>(SYMBOLS.size()))];
        ++m_NextSymbolIndex;
    }
    return group;
}

void RoomItemSymbolDirector::RegisterItem(const Rooms::RoomItem& roomItem,
                                          const std::vector<Ref<Rooms::RoomItem>>& switches) {
    // An item without switches joins no group; writing index 0 marks it as having no symbol.
    if (switches.empty()) return ApplySymbol(roomItem.GetSceneObject(), NO_SYMBOL);
    SymbolGroup& group = FindOrAddGroup(roomItem, switches);
    if (IsPuzzleLoot(roomItem)) {
        m_CurrentPuzzle = PuzzleChestOf(roomItem);
        group.Symbol = PUZZLE_LOOT_SYMBOL;
        // The loot may have joined a group that ordinary items opened. If that group was painted
        // with index 1, its objects are repainted with 8 here, before the loot itself is added.
        for (const Ref<engine::SceneObject>& object : group.GameObjects) ApplySymbol(object, group.Symbol);
    }
    group.GameObjects.push_back(roomItem.GetSceneObject());
    ApplySymbol(roomItem.GetSceneObject(), group.Symbol);
    for (const Ref<Rooms::RoomItem>& item : switches) {
        // Skipping switches the group already holds keeps their objects from being listed twice
        // when several items share them.
        if (!item || group.Switches.contains(item)) continue;
        group.Switches.insert(item);
        group.GameObjects.push_back(item->GetSceneObject());
        ApplySymbol(item->GetSceneObject(), group.Symbol);
    }
}

void RoomItemSymbolDirector::ApplySymbol(const Ref<engine::SceneObject>& go, Symbol sym) {
    if (!go) return;
    const auto index = static_cast<float>(sym.Index);
    // Skinned renderers are tried only when no plain mesh renderer was active, so an object with
    // both kinds has the index on its mesh renderers alone.
    if (!ApplyToRenderers<engine::MeshRenderer>(*go, index)) ApplyToRenderers<engine::SkinnedMeshRenderer>(*go, index);
}

void RoomItemSymbolDirector::SetObjectsGroupSymbol(const Ref<engine::SceneObject>& gameObject, Symbol symbol) {
    const auto director = Director::GetOrCreate<RoomItemSymbolDirector>();
    for (SymbolGroup& group : director->m_Symbols) {
        if (std::ranges::find(group.GameObjects, gameObject) == group.GameObjects.end()) continue;
        // Storing the symbol as well as painting it makes items that join the group later pick it
        // up too.
        group.Symbol = symbol;
        for (const Ref<engine::SceneObject>& object : group.GameObjects) ApplySymbol(object, symbol);
        return;
    }
}

QUOR_REGISTER(RoomItemSymbolDirector) {}
