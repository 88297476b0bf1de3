#pragma once

#include <string>

#include "engine/base/format.h"
#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "rooms/items/room_item.h"
#include "rooms/items/room_item_data_ref.h"
#include "support/engine_test.h"
#include "support/test_run.h"

class ChapterDirector;
class IRoomLock;
class CombatUnit;

namespace test {

/// A run at the Pre state of its first room, with the hero in it, into which a test places room items made by code
/// and moves the hero by code. The hero's entrance starts the room after a while; a lock of the test's keeps it from
/// ever completing.
class PuzzleRoomTest : public EngineTest {
protected:
    void SetUp() override;
    /// The tables of the run: by default two rooms of the starter layouts.
    virtual SheetTexts Sheets() const { return ChapterSheets(2, 2); }

    /// Goes on to Active now.
    void StartRoom();
    /// Goes on to Active, and lets the room complete as soon as nothing else holds it.
    void CompleteRoom();
    Ref<CombatUnit> Hero() const;
    /// Puts the hero's root at the point, on the ground.
    void MoveHero(float x, float z) const;

    /// An item of kind `T` at the point, with an entry of kind `E` under the ID, registered with the room's items and
    /// initialised; an item that names others comes after them.
    template <class T, class E = Rooms::RoomItemDataRef>
    Ref<T> Place(int32_t id, Vector3 position, const Ref<E>& entry = New<E>()) {
        const auto object = engine::SceneObject::Create(Format("Item{0}", id));
        object->GetTransform()->SetPosition(position);
        const auto item = object->template AddComponent<T>();
        PlaceExisting(item, id, entry);
        return item;
    }
    /// The same for an item made already; `initialize` false leaves its initialisation to the test.
    static void PlaceExisting(const Ref<Rooms::RoomItem>& item, int32_t id, const Ref<Rooms::RoomItemDataRef>& entry,
                              bool initialize = true);

    Ref<test::SelfCompletingRoom> m_Room;
    Ref<ChapterDirector> m_Director;
    Ref<IRoomLock> m_TestLock;
};

} // namespace test
