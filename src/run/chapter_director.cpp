/*
 * Runs a chapter as a chain of rooms that pass through SettingUp, Pre, Active, Complete, Post and
 * Teardown. StartLoading picks rooms from the chapter's rows and asks for the first SettingUp;
 * from there ChangeRoomState admits one step at a time, and EnterState does the work and routes
 * RoomStateChanged. Coroutines cover the steps that span frames: LoadRoomCoroutine leads to Pre,
 * and TransitionToNextRoom tears down, then loops back or ends the chapter. Completion locks hold
 * a room in Active and gate locks hold it in Complete. These steps share m_CurrentRoomIndex, which
 * points into m_PickedRooms.
 */
#include "run/chapter_director.h"

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "combat/act/anim_tree_behaviour.h"
#include "combat/space/circle_world_collider.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/unit_data.h"
#include "content/bundles/battle_downloads.h"
#include "content/bundles/content_abm.h"
#include "core/debug/debug_method_attribute.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/pools/collection_pool.h"
#include "core/tasks/task_manager.h"
#include "core/util/util.h"
#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/base/registered.h"
#include "engine/gfx/light.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/building/room_builder.h"
#include "rooms/current_room.h"
#include "rooms/encounters/room_data.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/skins/room_item_skin_validation_util.h"
#include "rooms/traps/room_fade_menu.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_room_list.h"
#include "run/room_locks.h"
#include "run/seed_director.h"
#include "run/ui/level_up_menu.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/system_popup.h"
#include "ui/util/input_behaviours.h"

QUOR_REGISTER(ChapterDirector) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
    QUOR_METHOD(DebugRenderProbes).Mark(DebugMethodAttribute("Rendering/Render Probes"));
}

namespace {

constexpr std::string_view Tag = "[CHAPTERDIRECTOR] ";
constexpr std::string_view ENTER_ROOM_NODE = "EnterRoom";

/// The campaign's first chapter plays on the content that the package ships.
bool MayDownloadFreely() {
    return !CampaignDB::IsFTEChapter();
}
const engine::Registered<BattleDownloads> s_BattleDownloads{{"Chapters", &MayDownloadFreely}};

/// A room waits for its hero only while one can be spawned: a battle with no unit registry or no hero row is played
/// without one, and waiting for it would hold the room in its setup for ever.
bool HeroCanStillCome() {
    if (CombatUnitManager::Exists() && ToonDB::GetCount() > 0) return true;
    Core::DebugUtil::LogOnce(Concat(Tag, "No hero can be spawned: the rooms do not wait for one"));
    return false;
}

/// The hero exists for the room once the registry has taken it in: only then has its animation tree learnt its unit.
bool MainPlayerJoined() {
    // Reads the unit manager unchecked, so HeroCanStillCome has to be asked first, as
    // LoadRoomCoroutine does.
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    const Ref<CombatUnit> hero = units->GetMainPlayer();
    return hero && units->GetUnit(hero->GetID(), false);
}

void PlayOnMainPlayer(std::string_view node) {
    if (!CombatUnitManager::Exists()) return;
    const Ref<CombatUnit> hero = CombatUnitManager::Get()->GetMainPlayer();
    if (hero && hero->GetAnimController()) hero->GetAnimController()->PlayNode(node);
}

RoomStates Successor(RoomStates state) {
    // Each state is the next higher bit, so a shift by one gives the follower: value 4 leads to 8.
    // Teardown wraps round to SettingUp for the next room. The lock methods compare states as
    // numbers and rely on the same order.
    return state == RoomStates::Teardown ? RoomStates::SettingUp
                                         : static_cast<RoomStates>(static_cast<int>(state) << 1);
}

std::string LockName(const Object& lock) {
    return lock.TypeName();
}

} // namespace

// Picked rooms.

ChapterDirector::PickedRoom::PickedRoom(Ref<IRoomData> room, Ref<ChapterRoomListData> row, Ref<ChapterData> chapter)
    : m_RoomData(std::move(room)), m_RoomListData(std::move(row)), m_Chapter(std::move(chapter)) {
    // RoomSkin, EndCap, DmgMod and HpMod read the row or chapter unchecked, so neither may be
    // null. A null room is let through here and shows as an empty ID.
    if (!m_RoomListData) throw engine::Exception("[PickedRoom] ListData is null this should never happen");
    if (!m_Chapter) throw engine::Exception("[PickedRoom] ChapterData is null this should never happen");
}

