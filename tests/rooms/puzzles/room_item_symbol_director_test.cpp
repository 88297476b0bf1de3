/*
 * Checks which symbol the director gives a puzzle and its switches, read back from the `_Index`
 * float override on a mesh renderer. The first test is one long sequence on the shared director,
 * so its later expectations rest on the groups registered earlier in the same body, until a
 * Teardown message starts the numbering again. The second calls ApplySymbol on a small hierarchy
 * to see which renderer receives the value.
 */
#include "rooms/puzzles/room_item_symbol_director.h"

#include <vector>

#include "engine/base/format.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "rooms/puzzles/room_item_pushable.h"
#include "rooms/puzzles/room_item_switchable.h"
#include "support/engine_test.h"

namespace {

using Items = std::vector<Ref<Rooms::RoomItem>>;

class RoomItemSymbolDirectorTest : public EngineTest {
protected:
    /// An item whose object shows a mesh.
    template <class T = Rooms::RoomItemSwitchLever>
    static Ref<T> Item(const std::string& name) {
        const auto object = engine::SceneObject::Create(name);
        object->AddComponent<engine::MeshRenderer>();
        return object->AddComponent<T>();
    }
    /// The symbol its mesh shows, or -1.
    static int Shown(const Ref<Rooms::RoomItem>& item) {
        const auto renderer = item->GetSceneObject()->GetComponent<engine::MeshRenderer>();
        // A missing override gives -1, which keeps a mesh that was never written apart from symbol
        // 0, a value the director does hand out.
        const auto found = renderer->Overrides.Floats.find("_Index");
        return found == renderer->Overrides.Floats.end() ? -1 : static_cast<int>(found->second);
    }
    static void Teardown() {
        BattleMessage::RoomStateChangedData data;
        data.State = RoomStates::Teardown;
        BattleMessage::Route(BattleMessage::Type::RoomStateChanged, data);
    }
};

TEST_F(RoomItemSymbolDirectorTest, GroupsTakeTheSymbolsInTurnAndShareOneThroughASharedSwitch) {
    std::vector<Ref<Rooms::RoomItem>> puzzles;
    // Each puzzle has a lever of its own, so no two merge. With six symbols the seventh wraps
    // round: 6 % 6 + 1 = 1.
    for (int group = 0; group < 7; ++group) {
        const auto item = Item<Rooms::RoomItemSwitchPressPlate>(Format("Puzzle{0}", group));
        RoomItemSymbolDirector::Register(*item, Items{Item(Format("Lever{0}", group))});
        puzzles.push_back(item);
    }
    std::vector<int> shown;
    for (const auto& item : puzzles) shown.push_back(Shown(item));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 1})) << "the seventh group shares the first's symbol";

    const auto joiner = Item<Rooms::RoomItemSwitchPressPlate>("Joiner");
    const auto fresh = Item("Fresh");
    const auto shared = Director::Get<RoomItemSymbolDirector>()->Groups()[1].Switches.front();
    // The shared lever stands second in the list, so the group must be found from any switch, not
    // just the first.
    RoomItemSymbolDirector::Register(*joiner, Items{fresh, shared});
    EXPECT_EQ(Shown(joiner), 2);
    EXPECT_EQ(Shown(fresh), 2) << "its new switches join the group";
    EXPECT_EQ(Director::Get<RoomItemSymbolDirector>()->Groups().size(), 7u);

    const auto alone = Item<Rooms::RoomItemSwitchPressPlate>("Alone");
    RoomItemSymbolDirector::Register(*alone, Items{});
    EXPECT_EQ(Shown(alone), 0);

    // The call names only a switch's object, yet the joiner in the same group changes too, while
    // group 0 keeps its 1.
    RoomItemSymbolDirector::SetObjectsGroupSymbol(fresh->GetSceneObject(),
                                                  RoomItemSymbolDirector::PUZZLE_LOOT_EXPIRING_SYMBOL);
    EXPECT_EQ(Shown(joiner), 7);
    EXPECT_EQ(Shown(puzzles[0]), 1);

    Teardown();
    const auto next = Item<Rooms::RoomItemSwitchPressPlate>("NextRoom");
    // Seven groups came before, so a numbering that carried on would be past 1 here.
    RoomItemSymbolDirector::Register(*next, Items{Item("NextLever")});
    EXPECT_EQ(Shown(next), 1) << "each room starts again";
    EXPECT_FALSE(RoomItemSymbolDirector::CurrentPuzzle());
}

TEST_F(RoomItemSymbolDirectorTest, MeshesTakeTheSymbolBeforeSkinnedMeshes) {
    const auto both = engine::SceneObject::Create("Both");
    const auto mesh = both->AddComponent<engine::MeshRenderer>();
    const auto skinned = engine::SceneObject::Create("Skin");
    skinned->GetTransform()->SetParent(both->GetTransform());
    const auto skin = skinned->AddComponent<engine::SkinnedMeshRenderer>();
    RoomItemSymbolDirector::ApplySymbol(both, {3});
    EXPECT_EQ(mesh->Overrides.Floats.at("_Index"), 3);
    EXPECT_FALSE(skin->Overrides.Has("_Index"));
    // Disabling the mesh renderer without removing it is enough, so the choice is made afresh on
    // each call.
    mesh->SetEnabled(false);
    RoomItemSymbolDirector::ApplySymbol(both, {4});
    EXPECT_EQ(skin->Overrides.Floats.at("_Index"), 4) << "without an active mesh the skinned one shows it";
}

} // namespace
