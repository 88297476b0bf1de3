/*
 * Lets a tester pick a mob and spawn it with numbered buttons, and puts a gate lock on each
 * sandbox room until another button lifts it. Opening the menu fills the names from MobDB and
 * restores the stored pick. The dropdown then moves m_SpawnIndex, which a press of a spawn button
 * reads to name the mob. The spawners are looked up again at each press, so a press acts on the
 * room of that moment.
 */
#include "debug/sandbox/pelmar_sandbox_spawn_menu.h"

#include "account/prefs/account_prefs.h"
#include "app/states/game_state_manager.h"
#include "combat/enemies/mob_data.h"
#include "debug/sandbox/pelmar_sandbox_spawner.h"
#include "engine/base/containers.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/dropdown.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/room_controller.h"
#include "run/chapter_director.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(PelmarSandboxSpawnMenu) {
    QUOR_FIELDS(m_DropDown, m_SpawnButtons, m_RemoveLockButton);
}

void PelmarSandboxSpawnMenu::Awake() {
    OverlayMenuT::Awake();
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &PelmarSandboxSpawnMenu::OnRoomStateChanged));
    // Each callback captures its own index by value, so the third button asks for spawner 2. An
    // unset button is skipped without renumbering the others.
    for (size_t index = 0; index < m_SpawnButtons.size(); ++index) {
        if (const Ref<UberButton>& button = m_SpawnButtons[index])
            button->RegisterOnActivePressed(Bind(this, [this, index] { OnSpawnPressed(static_cast<int>(index)); }));
    }
    if (m_RemoveLockButton)
        m_RemoveLockButton->RegisterOnActivePressed(Bind(this, &PelmarSandboxSpawnMenu::RemoveLock));
}

void PelmarSandboxSpawnMenu::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &PelmarSandboxSpawnMenu::OnRoomStateChanged));
    OverlayMenuT::OnDestroy();
}

void PelmarSandboxSpawnMenu::OnOpen(const Ref<NullMenuData>&) {
    m_Names.clear();
    for (const Ref<MobData>& mob : MobDB::GetValues()) {
        // One entry for each ID, so that a position in the dropdown is also a position in m_Names.
        if (engine::IndexOf(m_Names, mob->ID()) < 0) m_Names.push_back(mob->ID());
    }
    // A stored mob that the table no longer holds leaves the first one chosen.
    m_SpawnIndex = 0;
    // With the names A, B and C, a stored C gives 2; a stored D gives a negative index, which is
    // raised to 0.
    if (const std::string stored = AccountPrefs::GetString(NAME_KEY); !stored.empty())
        m_SpawnIndex = std::max(0, engine::IndexOf(m_Names, stored));
    if (!m_DropDown) return;
    // The handler is off while the options are refilled, so that a change raised by the refill is
    // not stored as the tester's pick. Taking it off first also keeps a reopened menu from
    // handling each change twice.
    m_DropDown->ValueChanged -= Bind(this, &PelmarSandboxSpawnMenu::ItemSelected);
    m_DropDown->ClearOptions();
    m_DropDown->AddOptions(m_Names);
    m_DropDown->SetValue(m_SpawnIndex);
    m_DropDown->ValueChanged += Bind(this, &PelmarSandboxSpawnMenu::ItemSelected);
}

void PelmarSandboxSpawnMenu::ItemSelected(int index) {
    if (index < 0 || index >= CountOf(m_Names)) return;
    m_SpawnIndex = index;
    AccountPrefs::SetString(NAME_KEY, m_Names[static_cast<size_t>(index)]);
}

void PelmarSandboxSpawnMenu::OnSpawnPressed(int index) {
    SpawnMob(index);
}

void PelmarSandboxSpawnMenu::SpawnMob(int index) {
    m_Spawners.clear();
    if (const auto controller = Director::Get<Rooms::RoomController>(); controller && controller->RoomItems())
        controller->RoomItems()->GetItemsOfType(m_Spawners);
    // An empty mob table stops here too: m_SpawnIndex is then 0, which is not below a count of 0.
    if (index < 0 || index >= CountOf(m_Spawners) || m_SpawnIndex >= CountOf(m_Names)) {
        engine::Log::Warning(Concat("[PelmarSandboxSpawnMenu] The room has no test spawner ", index));
        return;
    }
    m_Spawners[static_cast<size_t>(index)]->SpawnUnit(m_Names[static_cast<size_t>(m_SpawnIndex)]);
}

void PelmarSandboxSpawnMenu::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (GameStateManager::IsGameState(GameState::Sandbox) && data.State == RoomStates::Pre) SetLock();
}

void PelmarSandboxSpawnMenu::SetLock() {
    // The menu itself stands for the lock, so RemoveLock has to pass the same object. The next
    // room's Pre state locks again.
    if (const auto director = Director::Get<ChapterDirector>()) director->AddGateLock(this);
}

void PelmarSandboxSpawnMenu::RemoveLock() {
    if (const auto director = Director::Get<ChapterDirector>()) director->RemoveGateLock(this);
}
