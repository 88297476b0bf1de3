/*
 * Checks how a reward entry computes the extra amount that a loot bonus adds to its quantity.
 */
#include "items/rewards/bonus_reward_list_item.h"

#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "items/keys/currency_data.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

class BonusEntryTest : public EngineTest {
protected:
    void SetUp() override { test::LoadStarterTables(); }
};

TEST_F(BonusEntryTest, TheRunsLootBonusIsAddedRoundedToEven) {
    struct Case {
        float bonus;
        int quantity;
        int added;
    };
    // A float's 0.15 lies just above it; 2.5 rounds to the even 2.
    for (const Case& c : {Case{0.15f, 40, 6}, Case{0.125f, 20, 2}, Case{0.3f, 10, 3}, Case{0.5f, 5, 2}}) {
        SCOPED_TRACE(Concat(c.bonus, " on ", c.quantity));
        const auto entry = engine::SceneObject::Create("Entry")->AddComponent<BonusRewardListItem>();
        entry->Setup(CurrencyData::Soft(), c.quantity, {});
        // Rounding halves up would give 3 both for 0.125 of 20 and for 0.5 of 5.
        EXPECT_EQ(entry->GetBonusAmountAdded(c.bonus), c.added);
        // The bonus is only returned; the entry's own quantity stays as it was set up.
        EXPECT_EQ(entry->InitialQuantity(), c.quantity);
    }
}

} // namespace
