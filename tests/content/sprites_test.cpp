/*
 * Checks how sprites reach an Image, from an atlas loaded at login or from a bundle of their own,
 * and how atlas settings and nesting are validated. SpritesTest publishes icons, templates and
 * atlases, and LogIn then starts the content and waits for the SpriteManager to load the atlases.
 * Tables have to be set before LogIn, since they influence which atlases are taken. The
 * MaterialAtlasTest cases need no delivery and build their objects from text.
 */
#include "content/sprites/atlas_behaviour.h"
#include "content/sprites/so_atlas_settings.h"
#include "content/sprites/sprite_manager.h"
#include "content/sprites/sprite_util.h"
#include "delivery_test.h"
#include "engine/gfx/material.h"
#include "engine/reflect/serializer.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "support/content.h"
#include "support/tables.h"

namespace {

using namespace engine;
using namespace testing;
using engine::Ref;

class SpritesTest : public DeliveryTest {
protected:
    // Begins with no table rows, and a test that needs some loads its own before logging in.
    void SetUp() override { test::LoadTables({}); }

    // Lays out one sprite for each route: star goes through an atlas, and poster has a template
    // beside it, named after it with _Prefab, that is shown in its place.
    void PublishSprites() {
        Publish({
            {"content/icons/bundle.json", "{}"},
            {"content/icons/IconAtlas.atlas", "{}"},
            {"content/icons/star.svg", test::PlainSvg(32, 32)},
            {"content/menu/bundle.json", "{}"},
            {"content/menu/MenuAtlas.atlas", "{}"},
            {"content/sprites/atlases/prefabs/bundle.json", "{}"},
            {"content/sprites/atlases/prefabs/Starred.template", R"({ Image: { Sprite: "star" } })"},
            {"content/extra/poster.svg", test::PlainSvg(8, 8)},
            {"content/extra/poster_Prefab.template", "{ rect: { size: 10 }, Image: {} }"},
        });
    }

    void LogIn() {
        Start();
        // No callback is passed, so the end of loading is found by asking IsLoadingDone once a
        // frame. The content must be started first, because the atlases come from its bundles.
        SpriteManager::Instance()->StartLoading(GameState::Login, nullptr);
        ASSERT_TRUE(StepUntil([] { return SpriteManager::Instance()->IsLoadingDone(); }));
    }
};

TEST_F(SpritesTest, BindsTheAtlasOfEachLoginToTemplates) {
    PublishSprites();
    LogIn();
    const Ref<Sprite> inTemplate = Content().LoadAsset<Image>("Starred")->GetSprite();
    EXPECT_EQ(inTemplate->Size().x, 32);

    // The sprite held from the first login is kept on purpose. After the second login the same
    // object must have a texture again, and it must be the one a new lookup gives, not a leftover
    // of the old atlas.
    LogIn();
    EXPECT_TRUE(inTemplate->GetTexture());
    EXPECT_EQ(inTemplate->GetTexture(), SpriteUtil::GetSprite("star")->GetTexture());
}

TEST_F(SpritesTest, TakesTheSmallAtlasesOnASmallDevice) {
    // With the threshold this high the test device counts as small. The star, published 32 wide,
    // then comes from the smaller atlas at half that, 16.
    test::LoadTables({{"GlobalTunableData", "ID,Value\nLowResAtlasMemThreshold,2000000000"}});
    PublishSprites();
    LogIn();
    EXPECT_EQ(SpriteUtil::GetSprite("star")->Size().x, 16);
}

TEST_F(SpritesTest, MissingAtlasesDoNotHoldUpTheLogin) {
    // One atlas is absent and the other's name belongs to a template, which is no atlas. Both are
    // reported, which gives the two errors, and the wait inside LogIn must still come to an end.
    Publish({{"content/extra/IconAtlas.template", "{}"}});
    LogIn();
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Failed to load atlas")).Times(2));
    EXPECT_FALSE(SpriteUtil::HasSprite("star"));
}

TEST_F(SpritesTest, HoldsABundleSpriteOnlyWhileItShows) {
    PublishSprites();
    LogIn();
    const Ref<SceneObject> object = test::BuildObject("{ rect: { size: [300, 200] }, Image: {} }");
    const Ref<Image> image = object->GetComponent<Image>();
    SpriteUtil::SetImageSprite(image, "star");
    EXPECT_EQ(image->GetSprite()->Name(), "star");
    // The object was built with a rect and an Image. A count of two shows that an atlas sprite
    // needs no helper component to hold it.
    EXPECT_THAT(object->Components(), SizeIs(2));

    SpriteUtil::SetImageSprite(image, "gem");
    // Gem has to be loaded from its bundle first. The image is switched off meanwhile, so the star
    // before it is not shown under the new name.
    EXPECT_FALSE(image->Enabled());
    ASSERT_TRUE(StepUntil([&] { return image->Enabled(); }));
    EXPECT_EQ(image->GetSprite()->Name(), "gem");
    // Hiding the object gives the bundle back at once, with no Step between this and the check.
    object->SetActive(false);
    EXPECT_FALSE(ABMs::IsBundleLoaded("art"));

    // Set while the object is inactive, so the loading has to start when it is shown again.
    SpriteUtil::SetImageSprite(image, "poster");
    object->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return object->GetTransform()->ChildCount() == 1; }));
    // The template is 10 wide as published, but its copy is fitted to the image it stands in for,
    // 300 by 200. The image itself stays off, or both would be drawn.
    EXPECT_EQ(Cast<RectTransform>(object->GetTransform()->GetChild(0))->Size(), Vector2(300, 200));
    EXPECT_FALSE(image->Enabled());

    SpriteUtil::SetImageSprite(image, "star");
    // The child is removed in the course of a frame, so the check for zero children has to wait
    // for one Step.
    Step();
    EXPECT_TRUE(image->Enabled() && object->GetTransform()->ChildCount() == 0);
    EXPECT_EQ(Content().ReferencesToString(), "");
    EXPECT_THROW(SpriteUtil::SetImageSprite(image, "nothing"), InvalidOperationException);
}

