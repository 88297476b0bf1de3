/*
 * Derives account level, progress and pending level-up menus from key quantities in the inventory,
 * with levels counted as zero-based rows of AccountLevelDB. The level reached and the level last
 * seen are separate quantities; when a state change ends in the main menu, a menu is queued for
 * each step between them that the table covers. The latest experience change is kept in
 * AccountPrefs.
 */
#include "meta/level/account_level_service.h"

#include <limits>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/account_tokens.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "core/services/director_marks.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "meta/level/account_level_data.h"
#include "meta/level/account_level_up_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(AccountLevelService) {
    type.Mark(GameStateDirectorCreate{GameState::Login})
        .Mark(GameStateDirectorPersist{GameState::MainMenu | GameState::BattleOrSandbox});
}

int AccountLevelService::GetCurrentLevelIndex() {
    return QuorAccount::Inventory()->GetKeyQuantity(KeyData::AccountLevelID);
}

int AccountLevelService::GetCurrentExperience() {
    return QuorAccount::Inventory()->GetKeyQuantity(CurrencyData::XPID);
}

bool AccountLevelService::IsMaxLevel() {
    return GetCurrentLevelIndex() >= AccountLevelDB::MaxLevelIndex();
}

// The last row itself is not past the end: with 10 rows, 9 gives false and 10 gives true.
bool AccountLevelService::IsPastMaxLevel(int level) {
    return AccountLevelDB::MaxLevelIndex() < level;
}

bool AccountLevelService::TryGetRequiredExperienceForLevelIndex(int index, int& xp) {
    const Ref<AccountLevelData> level = AccountLevelDB::FindLevel(index);
    // Always written, with 0 for an index that has no row, so TryGetShare and GetMaxExperience can
    // ignore the result.
    xp = level ? level->ExperienceRequired() : 0;
    return level != nullptr;
}

bool AccountLevelService::TryGetRequiredExperienceForThisLevelIndex(int& xp) {
    return TryGetRequiredExperienceForLevelIndex(GetCurrentLevelIndex(), xp);
}

bool AccountLevelService::TryGetRequiredExperienceForNextLevelIndex(int& xp) {
    return TryGetRequiredExperienceForLevelIndex(GetCurrentLevelIndex() + 1, xp);
}

int AccountLevelService::GetMaxExperience() {
    int xp = 0;
    TryGetRequiredExperienceForLevelIndex(AccountLevelDB::MaxLevelIndex(), xp);
    return xp;
}

// Searches from the top for the first requirement that is met, which relies on rising rows. With
// 0, 100, 250, an xp of 180 gives 1; -1 means that not even the first row is met.
int AccountLevelService::GetLevelFromExperience(int xp) {
    for (int index = AccountLevelDB::MaxLevelIndex(); index >= 0; --index) {
        if (AccountLevelDB::FindLevel(index)->ExperienceRequired() <= xp) return index;
    }
    return -1;
}

bool AccountLevelService::TryGetShare(int experience, int index, float& share) {
    int from = 0;
    int to = 0;
    TryGetRequiredExperienceForLevelIndex(index, from);
    TryGetRequiredExperienceForLevelIndex(index + 1, to);
    // Validation keeps the requirements rising; a table that does not still gives a finite bar.
    if (to <= from) return false;
    // From 100 to 250, an experience of 160 gives 60 / 150 = 0.4. The subtraction is done in 64
    // bits so it cannot overflow, and the share is not clamped to 0..1.
    share = static_cast<float>(int64_t{experience} - from) / static_cast<float>(int64_t{to} - from);
    return true;
}

float AccountLevelService::GetCurrentExperienceAsPercent(int additionalExp) {
    if (IsMaxLevel()) return 1;
    float share = 0;
    // Added in 64 bits and then saturated, so a large extra amount cannot wrap to a negative
    // total.
    return TryGetShare(engine::Saturate<int32_t>(int64_t{additionalExp} + GetCurrentExperience()),
                       GetCurrentLevelIndex(), share)
               ? share
               : 1;
}

int AccountLevelService::GetLastSeenLevelUpSequence() {
    return QuorAccount::Inventory()->GetKeyQuantity(AccountTokenData::LVL_UP_SEEN_ID);
}

bool AccountLevelService::TryGetXPLastSeenLevelUpSequence(int& xp, int offset) {
    return TryGetRequiredExperienceForLevelIndex(GetLastSeenLevelUpSequence() + offset, xp);
}

int AccountLevelService::GetXPDelta() {
    return AccountPrefs::GetInt(DeltaXPID);
}

float AccountLevelService::GetLastExperienceAsPercent() {
    float share = 0;
    // Measured against the level last seen, which can lag behind the current one. Without a next
    // row the bar counts as full.
    return TryGetShare(GetXPBeforeLastLevelUp(), GetLastSeenLevelUpSequence(), share) ? share : 1;
}

bool AccountLevelService::TryShowLevelUpSequence() {
    int seen = GetLastSeenLevelUpSequence();
    const int level = GetCurrentLevelIndex();
    if (seen >= level) return false;
    // The earliest step gets the highest value. With 3 seen and level 5, step 3 is queued at 10001
    // and step 4 at 10000. Only the local count moves here; the stored one is left to
    // IncrementLastSeenLevelUpSequence.
    int priority = level - seen + 9999;
    // A step that would go past the last row has no menu: the menu shows the row that the step reaches.
    for (; seen < level && !IsPastMaxLevel(seen + 1); ++seen, --priority) {
        MenuManager::Instance()->EnqueueMenu<AccountLevelUpMenu>(static_cast<MenuManager::QueuePriority>(priority),
                                                                 New<AccountLevelUpMenuData>(seen));
    }
    return true;
}

void AccountLevelService::IncrementLastSeenLevelUpSequence() {
    // Claims a single token, so each call marks one level as seen, not all that are pending.
    AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed,
                          AccountMessage::ClaimData(AccountTokenData::LVL_UP_SEEN_ID, 1));
}

void AccountLevelService::OnCreate() {
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated, &AccountLevelService::SetDeltaXP);
    // The order value is the smallest a 32-bit integer holds, so no handler can be registered with
    // a lower one.
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     &AccountLevelService::OnGameStateTransitionStarted,
                                     std::numeric_limits<int32_t>::min());
}

void AccountLevelService::OnDestroy() {
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated, &AccountLevelService::SetDeltaXP);
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       &AccountLevelService::OnGameStateTransitionStarted);
}

void AccountLevelService::SetDeltaXP(const InventoryTransaction& transaction) {
    // Replaces the stored delta instead of adding to it: +50 and then +30 leaves 30. A transaction
    // without experience keeps the earlier value.
    if (const int32_t* delta = FindValue(transaction.Delta, std::string_view(CurrencyData::XPID)))
        AccountPrefs::SetInt(DeltaXPID, *delta);
}

void AccountLevelService::OnGameStateTransitionStarted(const GameStateMessage::StateChange& change) {
    // Despite the method's name, it is registered for the finish of a state change.
    if (HasFlag(change.State, GameState::MainMenu)) TryShowLevelUpSequence();
}
