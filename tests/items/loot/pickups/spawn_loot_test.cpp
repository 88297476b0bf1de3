#include "items/loot/pickups/spawn_loot.h"

#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "items/keys/key_catalog.h"
#include "items/loot/pickups/item_globe.h"
#include "meta/gear/gear_data.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/tables.h"
#include "support/ui.h"
#include "ui/world/world_ui_object.h"

namespace {

/// The coins that a unit sheds on its way from full health to none, one hit for each hundredth of its health.
int CoinsFromFullToNone(float step) {
    int next = 1;
    int coins = 0;
    for (int health = 100; health >= 0; --health) {
        if (LootBehaviour::ShedsCoin(step, next, static_cast<float>(health) / 100)) {
            ++next;
            ++coins;
        }
    }
    return coins;
}

TEST(LootBehaviourTest, ShedsOneCoinForEachStepOfHealthAndAtMostOneAHit) {
    EXPECT_EQ(CoinsFromFullToNone(0.05f), 20);
    EXPECT_EQ(CoinsFromFullToNone(0.03f), 33);
    EXPECT_EQ(CoinsFromFullToNone(0.01f), 33) << "a step below 0.03 counts as 0.03";

    // Full health to half in one blow: one coin now, the next at the next hit, and none once below its health.
    EXPECT_TRUE(LootBehaviour::ShedsCoin(0.05f, 1, 0.5f));
    EXPECT_TRUE(LootBehaviour::ShedsCoin(0.05f, 2, 0.5f));
    EXPECT_FALSE(LootBehaviour::ShedsCoin(0.05f, 11, 0.5f));
}

TEST(SpawnLootTrackParametersTest, PickupsFromAUnitStartAtTheirHeightScatteredOnTheGround) {
    for (int i = 0; i < 20; ++i) {
        const Vector3 fromUnit =
            SpawnLootTrackParameters::ScatteredStart({4, 1.3f, -2}, 1, SpawnLootTrackParameters::DEFAULT_HEIGHT);
        EXPECT_EQ(fromUnit.y, 0.25f);
        EXPECT_LE(engine::Distance(Vector2(fromUnit.x, fromUnit.z), Vector2(4, -2)), 1.0001f);
        EXPECT_EQ(SpawnLootTrackParameters::ScatteredStart({4, 1.3f, -2}, 1, -1).y, 1.3f)
            << "a negative height keeps the locator's";
    }
}

class ItemGlobeTest : public EngineTest {
protected:
    ItemGlobeTest() {
        test::LoadStarterTables({{"GearData",
                                  "ID,Slot,Rarity,GroupID\nGap_C,Ring,Common,Gap,\nGap_U,Ring,Uncommon,Gap\n"
                                  "Gap_R,Ring,Rare,Gap\nGap_E,Ring,Epic,Gap\nTop_L,Amulet,Legendary,Top\n"}});
        for (const char* field : Fields) {
            m_Effects.push_back(engine::SceneObject::Create(field));
            test::SetField(*m_Globe, field, m_Effects.back());
        }
    }
    Ref<engine::SceneObject> EffectOf(std::string_view id) const {
        return m_Globe->RarityEffect(*KeyCatalog::GetFromCatalog<ItemData>(id));
    }

    static constexpr const char* Fields[] = {"RarityCommonFX", "RarityUncommonFX", "RarityRareFX", "RarityEpicFX",
                                             "RarityLegendaryFX"};
    Ref<ItemGlobeBehaviour> m_Globe = engine::SceneObject::Create("Globe")->AddComponent<ItemGlobeBehaviour>();
    std::vector<Ref<engine::SceneObject>> m_Effects;
};

TEST_F(ItemGlobeTest, AGearGlobeGlowsInItsRarityAndOtherItemsAsCommon) {
    const std::pair<const char*, int> cases[] = {{"Gap_C", 0}, {"Gap_U", 1},    {"Gap_R", 2},        {"Gap_E", 3},
                                                 {"Top_L", 4}, {"Cur_Soft", 0}, {"Material_Iron", 0}};
    for (const auto& [id, effect] : cases) EXPECT_EQ(EffectOf(id), m_Effects[static_cast<size_t>(effect)]) << id;

    // One template unset: gear shows no glow at all, any other item keeps the common one.
    test::SetField(*m_Globe, "RarityRareFX", Ref<engine::SceneObject>());
    EXPECT_FALSE(EffectOf("Gap_E"));
    EXPECT_FALSE(EffectOf("Gap_C"));
    EXPECT_EQ(EffectOf("Material_Iron"), m_Effects[0]);
}

TEST_F(ItemGlobeTest, ALabelLiesUnderTheBarsThatTheWorldCanvasAlreadyHolds) {
    // The world canvas draws its children in order: a label that came later than the hero's bar goes first, so that a
    // heap of drops at her feet never hides her health.
    const auto canvas = test::CreateCanvas();
    const auto manager = test::BuildObject("{ WorldUIManager: {} }", canvas)->GetComponent<WorldUIManager>();
    const auto bar = test::BuildTemplate("{ rect: {}, ItemWorldUIObject: {} }")->GetComponent<WorldUIObject>();
    const auto hero = engine::SceneObject::Create("Hero")->GetTransform();
    const Ref<WorldUIObject> heroBar = manager->GetOrCreateUIElement(bar, hero);
    test::SetField(
        *m_Globe, "m_WorldUIPrefab",
        test::BuildTemplate("{ rect: {}, ItemWorldUIObject: {} }", "Label")->GetComponent<ItemWorldUIObject>());
    m_Globe->Setup(nullptr, KeyCatalog::GetFromCatalog<ItemData>("Material_Iron"), 1);
    ASSERT_TRUE(m_Globe->Label());
    EXPECT_LT(m_Globe->Label()->GetTransform()->SiblingIndex(), heroBar->GetTransform()->SiblingIndex());
    EXPECT_EQ(m_Globe->Label()->Quantity, 1);
}

} // namespace
