#pragma once

#include <deque>
#include <string>
#include <vector>

#include "analytics/telemetry/timed_step_logger_hlogs.h"
#include "core/services/director_marks.h"
#include "engine/base/containers.h"
#include "engine/scene/routine.h"
#include "run/battle_message.h"

class AccountBattleState;
class BattleContext;
class ChapterData;
class ChapterRoomListData;
class IGateLock;
class IRoomData;
class IRoomLock;
class RoomBounds;
class RoomBuilder;
class RoomLayoutData;
class RoomProperties;
class SORoomEndcap;
class SORoomEndcapVariant;
class SORoomItemSkin;
template <class T>
class DataCollection;
namespace engine {
class Light;
}
namespace Rooms {
class RoomController;
}

/// Plays one chapter run, room by room. When the state loads it picks a room for every row of the chapter's room list,
/// reproducibly from the run's seed, and then takes each room through `SettingUp`, `Pre`, `Active`, `Complete`, `Post`
/// and `Teardown`, announcing every state with `RoomStateChanged`. Completion locks keep a room from completing, gate
/// locks keep its exit shut. One lives for each Battle or Sandbox state; main thread only.
///
/// A state asked for while another is being entered (from an entry action or a listener) waits in a queue, and is
/// checked against the last one queued, so a chain such as `Active`, `Complete`, `Post` can be asked for at once.
class ChapterDirector : public IDirector, public ILoadingDirector {
    QUOR_TYPE(ChapterDirector);

public:
    using RoomStates = ::RoomStates;
    using RoomEvent = ::RoomEvent;

    /// The room chosen for one row of the room list.
    class PickedRoom {
    public:
        PickedRoom() = default;
        PickedRoom(Ref<IRoomData> room, Ref<ChapterRoomListData> row, Ref<ChapterData> chapter);

        std::string RoomID() const;
        const std::string& RoomSkin() const;
        const std::string& EndCap() const;
        /// Fractions added on top of the base values.
        float DmgMod() const;
        float HpMod() const;
        std::string ToString() const;

        Ref<IRoomData> m_RoomData;
        Ref<ChapterRoomListData> m_RoomListData;
        Ref<ChapterData> m_Chapter;
    };

    void StartLoading(GameState gameState, const Ref<Object>& context) override;
    /// Once the first room has reached `Pre`.
    bool IsLoadingDone() override { return static_cast<int>(m_RoomState) > 3; }

    /// Only the successor of the last state asked for is taken.
    void ChangeRoomState(RoomStates state);
    void AddCompletionLock(const Ref<IRoomLock>& lock);
    void RemoveCompletionLock(const Ref<IRoomLock>& lock);
    void TryCompleteRoom();
    void AddGateLock(const Ref<IGateLock>& lock);
    void RemoveGateLock(const Ref<IGateLock>& lock);
    bool HasCompletionLock(const IRoomLock& lock) const;
    bool HasGateLock(const IGateLock& lock) const;

    RoomStates RoomState() const { return m_RoomState; }
    int32_t CurrentRoomIndex() const { return m_CurrentRoomIndex; }
    const std::vector<PickedRoom>& PickedRooms() const { return m_PickedRooms; }
    const Ref<ChapterData>& GetChapterData() const { return m_Data; }
    const Ref<DataCollection<ChapterRoomListData>>& RoomListData() const { return m_RoomListData; }
    const Ref<SORoomEndcap>& ExitEndcap() const { return m_ExitEndcap; }
    const Ref<SORoomItemSkin>& Skin() const { return m_Skin; }
    /// Throws when the index is outside the picked rooms.
    const PickedRoom& CurrentRoom() const;
    bool IsLastRoom() const { return m_CurrentRoomIndex >= CountOf(m_PickedRooms) - 1; }
    float CurrentRoomHPMod() const { return CurrentRoom().HpMod(); }
    float CurrentRoomDMGMod() const { return CurrentRoom().DmgMod(); }
    bool TryGetNextRoom(PickedRoom& room) const;
    bool TryGetChapterRoomListData(Ref<ChapterRoomListData>& row) const;
    Ref<ChapterRoomListData> GetChapterRoomListData() const;
    /// The empty properties until the current room's layout has loaded.
    bool TryGetRoomProperties(Ref<RoomProperties>& properties) const;
    /// A developer error before `Pre`.
    Ref<RoomProperties> CurrentRoomData() const;
    bool IsFirstPlaythrough() const;
    const Ref<RoomBuilder>& Builder() const { return m_Builder; }
    /// Has the builder of the running chapter, if any, render the room's probes.
    static void DebugRenderProbes();
    // What the builder holds of the current room.
    Ref<RoomLayoutData> LayoutData() const;
    Ref<SORoomEndcap> EntranceEndcap() const;
    Ref<SORoomEndcapVariant> EntranceVariant() const;
    Ref<SORoomEndcapVariant> ExitVariant() const;
    Ref<engine::Light> ShadowLight() const;
    Ref<RoomBounds> Bounds() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SelectRooms();
    void PickRoomForRow(const Ref<ChapterRoomListData>& row, OrderedSet<std::string>& used);
    void LogPickedRooms(int32_t next) const;
    void InternalChangeRoomState(RoomStates state);
    void EnterState(RoomStates state);
    void EnterActive();
    /// The free ability of a room whose row asks for one: the level-up menu with `Free` set.
    void OfferFreeAbility();
    void EnterComplete();
    void LogState(RoomStates state) const;
    Routine LoadRoomCoroutine();
    /// In development builds: a skin still in development, and one whose models are over their art budget, each
    /// stop the room for a popup until it is dismissed.
    static Routine ShowDevelopmentPopups(Ref<SORoomItemSkin> skin);
    Routine TransitionToNextRoom();
    void EndChapter();
    void OnRoomEvent(const BattleMessage::RoomEventData& data);
    void OnBattleComplete(const AccountBattleState&) {}
    Rooms::RoomController& Controller();

    Ref<RoomBuilder> m_Builder;
    Ref<ChapterData> m_Data;
    Ref<DataCollection<ChapterRoomListData>> m_RoomListData;
    int32_t m_CurrentRoomIndex = -1;
    std::vector<PickedRoom> m_PickedRooms;
    Ref<SORoomEndcap> m_ExitEndcap;
    Ref<SORoomItemSkin> m_Skin;
    bool m_IsStateChanging = false;
    /// From an `UnloadRoom` to the teardown that it leads to.
    bool m_Leaving = false;
    std::deque<RoomStates> m_StateChangesQueue;
    RoomStates m_LastQueuedState = RoomStates::Teardown;
    RoomStates m_RoomState = RoomStates::Inactive;
    Ref<Rooms::RoomController> m_RoomController;
    OrderedSet<Ref<IRoomLock>> m_CompletionLocks;
    OrderedSet<Ref<IGateLock>> m_GateLocks;
    TimedStepLoggerHLogs m_Logger;
    Ref<RoomProperties> m_Properties;
    RoutineHandle m_Routine;
};
