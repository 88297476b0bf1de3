/*
 * Shows or hides two sets of scene objects by how many of the listed tokens the account holds. The
 * state is worked out when the component is enabled and again on each GiveToken message. While
 * disabled it hears no messages, so enabling it again is what catches up.
 */
#include "tutorial/game/tutorial_token_unlockable.h"

#include "account/account_inventory.h"
#include "core/services/director.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "tutorial/engine/tutorial_message.h"

QUOR_ENUM(TutorialTokenUnlockable::Logic, All, Any);
QUOR_REGISTER(TutorialTokenUnlockable) {
    QUOR_FIELDS(m_Requires, m_Tokens, m_Unlocked, m_Locked);
}

void TutorialTokenUnlockable::OnEnable() {
    if (Director::Exists<AccountInventory>()) Evaluate();
    TutSuite::Message::RegisterAction(TutSuite::Message::Type::GiveToken,
                                      Bind(this, &TutorialTokenUnlockable::OnGiveToken));
}

void TutorialTokenUnlockable::OnDisable() {
    TutSuite::Message::DeregisterAction(TutSuite::Message::Type::GiveToken,
                                        Bind(this, &TutorialTokenUnlockable::OnGiveToken));
}

void TutorialTokenUnlockable::OnGiveToken(const TutSuite::GiveTokenData&) {
    Evaluate();
}

void TutorialTokenUnlockable::Evaluate() {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    int owned = 0;
    for (const std::string& token : m_Tokens) {
        if (inventory && inventory->HasKey(token)) ++owned;
    }
    // An empty token list holds under All (0 == 0) but not under Any (0 > 0). Without an inventory
    // nothing counts as owned, so two tokens under All give 0 == 2 and the locked set shows.
    const bool holds = m_Requires == Logic::Any ? owned > 0 : owned == static_cast<int>(m_Tokens.size());
    for (const Ref<engine::SceneObject>& object : m_Unlocked) {
        if (object) object->SetActive(holds);
    }
    for (const Ref<engine::SceneObject>& object : m_Locked) {
        if (object) object->SetActive(!holds);
    }
}
