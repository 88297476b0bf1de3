#include "support/test_hud.h"

#include "combat/player/movement_stick.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(TestHud) {}

namespace test {

Ref<MovementStick> HudStick() {
    Ref<TestHud> hud;
    return MenuManager::Instance()->TryGetMenu(hud) ? hud->GetComponentInChildren<MovementStick>() : nullptr;
}

} // namespace test
