/*
 * Checks how the hero's viewer context names its model and steers the node tree of the model it is
 * given. SetUp loads the hero's row and then builds the model and the context, which know nothing
 * of each other until a test hands the model over through OnInstantiate. The node name is set
 * before that call; a later change takes effect through UpdateModelAnimation on the same model.
 */
#include "fx/models/vessa_model_viewer_context.h"

#include <gmock/gmock.h>

#include "act/hosts/act_tree_behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "fx/animation/animation_behaviour2.h"
#include "fx/models/model_viewer_behaviours.h"
#include "run/battle_context.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

/// A hero model of poses: one that holds, one that holds after a wave, and a short one that falls back to the idle.
class VessaModelViewerContextTest : public EngineTest {
protected:
    void SetUp() override {
        test::LoadTables(
            {{"ToonData", "ID,UnitPrefab,ModelPrefab,ModelViewerPrefab\nVessa,Hero,HeroModel,HeroViewer"}});
        m_Model = test::BuildObject(R"({
            ModelViewerModelBehaviour: {},
            ActTreeBehaviour: { StartNode: "Idle", Tree: { GOTree: {
                /Idle: { Tracks: [{ WaitTrack: { EndTime: -1, Master: true } }] },
                /Wave: { Tracks: [{ WaitTrack: { EndTime: -1, Master: true } }] },
                /Revive: { Tracks: [{ WaitTrack: { EndTime: 1, Master: true } }], Next: [{ To: "Idle", StartTime: 1 }] },
            } } },
        })");
        m_Context = New<VessaModelViewerContext>(Loadout::CreateForBattle(), "Stage", nullptr);
        Step();
    }
    Ref<ActTreeBehaviour> Tree() const { return m_Model->GetComponent<ActTreeBehaviour>(); }
    void Place() { m_Context->OnInstantiate(m_Model->GetComponent<ModelViewerModelBehaviour>(), nullptr); }

    Ref<engine::SceneObject> m_Model;
    Ref<VessaModelViewerContext> m_Context;
};

TEST_F(VessaModelViewerContextTest, TheHeroRowNamesTheModelAndTheTextFormListsTheContext) {
    // The row names three prefabs, and the viewer's own is taken: HeroViewer, not Hero or
    // HeroModel.
    EXPECT_EQ(m_Context->ModelAssetName(), "HeroViewer");
    EXPECT_EQ(m_Context->ToString(),
              "StageAssetName: Stage\nModelAssetName: HeroViewer\nAnimationOrNodeName: "
              "\nStageNodeName: \nForceReload: False\nRenderTextureWidth: 0"
              "\nRenderTextureHeight: 0");
}

TEST_F(VessaModelViewerContextTest, ANewNodeNameRestartsTheTreeThereAndAnEmptyOneFromItsStartNode) {
    m_Context->SetAnimationOrNodeName("Wave");
    Place();
    Step();
    EXPECT_TRUE(Tree()->IsPlaying("Wave"));
    // Moves the tree off Wave by hand. Without this the last check would also pass if the empty
    // name did nothing, as Wave never ends by itself.
    Tree()->PlayNode("Idle");
    Step();
    m_Context->SetAnimationOrNodeName("");
    m_Context->UpdateModelAnimation();
    Step();
    EXPECT_TRUE(Tree()->IsPlaying("Wave")) << "the start node it was given last";
}

TEST_F(VessaModelViewerContextTest, InRealTimeTheModelPlaysOnWhileTheGameStandsStill) {
    for (const bool realtime : {false, true}) {
        SCOPED_TRACE(realtime);
        m_Context->SetUpdateInRealtime(realtime);
        m_Context->SetAnimationOrNodeName("Revive");
        Place();
        // The built object does not list this component, yet the call needs it to be there: the
        // result is used without a null check.
        EXPECT_EQ(m_Model->GetComponent<AnimationBehaviour2>()->IsRealtime(), realtime);
        engine::Time::SetTimeScale(0);
        // Revive lasts one second and then leads to Idle, so 1.5 seconds are enough to get there.
        // At a time scale of 0 only a tree on unscaled time moves on.
        StepFor(1.5f);
        // The scale is static, so it is put back before the second pass places the model again.
        engine::Time::SetTimeScale(1);
        EXPECT_EQ(Tree()->IsPlaying("Idle"), realtime) << "the revive pose ends only on unscaled time";
    }
}

TEST_F(VessaModelViewerContextTest, AModelWithoutAnActTreeStaysInItsPoseWithAWarning) {
    const auto bare = test::BuildObject("{ ModelViewerModelBehaviour: {} }");
    m_Context->SetAnimationOrNodeName("Wave");
    m_Context->OnInstantiate(bare->GetComponent<ModelViewerModelBehaviour>(), nullptr);
    EXPECT_THAT(TakeWarnings(),
                testing::Contains(testing::HasSubstr("Couldn't find a Component to play animation or node: Wave")));
}

} // namespace
