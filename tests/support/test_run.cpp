/*
 * Brings up enough of the game for tests to play runs, and supplies a participant that moves rooms
 * along unaided. StartGameForRuns loads texts and menus, creates the feature manager and then
 * registers that participant. From there the room state messages drive it: it joins the controller
 * when a room is being set up, and answers Pre and Post by routing the events that start and
 * unload the room. RoomStateLog listens to the same messages, and the StartChapter functions begin
 * a run through the chapter director.
 */
#include "support/test_run.h"

#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/text/language_source.h"
#include "liveops/features/feature_manager.h"
#include "rooms/room_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

namespace test {

void OpenStarterMenus() {
    StartContent();
    const auto timeScale = engine::SceneObject::Create("TimeScale");
    timeScale->AddComponent<Core::TimeScaleManager>();
    // Without this the object would belong to the current scene and could go when another one is
    // loaded, taking the time scale with it.
    engine::KeepAcrossScenes(timeScale);
    LoadStarterScene("Menus");
}

void PrepareGameForRuns() {
    CompileStarter("Texts");
    CompileStarter("Menus");
}

Ref<SelfCompletingRoom> StartGameForRuns() {
    // The texts go in before the menus open, so that text looked up while the menus load is
    // already there.
    LocUtil::UpdateSources(LoadStarterAsset<engine::LanguageSource>("Texts"));
    OpenStarterMenus();
    // The login state makes it, which the client's login in a test goes around; the next state change reads features.
    FeatureManager::Instance();
    const auto room = SelfCompletingRoom::JoinEveryRun();
    EngineTest::Step();
    return room;
}

bool IsInState(GameState state) {
    // Both halves are needed: while a change is still under way the answer is false, even if the
    // manager already names the wanted state.
    return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == state;
}

bool AnswerResumeOffer(const std::function<void(const std::function<bool()>&)>& await, bool resume) {
    GameStateManager::RequestState(GameState::MainMenu);
    Ref<GenericConfirmMenu> offer;
    // Two outcomes end the wait: the offer is open, or the hub is reached and the account holds no
    // valid run. Waiting for the offer alone would never end for a run that was settled without
    // one.
    await([&] {
        return (MenuManager::Instance()->TryGetMenu(offer) && offer->IsOpen()) ||
               (IsInState(GameState::MainMenu) && !Director::Get<AccountBattle>()->ContextIsValid());
    });
    // Tells which outcome ended the wait. The menu may have been found without being open, so a
    // non-null offer is not enough.
    if (!offer || !offer->IsOpen()) return false;
    Tap(FindShown(offer, resume ? "Accept" : "Reject"));
    return true;
}

Ref<SelfCompletingRoom> SelfCompletingRoom::Join() {
    const auto room = New<SelfCompletingRoom>();
    // Registers once, with the controller that the Director holds now. m_Following stays false, so
    // this room does not join later controllers by itself.
    Director::GetOrCreate<Rooms::RoomController>()->RegisterControllable(room);
    return room;
}

Ref<SelfCompletingRoom> SelfCompletingRoom::JoinEveryRun() {
    const auto room = New<SelfCompletingRoom>();
    room->m_Following = true;
    // The handler is bound to a raw pointer and the destructor removes it, so the caller should
    // keep the returned reference for as long as rooms are to play themselves.
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(room.Get(), &SelfCompletingRoom::OnRoomStateChanged),
                                  BattleMessage::CompletePriority::First);
    return room;
}

SelfCompletingRoom::~SelfCompletingRoom() {
    // Only a room from JoinEveryRun has a handler to remove. The binding names the same object and
    // method as the registration, so that it matches that entry.
    if (m_Following)
        BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                        Bind(this, &SelfCompletingRoom::OnRoomStateChanged));
}