std::string ChapterDirector::PickedRoom::RoomID() const {
    return m_RoomData ? RoomDB::IDOf(*m_RoomData) : std::string();
}

const std::string& ChapterDirector::PickedRoom::RoomSkin() const {
    return m_RoomListData->RoomSkinID();
}

const std::string& ChapterDirector::PickedRoom::EndCap() const {
    return m_RoomListData->ExitID();
}

float ChapterDirector::PickedRoom::DmgMod() const {
    // Room and chapter bonuses multiply and come back as a fraction: 0.2 and 0.5 give 1.2 * 1.5 -
    // 1 = 0.8, not 0.7.
    return (m_RoomListData->DMGMod() + 1) * (m_Chapter->DMGMod() + 1) - 1;
}

float ChapterDirector::PickedRoom::HpMod() const {
    return (m_RoomListData->HPMod() + 1) * (m_Chapter->HPMod() + 1) - 1;
}

std::string ChapterDirector::PickedRoom::ToString() const {
    return Concat(m_RoomData ? RoomDB::IDOf(*m_RoomData) : "NULL", "(", RoomSkin(), ", ", EndCap(), ", Dmg:", DmgMod(),
                  ", HP:", HpMod(), ")");
}

// Life.

void ChapterDirector::OnCreate() {
    Rooms::CurrentRoom::SetChapter(this);
    m_Builder = New<RoomBuilder>();
    BattleMessage::RegisterAction(BattleMessage::Type::RoomEvent, Bind(this, &ChapterDirector::OnRoomEvent));
    BattleMessage::RegisterAction(BattleMessage::Type::BattleComplete, Bind(this, &ChapterDirector::OnBattleComplete));
    Director::GetOrCreate<CircleWorldColliderDirector>();
}

void ChapterDirector::OnDestroy() {
    Rooms::CurrentRoom::SetChapter(nullptr);
    // A room coroutine may be suspended midway; it works on this object's members and must not
    // resume once they are gone.
    m_Routine.Stop();
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomEvent, Bind(this, &ChapterDirector::OnRoomEvent));
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleComplete,
                                    Bind(this, &ChapterDirector::OnBattleComplete));
}

void ChapterDirector::StartLoading(GameState, const Ref<Object>& context) {
    m_Logger.OnStart("GameState", "ChapterDirector", std::nullopt, "Start");
    const auto battle = Cast<BattleContext>(context);
    if (!battle) throw engine::NullReferenceException("ChapterDirector.StartLoading() The state has no battle context");
    // This is the last finished room. LoadRoomCoroutine steps on by one, so -1 starts at room 0
    // and 4 resumes at room 5.
    m_CurrentRoomIndex = battle->CompletedRoomIndex();
    if (!ChapterDataDB::TryGet(battle->Chapter(), m_Data)) {
        throw engine::NullReferenceException(
            Concat("ChapterDirector.LoadChapter() Chapter ", battle->Chapter(), " doesn't exist"));
    }
    SelectRooms();
    ChangeRoomState(RoomStates::SettingUp);
}

// Room selection.

void ChapterDirector::SelectRooms() {
    const int32_t next = m_CurrentRoomIndex + 1;
    m_PickedRooms.clear();
    OrderedSet<std::string> used;
    Director::GetOrCreate<SeedDirector>();
    m_RoomListData = m_Data->GetRooms(IsFirstPlaythrough());
    if (m_RoomListData) {
        // Rows before the resume point are picked again too: the room index counts from the
        // chapter's start, and the used set carries earlier picks to later rows.
        for (const Ref<ChapterRoomListData>& row : *m_RoomListData) PickRoomForRow(row, used);
    }
    // With ten picks, next may be 0 to 9. A missing or empty room list ends here as well, since it
    // yields no picks.
    if (next < 0 || next >= CountOf(m_PickedRooms)) {
        throw engine::OutOfRangeException(
            Format("ChapterDirector.SelectRooms() Chapter {0} does not have enough room {1} for index {2}",
                   m_Data->ID(), m_PickedRooms.size(), next));
    }
    if (const auto battle = Director::Get<AccountBattle>()) battle->SetPickedRoomCount(CountOf(m_PickedRooms));
    if (!Core::Util::IsRelease()) LogPickedRooms(next);
}

