/*
 * Runs the model viewer against a real bundle of small templates, from the push of a context to
 * the model on its stage and the texture in the image. Contexts form a stack: the viewer shows the
 * top one, and popping it loads the one below or, when none is left, clears everything. Loading
 * takes several frames, so the tests push, step until loading has ended and then look at the
 * instances. Later tests drive the same viewer through a hub panel, a card component and a reward
 * step.
 */
#include "fx/models/model_viewer.h"

#include <optional>

#include "content/bundles/content_abm.h"
#include "engine/assets/resources.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/light.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "fx/models/model_viewer_behaviours.h"
#include "fx/models/model_viewer_component.h"
#include "fx/models/model_viewer_context.h"
#include "fx/models/rotate_unit.h"
#include "items/rewards/base_sequence.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/leftovers.h"
#include "support/pixels.h"
#include "support/source_folder.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// Says what the viewer asked of it, and dresses the blocks of the test's hero when it is placed.
class TestContext : public IModelViewerContext {
public:
    TestContext(std::string model, std::string stage, Ref<engine::RawImage> image = nullptr, bool forceReload = false)
        : m_Model(std::move(model)), m_Stage(std::move(stage)), m_Image(std::move(image)), m_Force(forceReload) {}

    std::string ModelAssetName() const override { return m_Model; }
    std::string StageAssetName() const override { return m_Stage; }
    std::string AnimationOrNodeName() const override { return {}; }
    bool ForceReload() const override { return m_Force; }
    bool AllowRawImageControl() const override { return true; }
    int RenderTextureWidth() const override { return 400; }
    int RenderTextureHeight() const override { return 500; }
    Ref<engine::RawImage> RawImage() const override { return m_Image; }
    // Counts a call when the routine first runs, then ends at once, so the context adds no waiting
    // of its own to a load.
    Routine OnLoadCoroutine() override {
        ++Loads;
        co_return;
    }
    // The Hero template's renderers name no mesh or material, so the blocks get a cube and an
    // opaque lit material here, before the first render. Placements goes up once for a model that
    // is placed and stays put for a context whose model was already there.
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model, const Ref<ModelViewerStageBehaviour>&) override {
        ++Placements;
        for (const auto& part : model->GetComponentsInChildren<MeshRenderer>()) {
            part->SetMesh(Mesh::Cube());
            part->GetMaterial()->Shader = Material::LitShader;
            part->GetMaterial()->Blend = BlendMode::Opaque;
        }
    }
    void OnUnload() override { ++Unloads; }

    int Loads = 0;
    int Placements = 0;
    int Unloads = 0;

private:
    std::string m_Model;
    std::string m_Stage;
    Ref<engine::RawImage> m_Image;
    bool m_Force;
};

/// A stage and a hero of blocks, in a bundle served on loopback.
class ModelViewerTest : public EngineTest {
protected:
    // The order matters: the bundle is built first, then the server can host it and the package
    // folder can be copied, and the managers start last, when both the server's address and the
    // installed package are there.
    ModelViewerTest() {
        m_Source.MustBuild();
        m_Server.SetHandler(m_Source.Host());
        copy(m_Source.Output() / "package", m_Installed / "package", std::filesystem::copy_options::recursive);
        m_Package.emplace(m_Installed / "package");
        test::StartManagers(m_Server.Url("/"));
    }

    // This creates the viewer if there is none. A test that asserts the viewer's absence has to
    // ask Director::Get instead, and must not call Loaded() beforehand.
    static Ref<ModelViewer> Viewer() { return Director::GetOrCreate<ModelViewer>(); }

    // Steps until loading has ended, whether it worked or not: a failed load also counts as loaded
    // here, so the tests check the instances or the errors afterwards.
    static bool Loaded() {
        return StepUntil([] { return !Viewer()->IsLoading(); });
    }

