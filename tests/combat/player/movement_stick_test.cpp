/*
 * Drives the on-screen stick with injected touches and checks where its parts end up and which
 * direction it reports. A fixture builds a canvas with the stick filling it, and distances are
 * given in millimetres turned into pixels, so the same expectations hold at both display sizes. An
 * injected touch shows in the stick after the next Step, so injection, step and check follow one
 * another in that order.
 */
#include "combat/player/movement_stick.h"

#include "core/util/scene/screen_util.h"
#include "debug/playtesting/joystick_playtesting_data.h"
#include "engine/base/exception.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"

using engine::Input;

class MovementStickTest : public EngineTest {
protected:
    // Call this before using m_Root or m_Stick, since there is no SetUp that fills them. The
    // display size is set first because the canvas is laid out against it.
    void Show(int width, int height) {
        engine::Screen::SetDisplaySize(width, height);
        m_Root = test::BuildObject(R"({ rect: {}, Canvas: {},
            /Stick: { rect: "fill", Image: { Color: "#00000000" },
                      MovementStick: { ThumbNib: "Nib", ThumbBase: "Base" },
                      /Base: { Image: {} }, /Nib: { Image: {} } } })");
        m_Stick = m_Root->GetTransform()->Find("Stick")->GetComponent<MovementStick>();
        Step(3); // the layout wait
        // Drops warnings logged while the stick was being built, so they don't count against the
        // test.
        TakeWarnings();
    }
    Vector2 CentreOf(std::string_view part) const {
        return m_Root->GetTransform()
            ->Find(Concat("Stick/", part))
            ->GetComponent<engine::RectTransform>()
            ->ScreenCenter();
    }
    static float MM(float mm) { return mm * Core::Util::GetDPMM(); }

    Ref<engine::SceneObject> m_Root;
    Ref<MovementStick> m_Stick;
};

TEST_F(MovementStickTest, TheBaseFollowsAtTheLeashAndTheNibStaysWithinItsTravel) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, {720, 1280}}) {
        Show(width, height);
        const float d = Core::Util::GetDPMM();
        EXPECT_NEAR(CentreOf("Base").x, width * 0.5f, 0.5f);
        EXPECT_NEAR(CentreOf("Base").y, d * (5 + 25), 0.5f); // 5 mm above the bottom edge

        // Lands at 0.3 of the width, well away from the rest position at 0.5, so the jump of the
        // base to the finger is measurable.
        const Vector2 down{width * 0.3f, height * 0.3f};
        Input::InjectTouchDown(down);
        Step();
        EXPECT_TRUE(m_Stick->IsMouseDown());
        EXPECT_NEAR(CentreOf("Base").x, down.x, 0.5f);

        // The base trails by at most 30 mm: a 40 mm drag pulls it 40 - 30 = 10 mm. The nib then
        // stands 12.5 mm further on, at 22.5 mm, short of the finger.
        Input::InjectTouchMove(down + Vector2(MM(40), 0));
        Step();
        EXPECT_NEAR(CentreOf("Base").x, down.x + MM(10), 0.5f) << width; // 30 mm behind the finger
        EXPECT_NEAR(CentreOf("Nib").x, down.x + MM(10) + MM(12.5f), 0.5f) << width;
        EXPECT_NEAR(m_Stick->MovementVector().x, 1, 1e-4f);
        EXPECT_NEAR(m_Stick->MovementVector().y, 0, 1e-4f);

        Input::InjectTouchMove(down + Vector2(MM(10), 0)); // on the base centre
        Step();
        EXPECT_EQ(m_Stick->MovementVector(), Vector2(0, 0));
        EXPECT_NEAR(CentreOf("Nib").x, CentreOf("Base").x, 0.5f);

        Input::InjectTouchMove(down + Vector2(MM(10), MM(3)));
        Step();
        EXPECT_NEAR(m_Stick->MovementVector().y, 1, 1e-4f); // any deflection gives length 1
        Input::InjectTouchUp(down);
        Step();
        EXPECT_FALSE(m_Stick->IsMouseDown());
        EXPECT_EQ(m_Stick->MovementVector(), Vector2(0, 0));
        EXPECT_NEAR(CentreOf("Base").x, width * 0.5f, 0.5f);
        // The next pass builds a new canvas and overwrites m_Root, so this one is switched off
        // first.
        m_Root->SetActive(false);
    }
}

TEST_F(MovementStickTest, ReinitSnapsToRestAndKeepsTheOutputThroughTheWait) {
    Show(1080, 1920);
    const Vector2 down{300, 500};
    Input::InjectTouchDown(down);
    Step();
    Input::InjectTouchMove(down + Vector2(0, MM(20)));
    Step();
    ASSERT_NEAR(m_Stick->MovementVector().y, 1, 1e-4f);

    m_Stick->Reinit();
    EXPECT_FALSE(m_Stick->IsMouseDown());
    EXPECT_NEAR(CentreOf("Base").x, 540, 0.5f);
    // Reinit drops the touch and moves the base at once, but the last direction survives two more
    // steps and becomes zero on the third.
    Step();
    EXPECT_NEAR(m_Stick->MovementVector().y, 1, 1e-4f);
    Step();
    EXPECT_NEAR(m_Stick->MovementVector().y, 1, 1e-4f);
    Step();
    EXPECT_EQ(m_Stick->MovementVector(), Vector2(0, 0));
    TakeWarnings();
}

TEST_F(MovementStickTest, APresetWithoutRoomForTheNibIsRefused) {
    Show(1080, 1920);
    JoystickPlaytestingData preset;
    preset.Name = "Huge nib";
    preset.Size = 40;
    // Travel is half of what the base leaves over: (40 - 40) / 2 = 0 is refused and the old 12.5
    // mm stays, while (40 - 20) / 2 = 10 mm is accepted.
    preset.NibSize = 40;
    EXPECT_THROW(m_Stick->UpdateStickSettings(preset), engine::InvalidOperationException);
    EXPECT_NEAR(m_Stick->Travel(), MM(12.5f), 1e-3f);

    preset.NibSize = 20;
    m_Stick->UpdateStickSettings(preset);
    EXPECT_NEAR(m_Stick->Travel(), MM(10), 1e-3f);
}