void ChapterDirector::PickRoomForRow(const Ref<ChapterRoomListData>& row, OrderedSet<std::string>& used) {
    ListPool<Ref<IRoomData>>::Lease candidates;
    row->GetAllRooms(*candidates, used);
    if (candidates->empty()) {
        return Core::DebugUtil::DevException(
            Concat("[ChapterManager] Could not select room. No Valid room available from ID: ", row->RoomID()));
    }
    const auto seeds = Director::GetOrCreate<SeedDirector>();
    Ref<IRoomData> room = At(*candidates, seeds->Range(0, CountOf(*candidates), SeedDirector::SeedSources::RoomSelect));
    // Rows with a possible-rooms count of 0 do not mark their room as used, so such a pick does
    // not count against later rows.
    if (row->PossibleRoomsCount() > 0) used.insert(RoomDB::IDOf(*room));

    const std::string& testRoom = DebugOption::GetArg(QuorDebugOptions::BattleTestRoom);
    // A test room replaces the pick after the draw and after the used set is updated, so the
    // option changes neither the number of draws nor the candidates of later rows.
    if (QuorDebugOptions::BattleTestRoom.IsSet() && !testRoom.empty()) {
        Ref<IRoomData> forced;
        if (RoomDB::TryGet(testRoom, forced)) {
            room = forced;
        } else {
            Core::DebugUtil::DevException(Concat("ChapterDirector.SelectRooms() ",
                                                 QuorDebugOptions::BattleTestRoom.Name(),
                                                 " provided Room ID that doesn't exist '", testRoom, "'"));
        }
    }
    m_PickedRooms.emplace_back(room, row, m_Data);
}

void ChapterDirector::LogPickedRooms(int32_t next) const {
    std::string text = Concat(Tag.substr(0, Tag.size() - 1), " SelectRooms:");
    for (int32_t index = 0; index < CountOf(m_PickedRooms); ++index)
        text += Concat("\n", index, index == next ? " * " : " - ", m_PickedRooms[index].ToString());
    engine::Log::Info(text);
}

// States.

void ChapterDirector::ChangeRoomState(RoomStates state) {
    // A new request is judged against the state that will hold once the queue has drained. During
    // entry to Active with nothing queued, the reference is Active and Complete may be queued; a
    // further Post would then be judged against Complete.
    const RoomStates reference = m_StateChangesQueue.empty() ? m_RoomState : m_LastQueuedState;
    // A repeated request is silently dropped. EnterComplete relies on this when a gate lock
    // removed during RoomStateComplete has already queued Post.
    if (state == reference) return;
    if (state != Successor(reference)) {
        return engine::Log::Warning(Format("ChapterDirector.ChangeRoomState() Cannot transition to {0} from {1}",
                                           engine::EnumName(state), engine::EnumName(m_RoomState)));
    }
    // A change asked for while another is being entered waits, so that the running one can finish
    // its work and send its message first.
    if (!m_IsStateChanging) return InternalChangeRoomState(state);
    m_LastQueuedState = state;
    m_StateChangesQueue.push_back(state);
    engine::Log::Info(Concat(Tag, "Added state ", engine::EnumName(state), " to the queue"));
}

void ChapterDirector::InternalChangeRoomState(RoomStates state) {
    // Runs queued changes one after another in a loop instead of nesting them. A room without
    // locks passes through Active, Complete and Post in a single call this way.
    for (;;) {
        EnterState(state);
        if (m_StateChangesQueue.empty()) return;
        state = m_StateChangesQueue.front();
        m_StateChangesQueue.pop_front();
    }
}

