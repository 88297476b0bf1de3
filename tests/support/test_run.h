#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/states/game_state.h"
#include "rooms/room_controllable.h"
#include "run/battle_message.h"
#include "support/tables.h"

class BattleContext;
class ChapterDirector;

namespace test {

/// Takes part in every room and plays it through by itself: it starts the room at `Pre` and leaves it at `Post`, as
/// the hero's intro and the exit would.
class SelfCompletingRoom : public IRoomControllable {
public:
    /// Registers one with the room controller of the state.
    static Ref<SelfCompletingRoom> Join();
    /// Joins the room controller of every run from its first room on, however often the state changes.
    static Ref<SelfCompletingRoom> JoinEveryRun();
    ~SelfCompletingRoom() override;

    void RoomSetup() override {}
    bool IsSetupComplete() const override { return true; }
    void RoomPre() override;
    void RoomActive() override {}
    void RoomComplete() override {}
    void RoomPost() override;
    void RoomTeardown() override {}

    /// While set, the room waits at `Pre` for the test.
    bool HoldAtPre = false;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);

    bool m_Following = false;
};

/// A chapter of `rooms` rows that each draw from one room set of `setSize` rooms, on the starter layouts, skin and
/// door.
SheetTexts ChapterSheets(int rooms, int setSize);

/// Every room state that the run announces, as "<index>:<state>".
class RoomStateLog : public virtual Object {
public:
    RoomStateLog();
    ~RoomStateLog();

    std::vector<std::string> States;

private:
    void OnChanged(const BattleMessage::RoomStateChangedData& data);
};

/// Starts the content and opens the starter menus, with the time scale that a run's menus hold, as the game boots into
/// its hub. Step once before starting a battle.
void OpenStarterMenus();

/// Compiles the starter content that `StartGameForRuns` loads. A test that forks its clients calls it first, so that
/// each launch builds that content without compiling it again.
void PrepareGameForRuns();

/// What a run's game states need beside the account, as a forked client that a test drives starts them: content,
/// texts, the starter menus and a time scale, and rooms that play themselves, whichever run comes. Steps once.
Ref<SelfCompletingRoom> StartGameForRuns();

/// The state change to it is complete.
bool IsInState(GameState state);

/// Goes to the hub, as a relaunched client does, and answers the offer to resume the stored run there; false when the
/// run was settled without one. `await` steps frames until its condition holds.
bool AnswerResumeOffer(const std::function<void(const std::function<bool()>&)>& await, bool resume);

/// A chapter director that has started loading the run.
Ref<ChapterDirector> StartChapter(const Ref<BattleContext>& context);

/// A run of the chapter "Test" that the account does not hold, so that nothing changes the game state, held at `Pre`
/// of its first room by `room`; empty when it never gets there. Needs the scene "Menu_Battle".
Ref<ChapterDirector> StartChapterHeldAtPre(Ref<SelfCompletingRoom>& room);

} // namespace test
