#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

/// One line of the credits.
class CreditItemWidget : public engine::Behaviour {
    QUOR_TYPE(CreditItemWidget);

public:
    void Setup(std::string text);

private:
    Ref<engine::Text> m_Text;
};

/// A person's line, with their job beside the name.
class CreditMemberItemWiget : public CreditItemWidget {
    QUOR_TYPE(CreditMemberItemWiget);

public:
    void SetupJob(std::string job);

private:
    Ref<engine::Text> m_JobText;
};
