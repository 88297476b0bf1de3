#pragma once

#include <string>
#include <vector>

#include "core/messaging/messaging.h"
#include "items/inventory.h"
#include "tutorial/engine/tutorial_token.h"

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

class TutorialStep;

/// Which step of which stage starts or ends. Filled once per step, when its stage is set up.
class StepData : public IMessageData {
public:
    StepData() = default;
    StepData(std::string tokenID, int32_t stepIndex, int32_t stepCount, int32_t giveTokenAfterStep,
             Ref<TutorialStep> step)
        : m_TokenID(std::move(tokenID)),
          m_StepIndex(stepIndex),
          m_StepCount(stepCount),
          m_GiveTokenAfterStep(giveTokenAfterStep),
          m_Step(std::move(step)) {}

    const std::string& TokenID() const { return m_TokenID; }
    /// From 0.
    int32_t StepIndex() const { return m_StepIndex; }
    int32_t StepCount() const { return m_StepCount; }
    /// -1 when the token comes at the end of the stage.
    int32_t GiveTokenAfterStep() const { return m_GiveTokenAfterStep; }
    const Ref<TutorialStep>& Step() const { return m_Step; }

private:
    std::string m_TokenID;
    int32_t m_StepIndex = 0;
    int32_t m_StepCount = 0;
    int32_t m_GiveTokenAfterStep = -1;
    Ref<TutorialStep> m_Step;
};

/// What happens in the tutorial.
struct Message : Messaging<Message> {
    enum class Type { GiveToken = 0, TutorialStepStart = 1, TutorialStepEnd = 2 };
};

} // namespace TutSuite
