/*
 * Fetches the movement stick through the menu manager, null when no HUD is found.
 */
#include "support/test_hud.h"

#include "combat/player/movement_stick.h"

namespace test {

Ref<MovementStick> HudStick() {
    Ref<TestHud> hud;
    return MenuManager::Instance()->TryGetMenu(hud) ? hud->VStick() : nullptr;
}

} // namespace test