void ChapterDirector::EnterState(RoomStates state) {
    m_IsStateChanging = true;
    m_RoomState = state;
    try {
        switch (state) {
            case RoomStates::SettingUp:
                // Setup takes several frames; EnterState returns while the coroutine goes on and
                // asks for Pre itself.
                m_Routine = Core::TaskManager::Instance()->StartTask(LoadRoomCoroutine(), nullptr);
                break;
            case RoomStates::Pre: Controller().RoomStatePre(); break;
            case RoomStates::Active: EnterActive(); break;
            case RoomStates::Complete: EnterComplete(); break;
            case RoomStates::Post: Controller().RoomStatePost(); break;
            case RoomStates::Teardown:
                Controller().RoomStateTeardown();
                m_Builder->DeconstructRoom();
                break;
            case RoomStates::Inactive: break;
        }
        LogState(state);
        // The index can lie outside the picks, such as -1 before the first room; the message then
        // carries an empty ID.
        const PickedRoom* room = m_CurrentRoomIndex >= 0 && m_CurrentRoomIndex < CountOf(m_PickedRooms)
                                     ? &m_PickedRooms[m_CurrentRoomIndex]
                                     : nullptr;
        BattleMessage::RoomStateChangedData data;
        data.State = state;
        data.Index = m_CurrentRoomIndex;
        data.ID = room ? room->RoomID() : std::string();
        data.RoomProperties = m_Properties;
        BattleMessage::Route(BattleMessage::Type::RoomStateChanged, data);
    } catch (...) {
        // Left set, the flag would send later requests to a queue that no loop is draining.
        m_IsStateChanging = false;
        throw;
    }
    m_IsStateChanging = false;
}

void ChapterDirector::EnterActive() {
    Controller().RoomStateActive();
    // Gives back the input that TransitionToNextRoom blocked when the previous room was left.
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(false);
    Ref<ChapterRoomListData> row;
    if (!TryGetChapterRoomListData(row))
        throw engine::NullReferenceException("ChapterDirector.EnterActive() The room has no room-list row");
    const auto battle = Director::Get<AccountBattle>();
    // A resumed room does not offer a free ability that the battle has recorded as taken for this
    // index. With no AccountBattle there is no record, and the offer is made.
    if (row->GiveFreeAbilityOnStart() && !(battle && battle->IsFreeAbilityTaken(m_CurrentRoomIndex)))
        OfferFreeAbility();
    // A room without completion locks is finished at once. The request is queued, since Active is
    // still being entered.
    if (m_CompletionLocks.empty()) TryCompleteRoom();
}

void ChapterDirector::OfferFreeAbility() {
    if (!MenuManager::Exists()) return;
    if (!QuorDebugOptions::SkipLevelUpSequence.IsSet()) {
        // The menu is merely queued at this point, so nothing is recorded here; the skipping
        // branch below grants and records in one go.
        MenuManager::Instance()->EnqueueMenu<LevelUpMenu>(MenuManager::QueuePriority::Medium,
                                                          New<LevelUpMenuData>(true));
    } else if (Ref<LevelUpMenu> menu; MenuManager::Instance()->TryGetMenu(menu)) {
        menu->GiveRandomAbility();
        if (const auto battle = Director::Get<AccountBattle>()) battle->RecordFreeAbility(m_CurrentRoomIndex);
    }
}

void ChapterDirector::EnterComplete() {
    Controller().RoomStateComplete();
    // With locks left, RemoveGateLock makes this step when the last one goes.
    if (m_GateLocks.empty()) ChangeRoomState(RoomStates::Post);
}

void ChapterDirector::LogState(RoomStates state) const {
    const PickedRoom* room = m_CurrentRoomIndex >= 0 && m_CurrentRoomIndex < CountOf(m_PickedRooms)
                                 ? &m_PickedRooms[m_CurrentRoomIndex]
                                 : nullptr;
    engine::Log::Info(Concat(
        Tag, engine::EnumName(state), "\nChapter: ", m_Data ? m_Data->ID() : "", "\nRoom index: ", m_CurrentRoomIndex,
        ", Room count: ", m_Data ? m_Data->RoomCount() - 1 : -1, "\nRoom: ", room ? room->RoomID() : "",
        "\nLayout: ", room && room->m_RoomData ? room->m_RoomData->RoomLayoutID() : "",
        "\nEndcap: ", room ? room->EndCap() : "", "\nSkin: ", room ? room->RoomSkin() : ""));
}

Rooms::RoomController& ChapterDirector::Controller() {
    if (!m_RoomController) m_RoomController = Director::GetOrCreate<Rooms::RoomController>();
    return *m_RoomController;
}

// Setting up a room.

