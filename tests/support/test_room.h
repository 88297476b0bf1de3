#pragma once

#include <string_view>

#include "engine/base/ref.h"
#include "engine/scene/routine.h"

class RoomBuilder;
class RoomLayoutData;
class SORoomEndcap;
class SORoomItemSkin;

namespace Rooms {
class RoomController;
}

namespace test {

/// Drives rooms as the run's chapter director does, one step at a time: build, the setup routine, then Pre to Teardown
/// and the deconstruction. Each step is a call, so a test can look between them.
class TestRoom {
public:
    TestRoom();

    /// The starter content's layout, skin and endcap by name.
    static Ref<RoomLayoutData> Layout(std::string_view name);
    static Ref<SORoomItemSkin> Skin(std::string_view name = "RoomSkin_Dusk");
    static Ref<SORoomEndcap> Endcap(std::string_view name = "RoomEndcap_Door");

    /// Builds the room and starts the controller's setup routine. False when the build failed.
    bool Build(const Ref<RoomLayoutData>& layout, const Ref<SORoomItemSkin>& skin = Skin(),
               const Ref<SORoomEndcap>& endcap = Endcap());
    /// Starts the setup routine, and gives the number of frames it took to end; -1 if it still runs after `frames`.
    int Setup(int frames = 10);
    void Pre();
    void Active();
    void Complete();
    void Post();
    /// The teardown walk, then the deconstruction.
    void Teardown();
    /// Build, set up and walk one room from Pre to Teardown. The room stays built until `Teardown` when `stopAtPost`.
    void Play(const Ref<RoomLayoutData>& layout, bool stopAtPost = false);

    RoomBuilder& Builder() const { return *m_Builder; }
    Rooms::RoomController& Controller() const;

private:
    Ref<RoomBuilder> m_Builder;
};

} // namespace test