    // Hero and HeroStage make the normal case, and OtherStage and Anvil are there to swap one part
    // while the other stays. Bare has no ModelViewerModelBehaviour on purpose: it loads but can't
    // be used as a model. The names the contexts give are the template file names without their
    // ending.
    test::SourceFolder m_Source{{
        {"content/models/bundle.json", "{}"},
        {"content/models/HeroStage.template", R"({
            ModelViewerStageBehaviour: { Camera: "Camera", ModelLocator: "Locator", BgColor: "#2b3150",
                                         ShadowDrawDistance: 12 },
            /Camera: { position: [0, 1.1, -4.2], rotation: [6, 0, 0], Camera: { FieldOfView: 38 } },
            /Sun: { rotation: [40, -35, 0], Light: { Tint: "#fff1d6", Intensity: 0.8 } },
            /Locator: {},
        })"},
        {"content/models/Hero.template", R"({
            ModelViewerModelBehaviour: { Rotation: [0, 25, 0] },
            /Legs: { position: [0, 0.35, 0], scale: [0.5, 0.7, 0.3], MeshRenderer: {} },
            /Body: { position: [0, 1.0, 0], scale: [0.7, 0.7, 0.4], MeshRenderer: {} },
            /Head: { position: [0, 1.6, 0], scale: 0.42, MeshRenderer: {} },
            /Blade: { position: [0.55, 0.9, -0.1], rotation: [0, 0, -20], scale: [0.1, 1.1, 0.1], MeshRenderer: {} },
        })"},
        {"content/models/OtherStage.template", R"({
            ModelViewerStageBehaviour: { Camera: "Camera", ModelLocator: "Locator" },
            /Camera: { position: [0, 1, -5], Camera: {} }, /Locator: {},
        })"},
        {"content/models/Anvil.template", R"({ ModelViewerModelBehaviour: {}, /Block: { MeshRenderer: {} } })"},
        {"content/models/Bare.template", "{ /Block: {} }"},
    }};
    TempFolder m_Installed;
    // Optional because it can be made only after the constructor has copied the package folder.
    // Declared after m_Installed, it is also destroyed before the folder it was made from.
    std::optional<test::InstalledPackage> m_Package;
    ScriptedServer m_Server;
};

TEST_F(ModelViewerTest, PlacesTheModelOnItsStageAndHandsTheTextureToTheImage) {
    const auto image = test::BuildObject("{ RawImage: {} }")->GetComponent<RawImage>();
    const auto context = New<TestContext>("Hero", "HeroStage", image);
    int completions = 0;
    Viewer()->Push(context, Bind(Viewer(), [&completions] { ++completions; }));
    // The image is hidden as soon as the context is pushed and comes back once the texture holds
    // something to show, so no empty or old picture appears while loading.
    EXPECT_FALSE(image->GetSceneObject()->ActiveSelf());
    ASSERT_TRUE(Loaded());

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(context->Loads, 1);
    EXPECT_EQ(context->Placements, 1);
    const Ref<ModelViewerModelBehaviour> model = Viewer()->ModelInstance();
    const Ref<ModelViewerStageBehaviour> stage = Viewer()->StageInstance();
    ASSERT_TRUE(model && stage);
    EXPECT_EQ(model->GetSceneObject()->Name(), "Hero");
    EXPECT_EQ(model->GetTransform()->Parent(), stage->ModelLocator());
    EXPECT_NEAR(model->GetTransform()->LocalEulerAngles().y, 25, 1e-3);
    EXPECT_TRUE(image->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(image->GetTexture(), Viewer()->Texture());
    EXPECT_EQ(stage->Camera()->TargetTexture, Viewer()->Texture());
    // The size the context asks for, unchanged, since both sides lie below the viewer's largest.
    EXPECT_EQ(Viewer()->Texture()->Size(), Vector2(400, 500));
    float distance = 0;
    EXPECT_TRUE(ModelViewer::TryGetShadowDrawDistance(distance));
    EXPECT_EQ(distance, 12);

    Graphics::Render();
    const Bitmap picture = Viewer()->Texture()->ReadPixels();
    // The corner shows the stage's BgColor, #2b3150, and the middle must show something else,
    // namely the hero. Together they prove that the stage's camera really drew the model into the
    // texture.
    EXPECT_THAT(picture, test::HasPixel(10, 490, Color::FromBytes(0x2b, 0x31, 0x50)));
    EXPECT_THAT(picture, testing::Not(test::HasPixel(200, 250, Color::FromBytes(0x2b, 0x31, 0x50))));
}

TEST_F(ModelViewerTest, KeepsWhatMatchesAndLoadsTheContextBelowWhenTheTopIsPopped) {
    const auto first = New<TestContext>("Hero", "HeroStage");
    const auto second = New<TestContext>("Hero", "HeroStage");
    Viewer()->Push(first);
    ASSERT_TRUE(Loaded());
    const auto model = Viewer()->ModelInstance();
    const auto texture = Viewer()->Texture();
    // Drops the lines logged by the first load, so that the count below covers the second push
    // alone.
    TakeInfos();

    Viewer()->Push(second);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Viewer()->ModelInstance(), model);
    EXPECT_EQ(Viewer()->Texture(), texture);
    // Nothing was loaded or placed for the second context, so neither of its callbacks may run. A
    // context can't count on OnInstantiate being called if its model and stage are already shown.
    EXPECT_EQ(second->Loads + second->Placements, 0);
    const auto infos = TakeInfos();
    EXPECT_EQ(std::ranges::count_if(infos, [](const std::string& line) { return line.find("Skipping") != line.npos; }),
              2);

    // The same context twice: popping it once takes the lower one and unloads nothing.
    Viewer()->Push(first);
    ASSERT_TRUE(Loaded());
    // From the bottom the stack is first, second, first. The pop removes the lowest entry and
    // leaves second, first, so the top, and with it what is shown, stays the same.
    Viewer()->Pop(first);
    EXPECT_EQ(Viewer()->StackCount(), 2);
    EXPECT_EQ(first->Unloads, 0);
    EXPECT_EQ(Viewer()->Peek(), first);

    // A new model replaces the old one; the top's pop loads the one below, and the last pop clears.
    const auto anvil = New<TestContext>("Anvil", "HeroStage");
    Viewer()->Push(anvil);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Viewer()->ModelInstance()->GetSceneObject()->Name(), "Anvil");
    // The reference to the component is still held, but its object is gone.
    EXPECT_FALSE(model->GetSceneObject());
    Viewer()->Pop(anvil);
    EXPECT_EQ(anvil->Unloads, 1);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Viewer()->ModelInstance()->GetSceneObject()->Name(), "Hero");
    // The stack holds second and first here. Popping first starts on second, which is popped at
    // once without waiting for a load, and the viewer must still end up cleared.
    Viewer()->Pop(first);
    Viewer()->Pop(second);
    EXPECT_EQ(Viewer()->StackCount(), 0);
    EXPECT_FALSE(Viewer()->StageInstance());
    EXPECT_FALSE(Viewer()->Texture());
    // A pop too many logs a warning and does not throw.
    Viewer()->Pop(first);
    EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("Tried popping an empty Stack")));
}