Routine ChapterDirector::ShowDevelopmentPopups(Ref<SORoomItemSkin> skin) {
    if (skin->DevelopmentMode())
        co_await SystemPopup::DevOpenAsync(
            "UNDER CONSTRUCTION",
            "This environment is currently IN DEVELOPMENT and may perform poorly as it is NOT OPTIMIZED");
    std::string errors;
    if (RoomItemSkinValidationUtil::IsInvalid(*skin, errors))
        co_await SystemPopup::DevOpenAsync(
            "ROOM ITEMS OVER BUDGET",
            Concat("One or more models exceed art budget for skin ", skin->Name(), "\n\n", errors));
}

Routine ChapterDirector::LoadRoomCoroutine() {
    m_Logger.Log("Setting up");
    // Cleared first, so that queries during loading do not return the previous room's properties.
    m_Properties = nullptr;
    ++m_CurrentRoomIndex;
    // A copy lives in the coroutine frame across the waits below, independent of the picked list.
    const PickedRoom room = At(m_PickedRooms, m_CurrentRoomIndex);
    const std::string roomID = room.RoomID();
    const std::string skinID = room.RoomSkin();
    const std::string exitID = room.EndCap();
    const std::string layoutID = room.m_RoomData ? room.m_RoomData->RoomLayoutID() : std::string();
    const std::string prefix = "ChapterDirector.LoadRoomCoroutine() ";
    // A pick without room data has an empty layout ID and stops here, before a load is started.
    if (layoutID.empty()) throw engine::ArgumentException(Concat(prefix, roomID, " has null layout"));
    if (exitID.empty()) throw engine::ArgumentException(Concat(prefix, roomID, " has null endcap"));
    if (skinID.empty()) throw engine::ArgumentException(Concat(prefix, roomID, " has null skin"));

    m_Logger.Log("Load room assets start");
    const auto content = ContentABM::Instance();
    const auto missing = [&](std::string_view kind, const std::string& id) {
        return engine::ArgumentException(
            Concat(prefix, "Can't find ", kind, " '", id, "' in asset bundles, see ABM errors for details"));
    };
    // The three loads are started before the single wait, so they can overlap. A null handle means
    // that the request could not be started; a load that fails later shows as a null asset after
    // the wait.
    const auto endcap = content->LoadAssetAsyncFromCatalog<SORoomEndcap>(exitID);
    if (!endcap) throw missing("endcap", exitID);
    const auto skin = content->LoadAssetAsyncFromCatalog<SORoomItemSkin>(skinID);
    if (!skin) throw missing("skin", skinID);
    const auto layout = content->LoadAssetAsyncFromCatalog<RoomLayoutData>(layoutID);
    if (!layout) throw missing("layout", layoutID);
    co_await WaitUntil([&] { return endcap->IsDone() && skin->IsDone() && layout->IsDone(); });
    m_Logger.Log("Load room assets finished");

    if (!layout->GetAsset()) throw engine::Exception(Concat(prefix, "Failed to load layout ", layoutID));
    // From here TryGetRoomProperties succeeds, although the state is still SettingUp.
    m_Properties =
        New<RoomProperties>(room.m_RoomData, *layout->GetAsset(), m_CurrentRoomIndex, CountOf(m_PickedRooms));
    m_ExitEndcap = endcap->GetAsset();
    if (!m_ExitEndcap) throw engine::Exception(Concat(prefix, "Failed to load endcap ", exitID));
    m_Skin = skin->GetAsset();
    if (!m_Skin) throw engine::Exception(Concat(prefix, "Failed to load skin ", skinID));
    if (!Core::Util::IsRelease()) co_await ShowDevelopmentPopups(m_Skin);

    m_Logger.Log("Build room start");
    if (!m_Builder->BuildRoom(layout->GetAsset(), m_Skin, m_ExitEndcap)) {
        // The builder has logged why and taken down what it made; the run ends as it stands, back in the hub.
        engine::Log::Error(Concat(prefix, "Failed to build room ", roomID, ", the run ends"));
        AccountBattle::FinishBattle();
        co_return;
    }
    co_await NextFrame{};
    m_Logger.Log("Build room finished");
    // Cleared before RoomStateSetup so that locks added during setup belong to the new room;
    // clearing afterwards would drop them and let the room complete early.
    m_CompletionLocks.clear();
    m_GateLocks.clear();
    m_Logger.Log("Set up room start");
    co_await Controller().RoomStateSetup();
    m_Logger.Log("Set up room finished");
    co_await NextFrame{};
    m_Logger.Log("Pre Collect garbage");
    m_Logger.Log("Collected garbage");
    // The order of the test matters: MainPlayerJoined needs the unit manager that HeroCanStillCome
    // has just found. Once no hero can come, the wait ends without one.
    co_await WaitUntil([] { return !HeroCanStillCome() || MainPlayerJoined(); });
    PlayOnMainPlayer(ENTER_ROOM_NODE);
    m_Logger.Log("Set up main player");
    m_Logger.OnComplete();
    ChangeRoomState(RoomStates::Pre);
    co_await NextFrame{};

    Ref<RoomFadeMenu> fade;
    // The fade is lifted after Pre has been entered, so the room is set up before it shows.
    // Without an open fade the coroutine just ends.
    if (MenuManager::Exists() && MenuManager::Instance()->TryGetOpenMenu(fade)) {
        fade->CloseMenu();
        co_await WaitUntil([&] { return fade->MenuState() != GameMenu::State::Closing; });
    }
}

