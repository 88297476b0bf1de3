#pragma once

#include <vector>

#include "core/messaging/messaging.h"
#include "items/inventory.h"
#include "tutorial/tokens/tutorial_token.h"

namespace TutSuite {

/// Tutorial tokens that the account is to get.
class GiveTokenData : public IMessageData {
public:
    using Tokens = std::vector<Ref<ITutorialToken>>;

    GiveTokenData(Ref<ITutorialToken> token, bool interrupt) : GiveTokenData(Tokens{std::move(token)}, interrupt) {}
    GiveTokenData(Tokens tokens, bool interrupt);

    const Tokens& GetTokens() const { return m_Tokens; }
    /// A stage that is playing for one of the tokens is to be skipped.
    bool Interrupt() const { return m_Interrupt; }
    /// One of each token and of its master. A token that came in as a master does not bring its own.
    Inventory ToInventory() const;

private:
    Tokens m_Tokens;
    bool m_Interrupt;
};

/// What happens in the tutorial.
struct Message : Messaging<Message> {
    // TODO(tutorial): add StepData, the record of the two step kinds.
    enum class Type { GiveToken = 0, TutorialStepStart = 1, TutorialStepEnd = 2 };
};

} // namespace TutSuite