TEST_F(ModelViewerTest, AModelKeptForANewStageMovesOverToIt) {
    Viewer()->Push(New<TestContext>("Hero", "HeroStage"));
    ASSERT_TRUE(Loaded());
    const auto model = Viewer()->ModelInstance();
    const auto oldStage = Viewer()->StageInstance();
    // The model hangs below the old stage's locator, and the old stage is destroyed. It has to be
    // moved to the new locator before that, or it would go down with its parent.
    Viewer()->Push(New<TestContext>("Hero", "OtherStage"));
    ASSERT_TRUE(Loaded());
    EXPECT_FALSE(oldStage->GetSceneObject());
    EXPECT_EQ(Viewer()->StageInstance()->GetSceneObject()->Name(), "OtherStage");
    EXPECT_EQ(Viewer()->ModelInstance(), model);
    EXPECT_TRUE(model->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(Viewer()->ModelInstance()->GetTransform()->Parent(), Viewer()->StageInstance()->ModelLocator());
}

TEST_F(ModelViewerTest, AFailedLoadEndsAndClearsTheViewer) {
    const struct {
        const char* Model;
        const char* Stage;
        const char* Error;
    } failures[] = {
        {"Missing", "HeroStage", "Couldn't load Model Missing"},
        {"Hero", "Missing", "Couldn't load Stage asset handle: Missing"},
        {"Bare", "HeroStage", "No ModelViewerModelBehaviour found on Model instance Bare"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.Error);
        const auto context = New<TestContext>(failure.Model, failure.Stage);
        bool completed = false;
        Viewer()->Push(context, Bind(Viewer(), [&completed] { completed = true; }));
        ASSERT_TRUE(Loaded());
        // The completion callback means success and stays silent on failure. The context still
        // gets its OnUnload, exactly once, so it can release what it holds. The viewer is empty
        // again after each case, which lets the next one start afresh.
        EXPECT_FALSE(completed);
        EXPECT_EQ(Viewer()->StackCount(), 0);
        EXPECT_EQ(context->Unloads, 1);
        EXPECT_FALSE(Viewer()->ModelInstance() || Viewer()->StageInstance());
        EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr(failure.Error)));
    }
}