using MaterialAtlasTest = EngineTest;

TEST_F(MaterialAtlasTest, NamesTheFirstFaultOfEachTexture) {
    using enum Atlas::ErrorType;
    const auto settings = Cast<SOAtlasSettings>(test::BuildAsset(R"({ SOAtlasSettings: { Size: 50, Textures: [
        { PropertyName: "0" }, { PropertyName: "1" }, { PropertyName: "2" }, { PropertyName: "3" },
        { PropertyName: "4" }, { PropertyName: "5" }, { PropertyName: "6" }] } })"));
    // A size that is no power of two is raised to the next one, here from 50 to 64.
    EXPECT_EQ(settings->Size(), 64);

    Material material;
    int property = 0;
    // Six textures for seven properties. 8x4 is not square, 12x12 is no power of two, and 64x64 is
    // too large because it would fill the atlas of 64. Then 16x16 is accepted, 32x32 differs from
    // it in size, the next 16x16 matches, and property 6 gets none and is missing. The three
    // refused first do not set the size that the others are compared with.
    for (const auto& [width, height] : {std::pair{8, 4}, {12, 12}, {64, 64}, {16, 16}, {32, 32}, {16, 16}}) {
        material.SetTexture(Concat(property++), New<Texture>(Bitmap(width, height)));
    }
    std::vector<Atlas::ErrorType> codes;
    for (const auto& texture : settings->GetTexturesSettings(material)) codes.push_back(texture.Error.ErrorCode);
    EXPECT_THAT(codes,
                ElementsAre(Material_TextureNotSquare, Material_TextureNotPowerOfTwo, Material_TextureTooLargeForAtlas,
                            None, Material_TextureSizesDifferent, None, Material_TextureMissing));
}

TEST_F(MaterialAtlasTest, RefusesNestedAtlases) {
    const auto outer = test::BuildObject("{ AtlasBehaviour: {}, /Middle: { /Inner: { AtlasBehaviour: {} } } }")
                           ->GetComponent<AtlasBehaviour>();
    Atlas::Error error;
    EXPECT_FALSE(outer->IsValid(error));
    // The nesting is there already, but the missing atlas is found first and is the one fault
    // reported.
    EXPECT_EQ(error.ErrorCode, Atlas::ErrorType::AtlasBehaviour_NoAtlasAssigned);

    ReadOptions options = ReadOptions::Authored();
    // Answers any reference with a new settings asset named Walls, which is enough to get past the
    // first fault.
    options.Resolve = [](const Json&, const Type&) { return test::BuildAsset("{ SOAtlasSettings: {} }", "Walls"); };
    ReadJson(Json::Object({{"Settings", "Walls"}}), engine::Value::Of(*outer), options);
    EXPECT_FALSE(outer->IsValid(error));
    EXPECT_THAT(error.ToString(),
                AllOf(StartsWith("Atlas: Walls Error: AtlasBehaviour_NestedBehaviour"), HasSubstr("Inner")));
}

} // namespace
