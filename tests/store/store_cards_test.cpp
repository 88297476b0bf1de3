#include <gmock/gmock.h>

#include "core/localization/loc_util.h"
#include "engine/text/language_source.h"
#include "store/tables/store_item_data.h"
#include "store/tables/store_item_visuals.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

using StoreCardsTest = EngineTest;

// The cards of the starter store's item layouts take their title from the row's visuals: a row without them shows a
// card with nothing to say what it sells.
TEST_F(StoreCardsTest, EveryCardOfTheStarterStoreIsNamed) {
    test::CreateAccount();
    LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
    int cards = 0;
    for (const Ref<StoreItemData>& item : StoreItemDB::GetValues()) {
        const std::string& layout = item->ItemLayout();
        if (!item->Enabled() ||
            (layout != "StoreItemWidget" && layout != "StoreCooldownItemWidget" && layout != "StoreChestWidget"))
            continue;
        SCOPED_TRACE(item->ID());
        ++cards;
        const Ref<StoreItemVisData> vis = item->ExtraVis();
        ASSERT_TRUE(vis);
        EXPECT_FALSE(vis->LocalizedName().empty());
        EXPECT_NE(vis->LocalizedName(), vis->NameLoc()) << "a text of its own, not its key";
    }
    EXPECT_GT(cards, 3);
}

} // namespace
