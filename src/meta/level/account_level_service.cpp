#include "meta/level/account_level_service.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "items/keys/currency_data.h"
#include "meta/level/account_level_data.h"

int AccountLevelService::GetCurrentLevelIndex() {
    return QuorAccount::Inventory()->GetKeyQuantity(KeyData::AccountLevelID);
}

int AccountLevelService::GetCurrentExperience() {
    return QuorAccount::Inventory()->GetKeyQuantity(CurrencyData::XPID);
}

bool AccountLevelService::IsMaxLevel() {
    return GetCurrentLevelIndex() >= AccountLevelDB::MaxLevelIndex();
}

bool AccountLevelService::TryGetRequiredExperienceForLevelIndex(int index, int& xp) {
    const Ref<AccountLevelData> level = AccountLevelDB::FindLevel(index);
    xp = level ? level->ExperienceRequired() : 0;
    return level != nullptr;
}

int AccountLevelService::GetLevelIndexForExperience(int xp) {
    int index = 0;
    while (index < AccountLevelDB::MaxLevelIndex() && AccountLevelDB::FindLevel(index + 1)->ExperienceRequired() <= xp)
        ++index;
    return index;
}

float AccountLevelService::GetCurrentExperienceAsPercent(int additionalExp) {
    if (IsMaxLevel()) return 1;
    int from = 0;
    int to = 0;
    TryGetRequiredExperienceForLevelIndex(GetCurrentLevelIndex(), from);
    TryGetRequiredExperienceForLevelIndex(GetCurrentLevelIndex() + 1, to);
    return static_cast<float>(int64_t{additionalExp} + GetCurrentExperience() - from) / static_cast<float>(to - from);
}
