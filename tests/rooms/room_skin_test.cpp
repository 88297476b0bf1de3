/*
 * Checks how a skin's table of trap models and art is used, both when a prop spawns its art and
 * when the whole table is validated, and how endcap conditions judge the ends of the current room.
 * Models, art and skins are made in memory, so each report can be compared as exact text. The
 * endcap test asks the same conditions before and after a room is built, since their answer
 * depends on that room.
 */
#include "rooms/skins/room_item_skin.h"

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/models/model_validation_info.h"
#include "rooms/building/room_builder.h"
#include "rooms/exits/room_endcap_conditions.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin_validation_util.h"
#include "rooms/skins/room_prop.h"
#include "rooms/traps/trap_model.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/test_room.h"

namespace {

using testing::ElementsAre;

class RoomSkinTest : public EngineTest {
protected:
    // Without a budget the model has no ValidationInfo at all, which validation reports. An empty
    // ValidationInfo is enough to pass for the empty art used here.
    static Ref<SOTrapModel> Model(std::string name, bool withBudget = true) {
        const auto model = Cast<SOTrapModel>(
            test::BuildAsset(withBudget ? R"({ SOTrapModel: { ValidationInfo: {} } })" : R"({ SOTrapModel: {} })"));
        model->SetName(std::move(name));
        return model;
    }
};

TEST_F(RoomSkinTest, APropShowsTheSkinsArtAndTakesPartWhileEnabled) {
    const auto skin = test::TestRoom::Skin();
    const auto barrel = Model("Barrel");
    skin->m_RoomItemModels.Set(barrel, test::BuildTemplate("{}", "BarrelArt"));
    const auto prop = engine::SceneObject::Create("Prop")->AddComponent<RoomProp>();
    prop->m_Model = barrel;
    // This refers to the controller's live list, so the check at the end sees the prop leave
    // without fetching the list again.
    const auto& participants = Director::GetOrCreate<Rooms::RoomController>()->Controllables();
    EXPECT_THAT(participants, testing::Contains(Ref<IRoomControllable>(prop)));

    const auto art = prop->SpawnProp(*skin);
    ASSERT_TRUE(art);
    EXPECT_EQ(art->GetTransform()->Parent(), prop->GetTransform());
    EXPECT_EQ(art->Name(), "BarrelArt");

    // The skin has no art for this model, and spawning throws instead of returning null.
    prop->m_Model = Model("Crate");
    EXPECT_THROW(prop->SpawnProp(*skin), engine::InvalidOperationException);

    prop->SetEnabled(false);
    EXPECT_THAT(participants, testing::Not(testing::Contains(Ref<IRoomControllable>(prop))));
}

TEST_F(RoomSkinTest, ValidationReportsMissingArtSharedArtAndMissingBudgets) {
    SORoomItemSkin skin;
    const auto shared = test::BuildTemplate("{}", "Pillar");
    skin.m_RoomItemModels.Set(Model("Good"), test::BuildTemplate("{}", "Good"));
    skin.m_RoomItemModels.Set(Model("Empty"), nullptr);
    skin.m_RoomItemModels.Set(Model("PillarA"), shared);
    skin.m_RoomItemModels.Set(Model("PillarB"), shared);
    skin.m_RoomItemModels.Set(Model("Unchecked", false), test::BuildTemplate("{}", "Loose"));
    // This model lacks a budget just like "Unchecked", yet it adds no line to the report, because
    // art with this name is passed over.
    skin.m_RoomItemModels.Set(Model("Skipped", false), test::BuildTemplate("{}", "Generic_NOT_SUPPORTED"));
    std::string report;
    EXPECT_TRUE(RoomItemSkinValidationUtil::IsInvalid(skin, report));
    // The lines follow the order in which the models were set. Shared art is reported once, when
    // its second model comes up, and the line names both models.
    EXPECT_EQ(report,
              "Empty has no referenced game object\n"
              "Pillar is already referenced in: PillarA and also in: PillarB\n"
              "Unchecked has no Validation Info\n");

    // A cube has 24 vertices; the first budget that it passes is the one reported.
    const auto heavy = Cast<SOTrapModel>(test::BuildAsset(
        R"({ SOTrapModel: { ValidationInfo: { MaxVertexCount: 20, MaxTransparentVertexCount: 0 } } })"));
    // The report below takes the name "Heavy" from this object; the model was given no name.
    const auto cube = engine::SceneObject::CreateDormant("Heavy", TypeOf<engine::Transform>());
    cube->AddComponent<engine::MeshRenderer>()->SetMesh(engine::Mesh::Cube());
    cube->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Default());
    SORoomItemSkin heavySkin;
    heavySkin.m_RoomItemModels.Set(heavy, cube);
    // The report still holds the text of the skin before. The exact match below shows that
    // validation replaces the old text and does not append to it; the clean skin likewise leaves
    // it empty.
    EXPECT_TRUE(RoomItemSkinValidationUtil::IsInvalid(heavySkin, report));
    EXPECT_EQ(report, "Heavy \n   VertexCount: 24 / 20\n\n");

    SORoomItemSkin clean;
    clean.m_RoomItemModels.Set(Model("Good"), test::BuildTemplate("{}", "Good"));
    EXPECT_FALSE(RoomItemSkinValidationUtil::IsInvalid(clean, report));
    EXPECT_EQ(report, "");
}

TEST_F(RoomSkinTest, EndcapConditionsNameWhatTheyTest) {
    // A fresh condition looks at the exit and has no type, which is printed as NULL.
    RoomEndcapCondition endcap;
    EXPECT_EQ(endcap.ToString(), "RoomEndcap(Exit, NULL)");
    endcap.m_EndcapType = test::TestRoom::Endcap();
    endcap.m_Entrance = true;
    EXPECT_EQ(endcap.ToString(), "RoomEndcap(Entrance, RoomEndcap_Door)");
    RoomEndcapVariantCondition variant;
    EXPECT_EQ(variant.ToString(), "RoomEndcapVariant(Exit, NULL)");

    // Before any room, neither end has a kind or a variant.
    EXPECT_TRUE(variant.Evaluate(nullptr));
    EXPECT_FALSE(endcap.Evaluate(nullptr));
    test::TestRoom room;
    ASSERT_TRUE(room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
    EXPECT_TRUE(endcap.Evaluate(nullptr));
    EXPECT_FALSE(variant.Evaluate(nullptr));
    variant.m_EndcapVariant = room.Builder().ExitVariant();
    EXPECT_TRUE(variant.Evaluate(nullptr));
}

} // namespace
