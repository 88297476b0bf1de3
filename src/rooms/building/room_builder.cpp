/*
 * Builds one room at a time from a layout, a skin and an exit endcap, and clears it away again.
 * BuildRoom runs its steps in a fixed order, because the bounds need the exit's door, items and
 * walls need the bounds, and the navigation mesh needs whatever stands on the floor. Objects that
 * serve every room are made on first use and found again through their members. Those at the root
 * of the scene carry the persist tag, without which the sweep that ends DeconstructRoom would
 * destroy them. DeconstructRoom also hands the exit's endcap and variant on as the next room's
 * entrance.
 */
#include "rooms/building/room_builder.h"

#include <algorithm>

#include "combat/projectiles/projectile2.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/light.h"
#include "engine/gfx/reflection_probe.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "fx/effects/fx_manager.h"
#include "fx/quality/quality_manager.h"
#include "game/game_util.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/building/room_boundry_wall.h"
#include "rooms/current_room.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/exits/room_exit.h"
#include "rooms/exits/room_exit_collider_controller.h"
#include "rooms/items/room_item.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/random/room_item_spawn_blocker.h"
#include "rooms/random/room_random_item_director.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/spawners/room_item_spawner_player.h"
#include "rooms/spawners/room_item_spawner_random_item.h"

namespace {

/// Reflection probes of a template render only when asked, whole and without high dynamic range.
void PrepareProbes(const engine::SceneObject& prefab) {
    // The template itself is changed, before it is instantiated, so its copies start with these
    // settings.
    for (const auto& probe : prefab.GetComponentsInChildren<engine::ReflectionProbe>(true)) {
        probe->RefreshMode = engine::ReflectionProbeRefreshMode::ViaScripting;
        probe->TimeSlicingMode = engine::ReflectionProbeTimeSlicingMode::NoTimeSlicing;
        probe->Hdr = false;
    }
}

// Below full environment quality the whole object that carries a particle system goes, along with
// whatever else sits on or under it.
void CullEffects(const engine::SceneObject& instance) {
    if (QualityManager::GetEnvironmentQuality() == QualitySettingData::EnvironmentFX::On) return;
    for (const auto& particles : instance.GetComponentsInChildren<engine::ParticleSystem>(true))
        DestroyImmediate(particles->GetSceneObject());
}

// The first directional light with shadows wins; null when the lighting has none.
Ref<engine::Light> FindShadowLight(const engine::SceneObject& lighting) {
    for (const auto& light : lighting.GetComponentsInChildren<engine::Light>()) {
        if (light->Kind == engine::LightType::Directional && light->Shadows) return light;
    }
    return nullptr;
}

} // namespace

// The bounds object is made once and filled again for each room, so a reference to it stays good
// from room to room.
RoomBuilder::RoomBuilder() : m_Bounds(New<RoomBounds>()), m_RoomItemSpawnBlocker(New<Rooms::RoomItemSpawnBlocker>()) {}

// Needs the root, which the first BuildRoom makes.
const Ref<engine::SceneObject>& RoomBuilder::RoomRoot() const {
    return m_RoomRoot->GetSceneObject();
}

// Takes the value of a BoundPosition, 0 for Top to 3 for Left, and throws for any other number.
// The reference is null until ConstructWalls has first run.
const Ref<RoomBoundryWall>& RoomBuilder::Wall(int boundPosition) const {
    switch (static_cast<BoundPosition>(boundPosition)) {
        case BoundPosition::Top: return m_TopWall;
        case BoundPosition::Right: return m_RightWall;
        case BoundPosition::Bottom: return m_BottomWall;
        case BoundPosition::Left: return m_LeftWall;
    }
    throw engine::OutOfRangeException(Concat("No wall at bound position ", boundPosition));
}

Ref<SORoomEndcapVariant> RoomBuilder::ExitVariant() const {
    return m_ExitController ? m_ExitController->VariantController()->Variant() : nullptr;
}

