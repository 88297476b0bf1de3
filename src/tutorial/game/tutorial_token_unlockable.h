#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace TutSuite {
class GiveTokenData;
}

namespace engine {
class SceneObject;
}

/// Shows one set of objects while the account owns its tutorial tokens, and another while it does not.
class TutorialTokenUnlockable : public engine::Behaviour {
    QUOR_TYPE(TutorialTokenUnlockable);

public:
    enum class Logic { All = 0, Any = 1 };

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnGiveToken(const TutSuite::GiveTokenData& data);
    void Evaluate();

    Logic m_Requires = Logic::All;
    std::vector<std::string> m_Tokens;
    std::vector<Ref<engine::SceneObject>> m_Unlocked;
    std::vector<Ref<engine::SceneObject>> m_Locked;
};
