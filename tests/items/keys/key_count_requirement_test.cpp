/*
 * Loads a small OrderRule table and an account, and checks that KeyCount rows become
 * OrderRule_KeyCount objects that compare the held count of a key with the row's number.
 */
#include "items/keys/key_count_requirement.h"

#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/kitchen_tables.h"
#include "support/tables.h"

namespace kitchen {
namespace {

using KeyCountRequirementTest = EngineTest;

TEST_F(KeyCountRequirementTest, KeyCountResolvesToTheTablesOwnClass) {
    test::LoadTables({{"OrderRule", R"(ID,Type,Variable01,Variable02,Variable03
        AtLeastNone,KeyCount,GreaterThanEqual,Key_Door,0
        Some,KeyCount,GreaterThan,Key_Door,0
        Two,KeyCount,Equal,Key_Gate,2)"}});
    test::CreateAccount({{"Key_Gate", 2}});
    EXPECT_TRUE(OrderRuleDB::Get("Two")->Evaluate());
    EXPECT_TRUE(Is<OrderRule_KeyCount>(OrderRuleDB::Get("Some")));
    // No Key_Door is held, so its count is 0: 0 >= 0 passes, 0 > 0 fails.
    EXPECT_TRUE(OrderRuleDB::Get("AtLeastNone")->Evaluate());
    EXPECT_FALSE(OrderRuleDB::Get("Some")->Evaluate());
}

} // namespace
} // namespace kitchen