bool RoomBuilder::BuildRoom(const Ref<RoomLayoutData>& layout, const Ref<SORoomItemSkin>& skin,
                            const Ref<SORoomEndcap>& endcap) {
    const double start = engine::Time::MeasuringSeconds();
    Rooms::CurrentRoom::SetBuilder(this);
    m_ActiveLayout = layout;
    // Compared before ApplySkin overwrites the active skin, and kept because the probes are
    // rendered only at the very end.
    const bool skinChanged = skin != m_ActiveSkin;
    if (skinChanged) ApplySkin(skin);
    m_ExitEndcap = endcap;
    MakeRoot();
    m_RoomRoot->GetSceneObject()->SetName(Concat("Room", layout->Name()));
    // Choices of random items belong to one room, so they are dropped before BuildItem asks for
    // new ones.
    Director::GetOrCreate<Rooms::RoomRandomItemDirector>()->ClearGroups();
    // On failure nothing after this line runs: the bounds are not filled for this layout, and no
    // item is made.
    if (!ConstructEndcaps()) return false;
    CheckRoomSize();
    m_Bounds->Initialize(*layout, m_ExitController->GetDoorDimensions());
    ConstructRoomItems();
    ConstructWalls();
    ConstructExit();
    // Comes after items and walls, since the mesh is carved by what stands there at this moment.
    BuildNavMesh();
    Core::DebugUtil::Log(Format("[RoomBuilder] Built room in {0}s", engine::Time::MeasuringSeconds() - start));
    if (skinChanged) RenderProbes();
    return true;
}

// With the old art gone, the next ConstructWalls lays pieces from the new skin. The walls are
// still null before the first room.
void RoomBuilder::ApplySkin(const Ref<SORoomItemSkin>& skin) {
    m_ActiveSkin = skin;
    for (const auto* wall : {&m_TopWall, &m_RightWall, &m_BottomWall, &m_LeftWall})
        if (*wall) (*wall)->ClearArt();
    BuildLighting();
}

void RoomBuilder::BuildLighting() {
    if (m_LightObject) Destroy(m_LightObject);
    m_LightObject = nullptr;
    m_ShadowLight = nullptr;
    // Without a skin the old lights are gone and the ambient light stays as it was.
    if (!m_ActiveSkin) return;
    if (const auto& prefab = m_ActiveSkin->LightingPrefab()) {
        PrepareProbes(*prefab);
        m_LightObject = Instantiate(prefab);
        QualityManager::ApplyPostQualitySettings(*m_LightObject);
        // The lighting stands at the root of the scene, not under the room, so it needs its own
        // tag to outlive RemoveClutter.
        m_LightObject->SetTag(std::string(PERSIST_TAG));
        m_ShadowLight = FindShadowLight(*m_LightObject);
    }
    engine::Light::Ambient() =
        engine::AmbientLight(m_ActiveSkin->SkyColor(), m_ActiveSkin->EquatorColor(), m_ActiveSkin->GroundColor());
}

// Also fetches the controller, so it must run before anything registers an item or a controllable.
void RoomBuilder::MakeRoot() {
    if (m_RoomRoot) return;
    const auto root = engine::SceneObject::Create("Room");
    m_RoomRoot = root->GetTransform();
    m_Controller = Director::GetOrCreate<Rooms::RoomController>();
    root->SetTag(std::string(PERSIST_TAG));
}

