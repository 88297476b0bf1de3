#include "run/loot/mob_loot_bonus_modifier.h"

void MobLootBonusModifier::OnUnitKilled(Inventory& loot, const MobData& unitKilled) {
    // TODO(liveops/events): for each event in its main phase with a loot-bonus component, roll each row of its
    // MobLootBonusDB group that passes its probability and its requirement on the mob, and add the items to the loot.
    static_cast<void>(loot);
    static_cast<void>(unitKilled);
}
