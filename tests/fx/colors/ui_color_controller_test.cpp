/*
 * Checks that a UI colour controller writes a palette colour to its image when the key changes,
 * and not again for the same key. The fixture loads the palette bundle first, as the controller
 * applies its authored key while the object is built.
 */
#include "fx/colors/ui_color_controller.h"

#include "content/bundles/content_abm.h"
#include "engine/ui/graphics/image.h"
#include "fx/colors/color_director.h"
#include "fx/colors/so_color_value.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"

namespace {

using engine::Image;

class UIColorControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        test::StartContent();
        const auto palette = ContentABM::Instance()->LoadBundleList({ColorDirector::ColorAssetBundleName});
        ASSERT_TRUE(StepUntil([&] { return palette->IsDone(); }));
    }
};

TEST_F(UIColorControllerTest, AColourControllerAppliesEachKeyOnce) {
    const auto object = test::BuildObject(R"({ Image: {}, UIColorController: { Color: "Color_Gain", Graphic: "." } })");
    const auto image = object->GetComponent<Image>();
    const auto controller = object->GetComponent<UIColorController>();
    const Color gain = test::LoadStarterAsset<SOColorValue>("Color_Gain")->GetColor();
    EXPECT_EQ(image->GetColor(), gain);

    // Black stands for "not written since": neither the current key nor an unknown one may replace
    // it, while SetColorToDefault() writes even though the key is the same.
    image->SetColor(Color::Black);
    controller->ChangeColor("Color_Gain");
    controller->ChangeColor("Unknown");
    EXPECT_EQ(image->GetColor(), Color::Black);
    controller->SetColorToDefault();
    EXPECT_EQ(image->GetColor(), gain);
}

} // namespace
