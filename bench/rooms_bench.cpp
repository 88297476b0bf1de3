#include <benchmark/benchmark.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/items/room_item_generic.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "support/content.h"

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

/// The same objects made and destroyed by plain code: the endcaps, and each floor item with its art.
void PlainRoom(benchmark::State& state) {
    const RoomAssets assets;
    const auto exit = assets.Skin->Exits().Get(assets.Endcap);
    const auto entrance = assets.Skin->Entrances().Get(assets.Endcap);
    const auto& tiles = assets.Skin->FloorTiles();
    const auto root = engine::SceneObject::Create("Room");
    const auto folder = engine::SceneObject::Create("RoomItemFloor", root->GetTransform());
    for (auto _ : state) {
        std::vector<Ref<engine::SceneObject>> made{Instantiate(exit, root->GetTransform()),
                                                   Instantiate(entrance, root->GetTransform())};
        int tile = 0;
        for (const auto& entry : assets.Layout->RoomItemsRefs()) {
            const auto item = engine::SceneObject::Create("Floor", folder->GetTransform());
            item->GetTransform()->SetPositionAndRotation(entry->Position(), entry->Rotation());
            item->AddComponent<Rooms::RoomItemFloor>();
            const auto art = engine::SceneObject::Create("Art", item->GetTransform());
            Instantiate(tiles[++tile % tiles.size()], art->GetTransform());
            made.push_back(item);
        }
        for (auto object = made.rbegin(); object != made.rend(); ++object) DestroyImmediate(*object);
    }
    Settle();
}

} // namespace

BENCHMARK(RoomBuild)->Name("RoomBuild/quor")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRoom)->Name("RoomBuild/peer")->Unit(benchmark::kMillisecond);
