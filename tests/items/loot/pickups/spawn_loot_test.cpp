#include "items/loot/pickups/spawn_loot.h"

#include <gtest/gtest.h>

#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/player/world_ui/unit_world_ui_object.h"
#include "combat/units/combat_unit.h"
#include "core/util/scene/screen_util.h"
#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "items/keys/key_catalog.h"
#include "items/loot/pickups/item_globe.h"
#include "meta/gear/gear_data.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/pixels.h"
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

/// Drops lying around the hero in the arena, with the game's own label: a heap of iron, a moonstone in it, and iron at
/// her back, whose tile would lie over her bar as the battle camera sees it.
class ItemLabelTest : public EngineTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Label =
            test::BuildTemplate(R"({ template: "WorldUI_ItemLabel" })", "Label")->GetComponent<ItemWorldUIObject>();
        Step();
    }
    void TearDown() override { m_Arena.TearDown(); }

    Ref<ItemGlobeBehaviour> Drop(const char* item, int count, Vector3 at) {
        const auto globe = engine::SceneObject::Create("Globe")->AddComponent<ItemGlobeBehaviour>();
        globe->GetTransform()->SetPosition(at);
        test::SetField(*globe, "m_WorldUIPrefab", m_Label);
        globe->Setup(nullptr, KeyCatalog::GetFromCatalog<ItemData>(item), count);
        return globe;
    }
    /// Where an element lies on the screen with all of its shown parts, such as a tile's badge or a bar's figure.
    static engine::Rect OnScreen(const Ref<engine::Transform>& element) {
        engine::Rect rect = Core::Util::ScreenRectForUIRect(Cast<engine::RectTransform>(element));
        for (const Ref<engine::Transform>& part : element->Children()) {
            if (!part->GetSceneObject()->ActiveSelf()) continue;
            const engine::Rect more = OnScreen(part);
            rect = engine::Rect::FromMinMax(glm::min(rect.Min(), more.Min()), glm::max(rect.Max(), more.Max()));
        }
        return rect;
    }
    engine::Rect HeroBar() const { return OnScreen(m_Hero->GetWorldUI()->Elements().at(0)->GetTransform()); }

    test::CombatArena m_Arena{{{"KeyCatalogData", "ID,Database\nMaterials,MaterialDB"},
                               {"MaterialData",
                                "ID,NameLoc,MaterialType\nMaterial_Iron,Material_Iron_Name,BasicOre\n"
                                "Material_Moonstone,Material_Moonstone_Name,RareOre"}}};
    Ref<CombatUnit> m_Hero;
    Ref<ItemWorldUIObject> m_Label;
};

TEST_F(ItemLabelTest, AHeapShowsOneTileThatCountsItOtherItemsStepAsideAndNoTileCoversTheHerosBar) {
    std::vector<Ref<ItemGlobeBehaviour>> heap;
    for (const Vector3& at :
         {Vector3(3, 0, -2), Vector3(3.1f, 0, -2.1f), Vector3(2.9f, 0, -1.9f), Vector3(3, 0, -2.2f)})
        heap.push_back(Drop("Material_Iron", 1, at));
    const auto moonstone = Drop("Material_Moonstone", 2, {3.05f, 0, -2});
    std::vector<Ref<ItemGlobeBehaviour>> behind;
    for (float x = -0.6f; x <= 0.61f; x += 0.3f) behind.push_back(Drop("Material_Iron", 1, {x, 0, 0.8f}));
    Step(4);

    EXPECT_TRUE(heap[0]->Label()->IsShown());
    EXPECT_EQ(heap[0]->Label()->ShownCount(), 4) << "the first of the heap counts it";
    for (size_t i = 1; i < heap.size(); ++i) EXPECT_FALSE(heap[i]->Label()->IsShown()) << i;
    ASSERT_TRUE(moonstone->Label()->IsShown());
    EXPECT_EQ(moonstone->Label()->ShownCount(), 2);
    EXPECT_FALSE(OnScreen(moonstone->Label()->GetTransform()).Overlaps(OnScreen(heap[0]->Label()->GetTransform())))
        << "another item's tile steps aside";

    const engine::Rect bar = HeroBar();
    int hidden = 0;
    for (const auto& globe : behind) {
        hidden += !globe->Label()->IsShown();
        if (globe->Label()->IsShown())
            EXPECT_FALSE(OnScreen(globe->Label()->GetTransform()).Overlaps(bar)) << "a tile covers the hero's bar";
    }
    EXPECT_GT(hidden, 0) << "no drop lay under the bar";
    test::SaveScreenshot("item_labels");

    // The heap's first globe flies off to the hero: its tile goes, and the next of the heap counts what is left.
    heap[0]->GetTransform()->SetPosition({2, 0, -1});
    Step();
    EXPECT_FALSE(heap[0]->Label()->IsShown()) << "a globe in flight shows no tile";
    EXPECT_TRUE(heap[1]->Label()->IsShown());
    EXPECT_EQ(heap[1]->Label()->ShownCount(), 3);
    TakeWarnings();
}

} // namespace
