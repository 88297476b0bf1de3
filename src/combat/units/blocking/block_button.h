#pragma once

#include "engine/base/color.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
}

class PlayerCharacterIntention;

/// The screen button that holds the hero's block: pressed inside it starts the block, and letting go anywhere ends it.
class BlockButton : public engine::Behaviour {
    QUOR_TYPE(BlockButton);

public:
    bool IsBlocking() const { return m_Blocking; }
    /// Tells the hero's intention of the change: a hold of the first button, or its release.
    void SetBlocking(bool blocking);

private:
    void Awake() override;
    void Update() override;

    Ref<engine::Image> m_ButtonImage;
    Color m_ButtonColor = Color::White;
    Color m_ButtonBlockingColor = Color::Red;
    /// Found on first use.
    Ref<PlayerCharacterIntention> m_Player;
    bool m_Blocking = false;
};
