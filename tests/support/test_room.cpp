#include "support/test_room.h"

#include "core/services/director.h"
#include "core/tasks/task_manager.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/scene_object.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace test {

TestRoom::TestRoom() : m_Builder(New<RoomBuilder>()) {}

Ref<RoomLayoutData> TestRoom::Layout(std::string_view name) {
    return LoadStarterAsset<RoomLayoutData>(name);
}

Ref<SORoomItemSkin> TestRoom::Skin(std::string_view name) {
    return LoadStarterAsset<SORoomItemSkin>(name);
}

Ref<SORoomEndcap> TestRoom::Endcap(std::string_view name) {
    return LoadStarterAsset<SORoomEndcap>(name);
}

Rooms::RoomController& TestRoom::Controller() const {
    return *Director::GetOrCreate<Rooms::RoomController>();
}

bool TestRoom::Build(const Ref<RoomLayoutData>& layout, const Ref<SORoomItemSkin>& skin,
                     const Ref<SORoomEndcap>& endcap) {
    return m_Builder->BuildRoom(layout, skin, endcap);
}

int TestRoom::Setup(int frames) {
    const Routine setup = Controller().RoomStateSetup();
    Core::TaskManager::Instance()->StartTask(setup, nullptr);
    for (int frame = 0; frame <= frames; ++frame) {
        if (setup.IsDone()) return frame;
        EngineTest::Step();
    }
    return -1;
}

void TestRoom::Pre() {
    EngineTest::Step();
    Controller().RoomStatePre();
}

void TestRoom::Active() {
    Controller().RoomStateActive();
}

void TestRoom::Complete() {
    Controller().RoomStateComplete();
}

void TestRoom::Post() {
    Controller().RoomStatePost();
}

void TestRoom::Teardown() {
    Controller().RoomStateTeardown();
    m_Builder->DeconstructRoom();
}

void TestRoom::Play(const Ref<RoomLayoutData>& layout, bool stopAtPost) {
    if (!Build(layout)) return;
    Setup();
    Pre();
    Active();
    Complete();
    Post();
    if (!stopAtPost) Teardown();
}

/// Gives a template of the starter skin a flat-coloured box, since models cannot be written as content yet.
namespace {

void Dress(const Ref<engine::SceneObject>& prefab, Vector3 size, Vector3 offset, Color color) {
    const auto box = engine::SceneObject::CreateDormant("Box", TypeOf<engine::Transform>());
    box->GetTransform()->SetParent(prefab->GetTransform(), false);
    box->GetTransform()->SetLocalPosition(offset);
    box->GetTransform()->SetLocalScale(size);
    const auto renderer = box->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::Mesh::Cube());
    const auto material = New<engine::Material>();
    material->Shader = engine::Material::LitShader;
    material->Blend = engine::BlendMode::Opaque;
    material->SetColor(color);
    renderer->SetSharedMaterial(material);
}

} // namespace

void TestRoom::DressStarterSkin(const SORoomItemSkin& skin) {
    for (const auto* side : {&skin.LeftWall(), &skin.RightWall()}) {
        for (const auto& piece : *side) Dress(piece, {1, 3, 4.9f}, {0, 1.5f, 2.5f}, Color(0.45f, 0.42f, 0.5f, 1));
    }
    for (const auto* side : {&skin.LeftWallSingle(), &skin.RightWallSingle()}) {
        for (const auto& piece : *side) Dress(piece, {1, 2.4f, 0.9f}, {0, 1.2f, 0}, Color(0.55f, 0.5f, 0.58f, 1));
    }
    const Color tiles[] = {Color(0.36f, 0.3f, 0.27f, 1), Color(0.42f, 0.35f, 0.3f, 1)};
    for (size_t tile = 0; tile < skin.FloorTiles().size(); ++tile)
        Dress(skin.FloorTiles()[tile], {0.96f, 0.1f, 0.96f}, {0, -0.05f, 0}, tiles[tile % 2]);
    const auto exit = skin.Exits().Get(Endcap());
    Dress(exit->GetTransform()->Find("Arch")->GetSceneObject(), {3, 0.3f, 2}, {0, 0, 1}, Color(0.85f, 0.6f, 0.25f, 1));
    Dress(exit->GetTransform()->Find("Gate")->GetSceneObject(), {3, 3, 0.3f}, {0, 1.5f, 2},
          Color(0.25f, 0.55f, 0.8f, 1));
}

} // namespace test