bool RoomBuilder::ConstructEndcaps() {
    Ref<engine::SceneObject> exitPrefab;
    if (!m_ActiveSkin || !m_ActiveSkin->Exits().TryGet(m_ExitEndcap, exitPrefab) || !exitPrefab) {
        Core::DebugUtil::Error("RoomBuilder.ConstructEndcaps() Exit ", m_ExitEndcap ? m_ExitEndcap->Name() : "",
                               " is null ");
        return false;
    }
    // Read from the layout because the bounds are not ready yet: they wait for this exit's door. A
    // length of 20 puts the exit at z 10 and the entrance at -10; 130 counts as 100, and 0 or NaN
    // as 1.
    const float length =
        m_ActiveLayout->RoomDimensions().y >= 1 ? std::min(m_ActiveLayout->RoomDimensions().y, MAX_ROOM_SIZE) : 1.0f;
    m_Exit = PlaceEndcap(exitPrefab, length * 0.5f);
    m_ExitController = m_Exit->GetComponentInChildren<RoomExit>();
    // A prefab without a RoomExit gets one, so BuildRoom can ask for door dimensions whichever
    // piece the skin gave.
    if (!m_ExitController) m_ExitController = m_Exit->AddComponent<RoomExit>();
    m_ExitController->Initialize(m_ExitEndcap);
    CullEffects(*m_Exit);

    // The first room has no earlier exit to take over, so its entrance matches its own exit.
    const Ref<SORoomEndcap> entranceKey = m_EntranceEndcap ? m_EntranceEndcap : m_ExitEndcap;
    Ref<engine::SceneObject> entrancePrefab;
    if (!m_ActiveSkin->Entrances().TryGet(entranceKey, entrancePrefab) || !entrancePrefab) {
        Core::DebugUtil::Error("RoomBuilder.ConstructEndcaps() Entrance ", entranceKey ? entranceKey->Name() : "",
                               " is null ");
        // What was built of this room goes again, so that the run can end behind the fade without it.
        DestroyImmediate(std::exchange(m_Exit, nullptr));
        m_ExitController = nullptr;
        return false;
    }
    m_Entrance = PlaceEndcap(entrancePrefab, length * -0.5f);
    CullEffects(*m_Entrance);
    // Recorded only once the entrance stands, so a failed first build leaves it unset.
    if (!m_EntranceEndcap) m_EntranceEndcap = m_ExitEndcap;
    return true;
}

Ref<engine::SceneObject> RoomBuilder::PlaceEndcap(const Ref<engine::SceneObject>& prefab, float z) {
    PrepareProbes(*prefab);
    const auto instance = Instantiate(prefab, m_RoomRoot);
    instance->GetTransform()->SetLocalPosition(engine::Axis::Forward * z);
    return instance;
}

// Only reports; the build goes on.
void RoomBuilder::CheckRoomSize() const {
    const Vector2 size = m_ActiveLayout->RoomDimensions();
    // Written as a negated range so that NaN, which fails every comparison, also counts as
    // outside.
    const auto outside = [](float side) { return !(side >= 1 && side <= MAX_ROOM_SIZE); };
    if (outside(size.x) || outside(size.y))
        Core::DebugUtil::Error(
            Format("[RoomBuilder] Layout {0} has RoomDimensions ({1}, {2}) outside 1 to {3}; it is "
                   "built at the nearest size",
                   m_ActiveLayout->Name(), size.x, size.y, MAX_ROOM_SIZE));
}

void RoomBuilder::ConstructRoomItems() {
    const auto& entries = m_ActiveLayout->RoomItemsRefs();
    // The blocker gets the whole list before BuildItem asks it about the first entry.
    m_RoomItemSpawnBlocker->SetNotAllowedPositions(entries);
    for (const auto& entry : entries) BuildItem(entry);
    // A second pass, so that each item is initialized when all of them exist. It walks a copy,
    // which a change to m_RoomItems during the calls cannot upset; an item destroyed meanwhile is
    // skipped.
    for (const auto& item : std::vector(m_RoomItems)) {
        if (item) item->OnInitialize();
    }
    PlacePlayerSpawner();
}

// A bad entry is logged and left out, and the rest of the room is still built.
void RoomBuilder::BuildItem(const Ref<Rooms::RoomItemDataRef>& entry) {
    const std::string& layoutName = m_ActiveLayout->Name();
    if (!entry) return Core::DebugUtil::Error("Null room item in room ", layoutName);
    if (!m_RoomItemSpawnBlocker->IsRoomItemAllowedToSpawn(*entry)) return;
    const auto prefab = entry->GetRoomItemPrefab();
    if (!prefab) {
        if (entry->IsNullPrefabAcceptable()) return;
        return Core::DebugUtil::Error("Missing prefab for room item ", entry->name, " in room ", layoutName);
    }
    // For a random entry only the data is swapped for the chosen one; prefab, position and
    // rotation stay those of the entry.
    Ref<Rooms::RoomItemDataRef> data = entry;
    if (const auto random = Cast<Rooms::RoomItemSpawnerRandomItemDataRef>(entry)) {
        if (!(data = ChosenEntry(*random))) return;
    }
    // Placed as it is made, so that what registers itself on waking (the circles of water and other obstacles)
    // registers where it stands.
    const auto item = Instantiate(prefab, entry->Position(), entry->Rotation(), HierarchyRoot(prefab->GetType()));
    item->Initialize(data);
    m_Controller->RegisterRoomItem(item);
    m_RoomItems.push_back(item);
}