// Leaving a room.

void ChapterDirector::OnRoomEvent(const BattleMessage::RoomEventData& data) {
    if (data.Event == RoomEvent::StartRoom) {
        ChangeRoomState(RoomStates::Active);
    } else if (data.Event == RoomEvent::UnloadRoom && !m_Leaving && m_RoomState != RoomStates::Inactive) {
        // The exit and the room's own sequence may both ask; the room is left once.
        m_Leaving = true;
        m_Routine = Core::TaskManager::Instance()->StartTask(TransitionToNextRoom(), nullptr);
    }
}

Routine ChapterDirector::TransitionToNextRoom() {
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(true);
    Ref<RoomFadeMenu> fade;
    if (MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(fade)) {
        MenuManager::Instance()->OpenMenu<RoomFadeMenu>();
        // Teardown waits until the fade has finished opening, so the room is not taken apart in
        // view.
        co_await WaitUntil([&] { return fade->MenuState() != GameMenu::State::Opening; });
    }
    ChangeRoomState(RoomStates::Teardown);
    m_Leaving = false;
    // With ten rooms, index 8 goes on to 9 and index 9 ends the chapter.
    if (m_CurrentRoomIndex < CountOf(m_PickedRooms) - 1) {
        // Entering SettingUp replaces m_Routine, the handle of this very task, so no further work
        // should follow here.
        ChangeRoomState(RoomStates::SettingUp);
    } else {
        EndChapter();
    }
}

void ChapterDirector::EndChapter() {
    // Set directly because ChangeRoomState accepts SettingUp alone after Teardown. No
    // RoomStateChanged message goes out for it, and later unload events are ignored.
    m_RoomState = RoomStates::Inactive;
    Controller().RoomStateComplete();
    Ref<RoomFadeMenu> fade;
    if (MenuManager::Exists() && MenuManager::Instance()->TryGetOpenMenu(fade)) fade->CloseMenu();
    GameUtil::OpenBattleCompleteMenu(true, false);
}

// Locks.

void ChapterDirector::AddCompletionLock(const Ref<IRoomLock>& lock) {
    // Locks may come while the room is set up or played; once it is past Active they could no
    // longer hold it back.
    if (m_CompletionLocks.contains(lock) || static_cast<int>(m_RoomState) > static_cast<int>(RoomStates::Active))
        return;
    engine::Log::Info(Concat(Tag, "Adding Completion lock from ", LockName(*lock)));
    m_CompletionLocks.insert(lock);
}

void ChapterDirector::RemoveCompletionLock(const Ref<IRoomLock>& lock) {
    if (m_CompletionLocks.contains(lock)) {
        engine::Log::Info(Concat(Tag, "Removing Completion lock from ", LockName(*lock)));
        m_CompletionLocks.erase(lock);
    }
    // Runs even when the lock was not held. Before Active it does nothing, and EnterActive checks
    // again.
    TryCompleteRoom();
}

void ChapterDirector::TryCompleteRoom() {
    if (m_RoomState == RoomStates::Active && m_CompletionLocks.empty()) ChangeRoomState(RoomStates::Complete);
}

void ChapterDirector::AddGateLock(const Ref<IGateLock>& lock) {
    // Gate locks may be added one state longer than completion locks, up to and including
    // Complete.
    if (m_GateLocks.contains(lock) || static_cast<int>(m_RoomState) > static_cast<int>(RoomStates::Complete)) return;
    engine::Log::Info(Concat(Tag, "Adding gate lock from ", LockName(*lock)));
    m_GateLocks.insert(lock);
}