TEST_F(ModelViewerTest, RefusesAContextWithoutNamesAndFitsTheTextureInItsLargestSize) {
    // The arguments are checked before the stack changes, so it is still empty after all three
    // throws.
    EXPECT_THROW(Viewer()->Push(nullptr), ArgumentException);
    EXPECT_THROW(Viewer()->Push(New<TestContext>("", "HeroStage")), ArgumentException);
    EXPECT_THROW(Viewer()->Push(New<TestContext>("Hero", "")), ArgumentException);
    EXPECT_EQ(Viewer()->StackCount(), 0);

    const struct {
        Vector2Int Wanted;
        // Sizes are scaled down to fit 1280 on the longer side, with the ratio kept, and are not
        // scaled up. 2000 by 1000 is multiplied by 0.64 to give 1280 by 640, and 600 by 3000
        // becomes 256 by 1280, while 1000 by 1000 stays as it is.
        Vector2Int Size;
    } sizes[] = {{{2000, 1000}, {1280, 640}},
                 {{1000, 1000}, {1000, 1000}},
                 {{1500, 1500}, {1280, 1280}},
                 {{600, 3000}, {256, 1280}}};
    for (const auto& size : sizes) EXPECT_EQ(Viewer()->GetRenderTextureSize(size.Wanted.x, size.Wanted.y), size.Size);
}

TEST_F(ModelViewerTest, TheShadowDistanceNeverCreatesTheViewer) {
    float distance = 0;
    // With no viewer there is no stage to ask, so the call returns false and sets the distance to
    // -1. The 0 before it shows that the value is written even on failure.
    EXPECT_FALSE(ModelViewer::TryGetShadowDrawDistance(distance));
    EXPECT_EQ(distance, -1);
    EXPECT_FALSE(Director::Get<ModelViewer>());
}

} // namespace

namespace {

TEST_F(ModelViewerTest, ShowsTheHeroInAHubPanel) {
    Screen::SetDisplaySize(540, 960);
    const auto menu = test::BuildObject(R"({
        Canvas: {}, CanvasScaler: {},
        /Screen: { template: "FullscreenFrame", /SafeArea: {
            /Panel: { template: "Panel", rect: { size: [760, 1100] },
                /Title: { rect: { anchor: "top", height: 110, margin: [40, 40] }, Text: { use: "$textTitle", Text: "Vessa" } },
                /Model: { rect: { size: [600, 750], y: -60 }, RawImage: {} },
            },
        } },
    })");
    const auto image =
        menu->GetTransform()->Find("Screen/SafeArea/Panel/Model")->GetSceneObject()->GetComponent<RawImage>();
    Viewer()->Push(New<TestContext>("Hero", "HeroStage", image));
    ASSERT_TRUE(Loaded());
    for (const auto& part : Viewer()->ModelInstance()->GetComponentsInChildren<MeshRenderer>()) {
        const std::string& name = part->GetSceneObject()->Name();
        // The blocks are told apart by object name, which comes from the template's keys; Legs
        // takes the last colour. This has to wait for the load, since the renderers don't exist
        // before it.
        part->GetMaterial()->SetColor(name == "Head"    ? Color::FromBytes(0xff, 0xd6, 0x7a)
                                      : name == "Blade" ? Color::FromBytes(0xae, 0xb9, 0xee)
                                      : name == "Body"  ? Color::FromBytes(0x22, 0xbd, 0xb0)
                                                        : Color::FromBytes(0x2e, 0x3a, 0x78));
    }
    Step();
    test::SaveScreenshot("model_viewer_hero");
    const Vector3 centre = Cast<RectTransform>(image->GetTransform())->Position();
    // Reads the finished screen and not the viewer's texture, so this also covers the way through
    // the canvas. A point near the image's centre must not have the stage's background colour.
    EXPECT_THAT(Graphics::Capture(),
                testing::Not(test::HasPixel(centre.x, centre.y - 40, Color::FromBytes(0x2b, 0x31, 0x50))));
}

} // namespace