Ref<Rooms::RoomItemDataRef> RoomBuilder::ChosenEntry(const Rooms::RoomItemSpawnerRandomItemDataRef& entry) const {
    Rooms::RoomRandomItemDirector::ChosenRoomItem chosen;
    Director::GetOrCreate<Rooms::RoomRandomItemDirector>()->TryGetOrCreateChosenItem(entry, chosen);
    // A group shares one position among entries whose lists may differ in length; each entry is checked on its own.
    if (chosen.Index < 0 || chosen.Index >= CountOf(entry.PossiblesDataRefDic) ||
        !entry.PossiblesDataRefDic[chosen.Index]) {
        Core::DebugUtil::Error(
            Format("[RoomBuilder] Random item {0} in room {1} has no PossiblesDataRefDic entry at "
                   "index {2}",
                   entry.name, m_ActiveLayout->Name(), chosen.Index));
        return nullptr;
    }
    const auto& possible = entry.PossiblesDataRefDic[chosen.Index];
    // The item takes the spawner entry's ID. This writes to the listed object itself, not to a
    // copy.
    possible->SetID(entry.ID());
    return possible;
}

// One folder for each item type, made when first asked for. It stays under the root when its items
// are destroyed, and later rooms fill it again.
Ref<engine::Transform> RoomBuilder::HierarchyRoot(const engine::Type& type) {
    auto& folder = m_HierarchyRoots[&type];
    if (!folder) folder = engine::SceneObject::Create(type.Name(), m_RoomRoot)->GetTransform();
    return folder;
}

// The spawner is registered but kept out of m_RoomItems, so DeconstructRoom leaves it standing and
// each room only moves it.
void RoomBuilder::PlacePlayerSpawner() {
    if (!m_PlayerSpawner) {
        const auto object = engine::SceneObject::Create("PlayerSpawner", m_RoomRoot);
        object->SetTag(std::string(PERSIST_TAG));
        m_PlayerSpawner = object->AddComponent<Rooms::RoomItemSpawnerPlayer>();
        m_PlayerSpawner->EditorSetID(PLAYER_SPAWNER_ID);
        m_Controller->RegisterRoomItem(m_PlayerSpawner);
    }
    // One unit inside the entrance edge: with a half length of 10 it stands at z -9.
    m_PlayerSpawner->GetTransform()->SetLocalPosition(engine::Axis::Back * m_Bounds->HalfLength() +
                                                      engine::Axis::Forward);
}

void RoomBuilder::ConstructWalls() {
    if (!m_ColliderFolder) m_ColliderFolder = engine::SceneObject::Create("Colliders", m_RoomRoot)->GetTransform();
    const auto make = [this](Ref<RoomBoundryWall>& wall, std::string_view name) {
        if (!wall)
            wall =
                engine::SceneObject::Create(Concat("Wall_", name), m_ColliderFolder)->AddComponent<RoomBoundryWall>();
    };
    make(m_TopWall, "Top");
    make(m_RightWall, "Right");
    make(m_BottomWall, "Bottom");
    make(m_LeftWall, "Left");
    // Never null here: ConstructEndcaps has already failed the build if there is no skin.
    const auto* skin = m_ActiveSkin.Get();
    m_RightWall->Setup(*m_Bounds, BoundPosition::Right, &skin->RightWall(), &skin->RightWallSingle());
    m_LeftWall->Setup(*m_Bounds, BoundPosition::Left, &skin->LeftWall(), &skin->LeftWallSingle());
    // Top and bottom get no art, since the endcaps stand at those ends.
    m_TopWall->Setup(*m_Bounds, BoundPosition::Top, nullptr, nullptr);
    m_BottomWall->Setup(*m_Bounds, BoundPosition::Bottom, nullptr, nullptr);

    if (!m_Floor) m_Floor = engine::SceneObject::Create("Floor", m_ColliderFolder)->AddComponent<engine::BoxCollider>();
    // Its top face is the floor, and it reaches 5 beyond every wall.
    m_Floor->SetSize({static_cast<float>(m_Bounds->Width()) + FLOOR_COLLIDER_EXTRA_WIDTH, FLOOR_COLLIDER_DEPTH,
                      static_cast<float>(m_Bounds->Length()) + FLOOR_COLLIDER_EXTRA_WIDTH});
    // Half the depth down: a box 20 deep centred at y -10 has its top at 0.
    m_Floor->SetCenter(engine::Axis::Down * FLOOR_COLLIDER_DEPTH * 0.5f);
}