void ChapterDirector::RemoveGateLock(const Ref<IGateLock>& lock) {
    if (!m_GateLocks.contains(lock)) return;
    engine::Log::Info(Concat(Tag, "Removing gate lock from ", LockName(*lock)));
    m_GateLocks.erase(lock);
    // Post follows Complete alone. If the last gate lock goes while the room is still Active, the
    // request is refused with a warning and EnterComplete makes the step later.
    if (m_GateLocks.empty()) ChangeRoomState(RoomStates::Post);
}

bool ChapterDirector::HasCompletionLock(const IRoomLock& lock) const {
    return m_CompletionLocks.contains(Ref<IRoomLock>(const_cast<IRoomLock*>(&lock)));
}

bool ChapterDirector::HasGateLock(const IGateLock& lock) const {
    return m_GateLocks.contains(Ref<IGateLock>(const_cast<IGateLock*>(&lock)));
}

// Queries.

void ChapterDirector::DebugRenderProbes() {
    if (const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>(); chapter && chapter->m_Builder)
        chapter->m_Builder->RenderProbes();
}

const ChapterDirector::PickedRoom& ChapterDirector::CurrentRoom() const {
    // The index must lie within the picks, which holds once LoadRoomCoroutine has stepped to a
    // room.
    return At(m_PickedRooms, m_CurrentRoomIndex);
}

bool ChapterDirector::TryGetNextRoom(PickedRoom& room) const {
    // On false the caller's room is left untouched. At index -1 the next room is room 0.
    if (m_CurrentRoomIndex + 1 < 0 || m_CurrentRoomIndex + 1 >= CountOf(m_PickedRooms)) return false;
    room = m_PickedRooms[m_CurrentRoomIndex + 1];
    return true;
}

bool ChapterDirector::TryGetChapterRoomListData(Ref<ChapterRoomListData>& row) const {
    // The row is set to null on failure, so an old value does not linger in the caller's
    // reference.
    const bool inside = m_RoomListData && m_CurrentRoomIndex >= 0 && m_CurrentRoomIndex < m_RoomListData->Count();
    row = inside ? (*m_RoomListData)[m_CurrentRoomIndex] : nullptr;
    return inside;
}

Ref<ChapterRoomListData> ChapterDirector::GetChapterRoomListData() const {
    Ref<ChapterRoomListData> row;
    TryGetChapterRoomListData(row);
    return row;
}

bool ChapterDirector::TryGetRoomProperties(Ref<RoomProperties>& properties) const {
    // On failure the caller gets the EMPTY properties instead of the null member.
    properties = m_Properties ? m_Properties : RoomProperties::EMPTY();
    return static_cast<bool>(m_Properties);
}

Ref<RoomProperties> ChapterDirector::CurrentRoomData() const {
    if (m_Properties) return m_Properties;
    Core::DebugUtil::DevException(
        "ChapterDirector.CurrentRoomData Cannot be called during Inactive or SettingUp must wait unit Pre");
    return RoomProperties::EMPTY();
}

Ref<RoomLayoutData> ChapterDirector::LayoutData() const {
    // This and the getters below pass on the builder's answer and need OnCreate to have made it.
    return m_Builder->LayoutData();
}

Ref<SORoomEndcap> ChapterDirector::EntranceEndcap() const {
    return m_Builder->EntranceEndcap();
}

Ref<SORoomEndcapVariant> ChapterDirector::EntranceVariant() const {
    return m_Builder->EntranceVariant();
}

Ref<SORoomEndcapVariant> ChapterDirector::ExitVariant() const {
    return m_Builder->ExitVariant();
}

Ref<engine::Light> ChapterDirector::ShadowLight() const {
    return m_Builder->ShadowLight();
}

Ref<RoomBounds> ChapterDirector::Bounds() const {
    return m_Builder->Bounds();
}

bool ChapterDirector::IsFirstPlaythrough() const {
    // A stored room index of 0 or less counts as a first playthrough; 1 no longer does. The result
    // chooses the room list in SelectRooms, so m_Data has to be loaded first.
    return m_Data && QuorAccount::Progress()->GetRoomIndex(m_Data->ID()) < 1;
}