namespace {

TEST_F(ModelViewerTest, AComponentShowsItsContextWhileShownAndFadesItsImageIn) {
    const auto card = test::BuildObject(R"({
        ModelViewerComponent: { ModelImagePlaceholder: "Placeholder", ModelRawImage: "Model" },
        ModelViewerInitialFadeEffect: { ModelFadeDuration: 0.5 },
        /Placeholder: { Image: {} }, /Model: { RawImage: { Color: "#404040" } },
    })");
    const auto component = card->GetComponent<ModelViewerComponent>();
    const auto image = card->GetTransform()->Find("Model")->GetSceneObject()->GetComponent<RawImage>();
    const auto placeholder = card->GetTransform()->Find("Placeholder")->GetSceneObject();
    EXPECT_THROW(component->Init(nullptr), ArgumentException);
    // Without a context there is nothing to show, so Show does nothing here and doesn't throw,
    // unlike Init with null.
    component->Show();
    EXPECT_FALSE(component->IsShowing());

    // The fade effect takes the context's image when it starts, so the context is there first.
    const auto context = New<TestContext>("Hero", "HeroStage", image);
    component->Init(context);
    int shown = 0;
    component->Shown() += Bind(component, [&shown] { ++shown; });
    Step();
    component->Show();
    // The second Show finds the component already showing, so the event fires once and no second
    // context lands on the stack.
    component->Show();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(placeholder->ActiveSelf());
    // The fade starts again from the image's own colour at each show: a thirtieth of the way after one frame.
    Step();
    // #40 is 64 of 255, about 0.25, and 0.75 is left to white. A fade of 0.5 seconds takes 30
    // frames of a sixtieth, so one frame gives 0.25 + 0.025 = 0.275.
    EXPECT_NEAR(image->GetColor().r, 0.25f + 0.75f / 30, 0.01f);
    ASSERT_TRUE(Loaded());
    EXPECT_FALSE(placeholder->ActiveSelf());
    EXPECT_TRUE(image->GetSceneObject()->ActiveSelf());
    // Some of the fade has already run during loading, so another full duration is enough to reach
    // white.
    StepFor(0.5f);
    EXPECT_EQ(image->GetColor(), Color::White);

    component->Hide();
    EXPECT_FALSE(component->IsShowing());
    EXPECT_TRUE(placeholder->ActiveSelf());
    EXPECT_FALSE(image->GetSceneObject()->ActiveSelf());
    // Hide takes the component's context off the stack. It was the only one, so the viewer is
    // cleared and the context is unloaded once.
    EXPECT_EQ(Viewer()->StackCount(), 0);
    EXPECT_EQ(context->Unloads, 1);
}

} // namespace

namespace {

TEST_F(ModelViewerTest, ARewardStepShowsItsModelAndTheModelCanBeTurned) {
    const auto step = test::BuildObject("{ BaseSequenceElement: {}, /Chest: { RawImage: {} } }");
    const auto element = step->GetComponent<BaseSequenceElement>();
    const auto image = step->GetTransform()->Find("Chest")->GetSceneObject()->GetComponent<RawImage>();
    // An empty stage name leaves nothing to load: the image is hidden and no viewer is even
    // created. Loaded() must not be called before the check below, since it would create one.
    element->SetModelViewer(true, "Anvil", "", image);
    EXPECT_FALSE(image->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Director::Get<ModelViewer>());

    // No image is passed this time, yet the chest's image comes on after the load: the element
    // keeps the one it was given in the call before.
    element->SetModelViewer(true, "Anvil", "HeroStage", nullptr);
    ASSERT_TRUE(Loaded());
    EXPECT_TRUE(image->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Viewer()->ModelInstance()->GetSceneObject()->Name(), "Anvil");
    // The anvil has no act tree to play its animation on.
    element->PlayAnimation("Open");
    EXPECT_THAT(TakeWarnings(),
                testing::Contains(HasSubstr("Couldn't find a Component to play animation or node: Open")));

    // Without a locator of its own, the turner finds the shown model by its name.
    EXPECT_EQ(UI::RotateUnit::ShownModel(), Viewer()->ModelInstance()->GetTransform());

    // Switching the model off pops the element's context, and with the stack empty the turner has
    // no shown model left to find.
    element->SetModelViewer(false, {}, {}, nullptr);
    EXPECT_EQ(Viewer()->StackCount(), 0);
    EXPECT_FALSE(UI::RotateUnit::ShownModel());
}

} // namespace
