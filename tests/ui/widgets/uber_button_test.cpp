/*
 * Follows a press on a button through its down and pressed animations, with callbacks that write
 * words into one log. The steps are measured against two animations of half a second each, so a
 * test can act while either is running. The last test covers the toggle.
 */
#include "ui/buttons/uber_button.h"

#include "engine/ui/graphics/image.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/ui.h"

namespace {

using When = UberButton::PressCallbackType;

class UberButtonTest : public EngineTest {
protected:
    UberButtonTest() {
        m_Button->RegisterOnActivePressed([log = &m_Log] { *log += "start "; }, When::OnAnimStart);
        m_Button->RegisterOnActivePressed([log = &m_Log] { *log += "end "; }, When::OnAnimEnd);
        m_Button->RegisterOnInactivePressed([log = &m_Log] { *log += "inactive "; }, When::OnAnimStart);
        Step();
    }

    // Declared before m_Button, which is built on this canvas: members are initialised in the
    // order of their declaration.
    Ref<engine::RectTransform> m_Canvas = test::CreateCanvas();
    // The button shrinks to half its size in 0.5 seconds and then takes 0.5 seconds to grow back.
    Ref<UberButton> m_Button = test::BuildObject(R"({ template: "Button", UberButton: {
        ActiveDown: [{ DererevScale: { Duration: 0.5, ScaleCurve: 0.5 } }],
        ActivePressed: [{ DererevScale: { Duration: 0.5, ScaleCurve: 1 } }] } })",
                                                 m_Canvas)
                                   ->GetComponent<UberButton>();
    std::string m_Log;
};

TEST_F(UberButtonTest, AClickWaitsForTheDownAnimationAndAPressIgnoresNewTaps) {
    test::Tap(m_Button);
    StepFor(0.4f);
    EXPECT_EQ(m_Log, "");
    StepFor(0.2f);
    EXPECT_EQ(m_Log, "start ");
    // This tap falls into the pressed animation, so the log must end with one "start end " and not
    // two.
    test::Tap(m_Button);
    StepFor(2);
    EXPECT_EQ(m_Log, "start end ");
}

TEST_F(UberButtonTest, TheHitAreaKeepsItsSizeAndLeavingItAbandonsThePress) {
    // Inside the button at full size, but outside it once it has shrunk to half.
    const Vector2 nearEdge = test::ScreenPointOf(m_Button) + Vector2(190, 0);
    test::PressAt(nearEdge);
    StepFor(0.6f);
    EXPECT_TRUE(m_Button->PointerDown()) << "the button has shrunk away from under the finger";
    // Now 240 from the centre and outside the hit area. Coming back before the release must not
    // revive the press.
    test::MoveTo(nearEdge + Vector2(50, 0));
    test::MoveTo(nearEdge);
    test::ReleaseAt(nearEdge);
    StepFor(1);
    EXPECT_EQ(m_Log, "");
    EXPECT_FLOAT_EQ(m_Button->GetTransform()->LocalScale().x, 1);
}

TEST_F(UberButtonTest, TheStateIsReadWhenThePressCompletes) {
    test::Tap(m_Button);
    // Comes before the down animation has ended, so the press completes as an inactive one.
    m_Button->SetActive(false);
    StepFor(1);
    EXPECT_EQ(m_Log, "inactive ");
    const auto face = m_Button->GetComponent<engine::Image>();
    EXPECT_TRUE(face->GetMaterial());
    m_Button->SetActive(true);
    EXPECT_FALSE(face->GetMaterial());
}

TEST_F(UberButtonTest, APendingClickDoesNotSurviveADisable) {
    test::Tap(m_Button);
    // Switching the object off must drop the waiting click and restore the scale.
    m_Button->GetSceneObject()->SetActive(false);
    m_Button->GetSceneObject()->SetActive(true);
    StepFor(2);
    EXPECT_EQ(m_Log, "");
    EXPECT_FLOAT_EQ(m_Button->GetTransform()->LocalScale().x, 1);
}

TEST_F(UberButtonTest, OnlyActivePressesFlipAToggle) {
    const auto toggle = test::InstantiateStarter("Toggle", m_Canvas)->GetComponent<UberToggle>();
    // The toggle starts off: an active tap turns it on, an inactive one leaves it on, and the next
    // active one turns it off.
    const std::pair<bool, bool> activeThenOn[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& [active, on] : activeThenOn) {
        toggle->SetActive(active);
        test::Tap(toggle);
        StepFor(0.5f);
        EXPECT_EQ(toggle->GetTransform()->Find("On")->GetSceneObject()->ActiveSelf(), on);
    }
}

} // namespace