void SelfCompletingRoom::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    // Looks the controller up afresh at each SettingUp, so a new run's controller is joined too,
    // ahead of the Pre that this object has to answer.
    if (data.State == RoomStates::SettingUp)
        Director::GetOrCreate<Rooms::RoomController>()->RegisterControllable(Ref<SelfCompletingRoom>(this));
}

void SelfCompletingRoom::RoomPre() {
    // With HoldAtPre set nothing is routed here, so the test has to send StartRoom itself to go
    // on.
    if (!HoldAtPre)
        BattleMessage::Route(BattleMessage::Type::RoomEvent,
                             BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
}

void SelfCompletingRoom::RoomPost() {
    // The exit ends the last room by itself; in the others it waits for the hero, for whom this stands in.
    const auto chapter = Director::Get<ChapterDirector>();
    // A missing chapter director counts as not being in the last room, so a room driven without a
    // chapter is still unloaded.
    if (chapter && chapter->IsLastRoom()) return;
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::UnloadRoom});
}

// The sheets refer to each other by ID, so the names must agree: Campaign01 names chapter Test,
// whose room list rows name the set Test_Rooms, whose entries name Room_0 onwards in
// RoomLegacyData. Rooms and set size are independent: ChapterSheets(2, 3) gives the rows Test_0
// and Test_1, both drawing from Room_0 to Room_2.
SheetTexts ChapterSheets(int rooms, int setSize) {
    std::string list = "ID,ChapterID,RoomID,RoomSkinID,ExitID,RoomCompleteDispenser\n";
    for (int row = 0; row < rooms; ++row)
        list += Format("Test_{0},Test,Test_Rooms,RoomSkin_Dusk,RoomEndcap_Door,Drops_Room\n", row);
    std::string legacy = "ID,RoomLayoutID\n";
    std::string sets = "ID,RoomSetID,RoomID,Weight\n";
    for (int room = 0; room < setSize; ++room) {
        // Layouts alternate: even rooms get RoomLayout_11x21 and odd ones RoomLayout_11x21_4, so a
        // set of two or more holds both.
        legacy += Format("Room_{0},{1}\n", room, room % 2 == 0 ? "RoomLayout_11x21" : "RoomLayout_11x21_4");
        sets += Format("Set_{0},Test_Rooms,Room_{0},1\n", room);
    }
    return {{"ChapterData", "ID,ChapterRoomListID,CostID\nTest,Test,Cost_Chapter"},
            {"ChapterRoomListData", list},
            {"RoomLegacyData", legacy},
            {"RoomSetData", sets},
            {"CampaignData", "ID,ChapterID,Number\nCampaign01,Test,1"}};
}

RoomStateLog::RoomStateLog() {
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &RoomStateLog::OnChanged));
}

RoomStateLog::~RoomStateLog() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &RoomStateLog::OnChanged));
}

void RoomStateLog::OnChanged(const BattleMessage::RoomStateChangedData& data) {
    // A room of index 1 that enters Pre is logged as "1:Pre", in the order the messages arrive.
    States.push_back(Concat(data.Index, ":", engine::EnumName(data.State)));
}

Ref<ChapterDirector> StartChapter(const Ref<BattleContext>& context) {
    const auto director = Director::GetOrCreate<ChapterDirector>();
    // This only begins the load; the caller steps frames until the run reaches the state it needs.
    director->StartLoading(GameState::Battle, context);
    return director;
}

Ref<ChapterDirector> StartChapterHeldAtPre(Ref<SelfCompletingRoom>& room) {
    room = SelfCompletingRoom::Join();
    // Set before loading starts, so that the first room cannot pass Pre before the hold applies.
    room->HoldAtPre = true;
    const auto director = StartChapter(BattleContext::CreateDevCampaign(Loadout::CreateForBattle(), "Test", -1));
    const bool reached = EngineTest::StepUntil([&director] { return director->RoomState() == RoomStates::Pre; }, 30);
    // On a timeout the director is null, but `room` has been assigned all the same.
    return reached ? director : nullptr;
}

} // namespace test
