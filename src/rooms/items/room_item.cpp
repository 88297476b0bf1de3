/*
 * Takes a placed item through its setup and manages the art it wears. Setup runs as a routine: the
 * subclass's own work first, then the current room's skin, then the completion flag that the item
 * controller polls. A skin change reaches the subclass through a hook, which usually answers by
 * attaching art. The art hangs under a separate root, so replacing it leaves the item's own
 * transform alone.
 */
#include "rooms/items/room_item.h"

#include "core/logging/debug_util.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/current_room.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/traps/trap_model.h"

namespace Rooms {

const std::array<Quaternion, 4>& RoomItem::ROTATION() {
    static const std::array<Quaternion, 4> rotations{engine::Euler({0, 0, 0}), engine::Euler({0, 90, 0}),
                                                     engine::Euler({0, 180, 0}), engine::Euler({0, 270, 0})};
    return rotations;
}

void RoomItem::Initialize(const Ref<RoomItemDataRef>& data) {
    m_Data = data;
    // Without an entry the ID is the invalid one, which the item controller refuses to register.
    m_ID = data ? data->ID() : INVALID_ID;
}

void RoomItem::EditorSetID(int32_t id) {
    m_ID = id;
    // Appends to the current name: "Spike" with 12 becomes "Spike_12", and a second call with 13
    // gives "Spike_12_13".
    SetName(Concat(Name(), "_", id));
}

void RoomItem::RoomSetup() {
    // A persistent item is set up again in every room, and must not look finished before it is.
    m_SetupComplete = false;
    OnRoomSetup();
    StartRoutine(Setup());
}

Routine RoomItem::Setup() {
    co_await OnInternalSetup();
    ChangeSkin(CurrentRoom::Skin());
    // Set before the hook below, so code there already sees a finished item.
    m_SetupComplete = true;
    OnInternalSetupAndSkinningComplete();
}

Routine RoomItem::OnInternalSetup() {
    co_return;
}

void RoomItem::ChangeSkin(const Ref<SORoomItemSkin>& skin) {
    // Made on first use and then kept, so a persistent item reuses one root in later rooms.
    if (!m_ArtRoot) {
        const auto root = engine::SceneObject::Create("Art", GetTransform());
        root->GetTransform()->SetLocalPosition(Vector3{0.0f});
        root->GetTransform()->SetLocalRotation(Quaternion{1, 0, 0, 0});
        m_ArtRoot = root->GetTransform();
    }
    if (!skin) {
        // Forgetting the skin matters as well: if the same one returns later, it counts as new and
        // the art is built again.
        m_CurrentSkin = nullptr;
        ClearArt();
    } else if (skin != m_CurrentSkin) {
        // Stored before the hook, because overrides and the model lookup read the skin from this
        // field.
        m_CurrentSkin = skin;
        OnSkinChanged();
    } else {
        RefreshSkin();
    }
}

void RoomItem::AttachArt(const Ref<engine::SceneObject>& prefab, bool randomizeRotation) {
    // An empty template leaves the art that is already there.
    if (!prefab) return;
    if (m_Art) ClearArt();
    m_Art = Instantiate(prefab, m_ArtRoot);
    const auto transform = m_Art->GetTransform();
    transform->SetLocalPosition(Vector3{0.0f});
    // Index 0 to 3 stands for 0, 90, 180 or 270 degrees, so a square tile still fits its cell.
    transform->SetLocalRotation(randomizeRotation ? ROTATION()[engine::Random::Range(0, 4)] : Quaternion{1, 0, 0, 0});
}

void RoomItem::AttachArt(const Ref<SOTrapModel>& model) {
    if (!model) return;
    Ref<engine::SceneObject> prefab;
    if (m_CurrentSkin && m_CurrentSkin->TryGetTrapSkin(model, prefab))
        return AttachArt(prefab, model->RandomizeRotation());
    // Reached with no skin or with a skin that lacks the model; earlier art stays in place.
    Core::DebugUtil::DevException(Concat(Name(), " ", GetType().Name(), ".OnSkinChanged() Cannot find model ",
                                         model->Name(), " in skin ", m_CurrentSkin ? m_CurrentSkin->Name() : ""));
}

void RoomItem::ClearArt() {
    if (m_Art) DestroyImmediate(m_Art);
    m_Art = nullptr;
}

} // namespace Rooms

QUOR_ENUM(Rooms::HotKey, None, Shift5, Shift6, Shift7, Shift8, Shift9, Shift0);

QUOR_REGISTER(Rooms::RoomItem) {
    QUOR_FIELDS(m_Cost, m_Width, m_Length, m_HotKey, m_Data, m_SetupComplete, m_ArtRoot, m_CurrentSkin, m_Art, m_ID);
}

QUOR_REGISTER(Rooms::RoomItemPositioner) {}