void RoomBuilder::ConstructExit() {
    if (m_ExitColliderController) return;
    const auto exit = engine::SceneObject::Create("ExitColliderController");
    m_ExitColliderController = exit->AddComponent<Rooms::RoomExitColliderController>();
    m_Controller->RegisterControllable(m_ExitColliderController);
    // Made without a parent, so the tag is what keeps it for the next room.
    exit->SetTag(std::string(PERSIST_TAG));
}

void RoomBuilder::BuildNavMesh() const {
    // Mobs walk the room's floor around whatever stands on it and carves (walls, blocks, pillars), as placed now.
    const Vector2 size{static_cast<float>(m_Bounds->Width()), static_cast<float>(m_Bounds->Length())};
    // A room too narrow for the agent has nowhere to walk: its units go straight.
    if (std::min(size.x, size.y) <= 2 * NAV_AGENT_RADIUS) return engine::NavMesh::SetCurrent(nullptr);
    // Centred on the origin, as the walls and endcaps are.
    const engine::NavMeshFloor floor{{0, 0, 0}, size};
    engine::NavMesh::BuildCurrent({.AgentRadius = NAV_AGENT_RADIUS}, std::span(&floor, 1));
}

void RoomBuilder::RenderProbes() {
    const double start = engine::Time::MeasuringSeconds();
    // Walks a copy, so the loop holds even if the list of probes changes during a render.
    for (const auto& probe : std::vector(engine::ReflectionProbe::All())) probe->Render();
    Core::DebugUtil::Log(Format("[RoomBuilder] Render probes in {0}s", engine::Time::MeasuringSeconds() - start));
}

void RoomBuilder::DeconstructRoom() {
    // No room object takes a pooled effect along.
    if (Core::FXManager::Exists()) Core::FXManager::ProtectInstancesFromParentDestruction();
    // Every flight ends with the room, and no projectile goes down with a room object that it sits under.
    if (ProjectileManager::Exists()) ProjectileManager::ProtectInstancesFromParentDestruction();
    // Last made goes first, so an item is destroyed before those that were there when it was made.
    for (auto item = m_RoomItems.rbegin(); item != m_RoomItems.rend(); ++item) {
        if (*item) DestroyImmediate((*item)->GetSceneObject());
    }
    m_RoomItems.clear();
    // From here until the next build there is no mesh, so no path leads over a floor that is gone.
    engine::NavMesh::SetCurrent(nullptr);
    m_EntranceEndcap = m_ExitEndcap;
    // Must be read while the exit still stands, because the variant is reached through its
    // controller.
    m_EntranceVariant = ExitVariant();
    if (m_Exit) DestroyImmediate(m_Exit);
    m_Exit = nullptr;
    m_ExitController = nullptr;
    if (m_Entrance) DestroyImmediate(m_Entrance);
    m_Entrance = nullptr;
    RemoveClutter();
    // What the room destroyed is still held by references among its own objects, and by whatever met them in the
    // fight; it is let go once this frame is over, so that a run does not carry every room behind it to its end.
    engine::FrameLoop::RequestRelease();
}

// Sweeps up what the fight left at the root of the scene. The player may sit deep in a hierarchy,
// so its topmost object is the one spared; without a player, only the tag spares a root. The
// room's root is tagged, which keeps walls, folders and spawner.
void RoomBuilder::RemoveClutter() {
    const auto scene = engine::Scene::Active();
    if (!scene) return;
    Ref<CombatUnit> player;
    const auto playerRoot =
        GameUtil::TryGetMainPlayer(player) ? player->GetTransform()->Root()->GetSceneObject() : nullptr;
    for (const auto& root : std::vector(scene->Roots())) {
        if (root && !root->CompareTag(PERSIST_TAG) && root != playerRoot) Destroy(root);
    }
}

QUOR_REGISTER(RoomBuilder) {}
