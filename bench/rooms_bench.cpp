#include <benchmark/benchmark.h>

#include "core/player_prefs.h"
#include "engine/base/format.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/profile.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/items/room_item_generic.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "support/content.h"
#include "support/temp_folder.h"
#include "support/test_room.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60;

struct RoomAssets {
    Ref<RoomLayoutData> Layout = test::LoadStarterAsset<RoomLayoutData>("RoomLayout_11x21");
    Ref<SORoomItemSkin> Skin = test::LoadStarterAsset<SORoomItemSkin>("RoomSkin_Dusk");
    Ref<SORoomEndcap> Endcap = test::LoadStarterAsset<SORoomEndcap>("RoomEndcap_Door");
};

void Settle() {
    engine::FrameLoop::Step(FrameSeconds);
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

/// Builds the 11 × 21 room and takes it down again, as a run does between rooms, with its assets loaded once.
void RoomBuild(benchmark::State& state) {
    const RoomAssets assets;
    const auto builder = New<RoomBuilder>();
    const auto controller = Director::GetOrCreate<Rooms::RoomController>();
    const auto round = [&] {
        builder->BuildRoom(assets.Layout, assets.Skin, assets.Endcap);
        controller->RoomStateTeardown();
        builder->DeconstructRoom();
    };
    round();
    for (auto _ : state) round();
    Settle();
}

/// The objects of one room made and destroyed by plain code: the endcaps, and each floor item with its art.
void MakePlainRoom(const RoomAssets& assets, const Ref<engine::Transform>& root, const Ref<engine::Transform>& folder) {
    const auto exit = assets.Skin->Exits().Get(assets.Endcap);
    const auto entrance = assets.Skin->Entrances().Get(assets.Endcap);
    const auto& tiles = assets.Skin->FloorTiles();
    std::vector<Ref<engine::SceneObject>> made{Instantiate(exit, root), Instantiate(entrance, root)};
    int tile = 0;
    for (const auto& entry : assets.Layout->RoomItemsRefs()) {
        const auto item = engine::SceneObject::Create("Floor", folder);
        item->GetTransform()->SetPositionAndRotation(entry->Position(), entry->Rotation());
        item->AddComponent<Rooms::RoomItemFloor>();
        const auto art = engine::SceneObject::Create("Art", item->GetTransform());
        Instantiate(tiles[++tile % tiles.size()], art->GetTransform());
        made.push_back(item);
    }
    for (auto object = made.rbegin(); object != made.rend(); ++object) DestroyImmediate(*object);
}

/// The same objects made and destroyed by plain code.
void PlainRoom(benchmark::State& state) {
    const RoomAssets assets;
    const auto root = engine::SceneObject::Create("Room");
    const auto folder = engine::SceneObject::Create("RoomItemFloor", root->GetTransform());
    for (auto _ : state) MakePlainRoom(assets, root->GetTransform(), folder->GetTransform());
    Settle();
}

/// The rooms of the run whose record `RoomCycle` writes; a longer run starts again, so that the record is as long as in
/// a run of the game, whatever the number of iterations.
constexpr int RunRooms = 20;

/// The step between two rooms of a run on the test room: the teardown walk and deconstruction of the room behind, the
/// run's record written to the device's store and saved, and the next room built, set up and entered (Pre).
void RoomCycle(benchmark::State& state) {
    const TempFolder profile;
    engine::Profile::Open(profile.Path());
    {
        const RoomAssets assets;
        const auto context = New<BattleContext>();
        const auto run = New<AccountBattleState>(context, New<BattleResult>(), RunRooms);
        test::TestRoom room;
        int index = 0;
        const auto enter = [&] {
            room.Build(assets.Layout, assets.Skin, assets.Endcap);
            room.Setup();
            room.Pre();
        };
        enter();
        for (auto _ : state) {
            state.PauseTiming();
            room.Active();
            room.Complete();
            room.Post();
            if (index == RunRooms) {
                run->m_Result = New<BattleResult>();
                index = 0;
            }
            state.ResumeTiming();
            room.Teardown();
            run->m_Result->CompleteRoom(index, Concat("Room_", index), 0);
            ++index;
            run->SetTimestamp();
            PlayerPrefs::SetGlobalString("AccountBattle", engine::ToJson(*run).Dump());
            PlayerPrefs::Save();
            enter();
        }
        room.Teardown();
    }
    Settle();
    engine::Profile::Close();
}

/// A room's objects made by plain code, and one frame stepped: what loading the next room's scene costs.
void PlainRoomLoad(benchmark::State& state) {
    const RoomAssets assets;
    const auto root = engine::SceneObject::Create("Room");
    const auto folder = engine::SceneObject::Create("RoomItemFloor", root->GetTransform());
    for (auto _ : state) {
        MakePlainRoom(assets, root->GetTransform(), folder->GetTransform());
        engine::FrameLoop::Step(FrameSeconds);
    }
    Settle();
}

} // namespace

// The peers make and destroy the room's objects by plain code and build no navigation mesh. Building one for the
// room (an 11 x 21 floor sampled at 0.1 cells, eroded by the agent's radius and carved round its walls and blocks, one
// set of polygons serving the ground and the air) is most of the game's build, though the floor sampled and eroded is
// kept from the last room of that size and only what the walls and blocks carve is eroded anew (callgrind: 11 M of
// 17 M instructions of `RoomBuilder::BuildRoom`, mostly the regions and contours inside the navigation library; the
// rest the layout's items, walls, lighting and probes; a room of another size samples its floor again, 29 M more),
// against 6.3 M for the peer's round. Mobs need the mesh to walk. `RoomCycle` also times the set-up of the items
// (about 4.5 M, mostly each floor's art from the skin, which the peer makes with its objects), the teardown walk and
// deconstruction (1.1 M), and the run's record written and saved, which its peer leaves out: the save is few
// instructions, but its commit waits on the store's syncs to disk, a few tenths of a millisecond of the step's time
// here (Time against CPU). In all the step is about 23 M instructions against the peer's 10 M (its objects and one
// frame).
BENCHMARK(RoomCycle)->Name("RoomCycle/quor")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRoomLoad)->Name("RoomCycle/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(RoomBuild)->Name("RoomBuild/quor")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRoom)->Name("RoomBuild/peer")->Unit(benchmark::kMillisecond);
