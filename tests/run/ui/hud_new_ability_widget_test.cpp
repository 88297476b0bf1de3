/*
 * Checks the banner that names a newly gained ability for about three seconds of battle time. The
 * set-up builds the banner from bare objects and fills in its fields; the test then initializes
 * it, shows an ability and steps the clock, once with the battle held and once running.
 */
#include "run/ui/hud_new_ability_widget.h"

#include "combat/abilities/ability_data.h"
#include "core/time/time_scale_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/ui.h"

namespace {

class HudNewAbilityWidgetTest : public MenuTest {
protected:
    void SetUp() override {
        test::CreateAccount();
        test::StartContent();
        MenuTest::SetUp();
        // The widget goes on the root and the container it is given is a child, so switching the
        // container off leaves the widget's own object active. The name text sits on the container
        // itself and the description on a child of it.
        const auto root = test::CreateCanvas("Banner")->GetSceneObject();
        m_Container = engine::SceneObject::Create("Container", TypeOf<engine::RectTransform>());
        m_Container->GetTransform()->SetParent(root->GetTransform(), false);
        m_Name = m_Container->AddComponent<engine::Text>();
        const auto description = engine::SceneObject::Create("Description", TypeOf<engine::RectTransform>());
        description->GetTransform()->SetParent(m_Container->GetTransform(), false);
        m_Description = description->AddComponent<engine::Text>();
        m_Banner = root->AddComponent<HudNewAbilityWidget>();
        // The fields are filled in before the test calls Initialize, which must find them set.
        test::SetField(*m_Banner, "m_Container", m_Container);
        test::SetField(*m_Banner, "m_AbilityNameText", m_Name);
        test::SetField(*m_Banner, "m_AbilityDescriptionText", m_Description);
    }

    Ref<HudNewAbilityWidget> m_Banner;
    Ref<engine::SceneObject> m_Container;
    Ref<engine::Text> m_Name;
    Ref<engine::Text> m_Description;
};

TEST_F(HudNewAbilityWidgetTest, TheBannerNamesTheAbilityForItsBattleSecondsAndThenHides) {
    m_Banner->Initialize();
    // Initializing leaves the banner hidden until an ability is set up.
    EXPECT_FALSE(m_Banner->IsShowing());
    m_Banner->Setup(AbilityDB::Get("KeenEye"));
    EXPECT_TRUE(m_Banner->IsShowing());
    EXPECT_EQ(m_Name->GetText(), "Keen Eye");
    EXPECT_NE(m_Description->GetText(), "");

    // A held battle holds the banner too: it counts battle time.
    Core::TimeScaleHold hold;
    // A scale of 0 stops battle time while the engine goes on stepping. Five held seconds are
    // longer than the banner's whole life, so a banner that counted real time would be gone by the
    // check below.
    hold.Start(0, false);
    StepFor(5);
    EXPECT_TRUE(m_Banner->IsShowing());
    hold.End();
    // Counted from the end of the hold, the banner is still there after 2.9 seconds and gone after
    // 3.1. The held seconds have used up none of its time.
    StepFor(2.9f);
    EXPECT_TRUE(m_Banner->IsShowing());
    StepFor(0.2f);
    EXPECT_FALSE(m_Banner->IsShowing());
}

} // namespace
