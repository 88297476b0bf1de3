/*
 * Turns met perk requirements into held perks and tells a run which of them apply. Each arrival in
 * the main menu, and each battle end that completed its chapter, walks the perks of the unlocked
 * outfits and claims those not yet held. The list of new IDs is shared by these checks and emptied
 * only when a battle ends, so menu checks add to what the last run unlocked. The queries at the
 * end read what is held and change nothing.
 */
#include "meta/outfits/perk_director.h"

#include "account/account_message.h"
#include "core/services/director_marks.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_perk_data.h"
#include "run/account_battle.h"
#include "run/battle_result.h"

QUOR_REGISTER(PerkDirector) {
    type.Mark(GameStateDirectorCreate{GameState::MainMenu}).Mark(GameStateDirectorPersist{GameState::InGame});
}

Ref<PerkDirector> PerkDirector::Instance() {
    return Director::GetOrCreate<PerkDirector>();
}

void PerkDirector::OnCreate() {
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &PerkDirector::OnGameStateChanged));
}

void PerkDirector::OnDestroy() {
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &PerkDirector::OnGameStateChanged));
}

void PerkDirector::OnGameStateChanged(const GameStateMessage::StateChange& change) {
    if (HasFlag(change.State, GameState::MainMenu)) CheckPerkUnlocks();
}

std::string PerkDirector::UnlockedPerkString() const {
    return engine::Join(",", m_UnlockedPerks);
}

void PerkDirector::CheckPerkUnlocks() {
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    if (!outfits) return;
    for (const Ref<OutfitInstance>& outfit : outfits->GetUnlockedOutfits()) {
        for (const Ref<OutfitPerkSetData>& perk : outfit->AllPerks()) {
            // A perk already held is skipped, so a later check neither lists nor claims it again.
            if (perk->IsUnlocked() || !perk->MeetsRequirement()) continue;
            m_UnlockedPerks.push_back(perk->ID());
            if (const Ref<Breadcrumb> marker = AccountOutfits::GetOrCreateBreadcrumb(perk->ID()))
                marker->SetIsNew(true);
            AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed, AccountMessage::ClaimData(perk->ID(), 1));
        }
    }
}

void PerkDirector::OnBattleOver(bool completed) {
    // Cleared before the chapter test, so a lost run leaves an empty list instead of the perks of
    // the run before.
    m_UnlockedPerks.clear();
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    const bool chapterDone = battle && battle->Result() && battle->Result()->ChapterCompletedSuccessfully();
    if (chapterDone && completed) CheckPerkUnlocks();
}

std::vector<Ref<OutfitPerkSetData>> PerkDirector::GetAllUnlockedPerks() const {
    std::vector<Ref<OutfitPerkSetData>> perks;
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    if (!outfits) return perks;
    for (const Ref<OutfitInstance>& outfit : outfits->GetUnlockedOutfits()) {
        for (const Ref<OutfitPerkSetData>& perk : outfit->AllPerks()) {
            if (!perk->EquipOnly() && perk->IsUnlocked()) perks.push_back(perk);
        }
    }
    // Equip-only perks count just for the worn outfit: with A worn and B merely unlocked, B's
    // equip-only perks stay out, while its other perks were added above.
    if (const Ref<OutfitInstance> worn = outfits->Equipped()) {
        for (const Ref<OutfitPerkSetData>& perk : worn->AllPerks()) {
            if (perk->EquipOnly() && perk->IsUnlocked()) perks.push_back(perk);
        }
    }
    return perks;
}

void PerkDirector::GetAllUnlockedPerkAbilities(std::vector<std::string>& abilityIDs) const {
    for (const Ref<OutfitPerkSetData>& perk : GetAllUnlockedPerks()) abilityIDs.push_back(perk->AbilityDataID());
}
