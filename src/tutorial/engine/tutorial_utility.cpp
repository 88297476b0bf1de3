/*
 * Sends tokens that are not owned yet in a GiveToken message; granting them is left to its
 * listeners, so nothing here changes the inventory.
 */
#include "tutorial/engine/tutorial_utility.h"

#include "core/services/director.h"
#include "tutorial/engine/tutorial_manager.h"
#include "tutorial/engine/tutorial_message.h"

namespace TutSuite {

namespace {

bool IsOwned(const Ref<QuorTutorialManager>& manager, const Ref<ITutorialToken>& token) {
    // Without a manager every token counts as not owned and is sent.
    return manager && manager->HasToken(token);
}

} // namespace

void Utility::GiveToken(const Ref<ITutorialToken>& token, bool interrupt) {
    if (!token || IsOwned(Director::Get<QuorTutorialManager>(), token)) return;
    Message::Route(Message::Type::GiveToken, GiveTokenData(token, interrupt));
}

void Utility::GiveTokens(std::span<const Ref<ITutorialToken>> tokens, bool interrupt) {
    const Ref<QuorTutorialManager> manager = Director::Get<QuorTutorialManager>();
    GiveTokenData::Tokens given;
    for (const Ref<ITutorialToken>& token : tokens) {
        if (token && !IsOwned(manager, token)) given.push_back(token);
    }
    // An empty list sends nothing, so the player is not woken for it.
    if (!given.empty()) Message::Route(Message::Type::GiveToken, GiveTokenData(std::move(given), interrupt));
}

} // namespace TutSuite
