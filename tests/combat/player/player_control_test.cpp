/*
 * Follows a touch from the screen to the hero: through the HUD's stick to movement, or, with the
 * stick hidden, through the hero's own touch input to tap, hold and flick actions. The fixture
 * gives the gestures named actions, and a recorder picks those names out of the hero's animation
 * tree, so a test can compare what was sent as plain text. Reading the record clears it, so the
 * order of reads matters. The turning tests at the end need no touches and drive the rotation code
 * directly.
 */
#include "combat/act/anim_tree_behaviour.h"
#include "combat/act/unit_params.h"
#include "combat/player/hold_input_behaviour.h"
#include "combat/player/movement_stick.h"
#include "combat/player/player_move_behaviour.h"
#include "combat/player/rotate_character_behaviour.h"
#include "combat/player/touch_input.h"
#include "combat/stats/character_intention.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "core/time/time_scale_manager.h"
#include "core/util/scene/screen_util.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/test_hud.h"

using engine::Input;

namespace {

Ref<SOCombatAction> Action(const std::string& name) {
    const Ref<SOCombatAction> action = New<SOCombatAction>();
    action->SetName(name);
    return action;
}

/// Takes what a tree was sent since its last update, and notes the actions by name. It updates after the HUD and
/// before the hero, so it sees what the stick sends in the same frame and what the hero's input sends a frame later.
class SentActions final : public engine::Behaviour, public IActParamsFilter {
public:
    // Refuses whatever it is shown, noted or not, so an action isn't met again on the next update.
    // The space after the name separates entries, which is why expectations read "Tap " and an
    // exact match also proves that nothing else was sent.
    bool AllowParams(const Ref<ActParams>& params) override {
        if (const auto action = Cast<CombatActionParams>(params)) Names += action->GetAction()->Name() + " ";
        return false;
    }
    Ref<AnimTreeBehaviour> Tree;
    std::string Names;

protected:
    void Update() override {
        if (Tree) Tree->GetController()->FilterParams(*this);
    }
};

/// A battle screen that opens over the HUD, as the NPC menus and the ability choice do.
class HoldProbeScreen : public FullscreenMenuT<NullMenuData> {
    QUOR_TYPE(HoldProbeScreen);

protected:
    void OnOpen(const Ref<NullMenuData>&) override {}
};

} // namespace

QUOR_REGISTER(HoldProbeScreen) {}

class PlayerControlTest : public MenuTest {
protected:
    // The order matters: the HUD is open before the hero's parts are initialised, so the move
    // behaviour can find its stick, and the recorder is created between the HUD and the hero to
    // get its place in the update order.
    void SetUp() override {
        MenuTest::SetUp();
        AddMenus(test::TEST_HUD);
        Menus()->OpenMenu<TestHud>();
        Settle();
        m_Arena.emplace();
        m_Sent = engine::SceneObject::Create("Recorder")->AddComponent<SentActions>();
        m_Hero = m_Arena->SpawnHero();
        m_Sent->Tree = m_Hero->GetAnimController();
        const Ref<engine::SceneObject> object = m_Hero->GetSceneObject();
        object->AddComponent<engine::CharacterController>();
        m_Hold = object->AddComponent<HoldInputBehaviour>();
        m_Intention = object->AddComponent<PlayerCharacterIntention>();
        m_Move = object->AddComponent<PlayerMoveBehaviour>();
        m_Touch = object->AddComponent<TouchInput>();
        for (const Ref<IInitializeUnit>& part :
             std::initializer_list<Ref<IInitializeUnit>>{m_Intention, m_Hold, m_Move})
            part->OnInitializeUnit(*m_Hero);
        // Indexed by the numeric value of the gesture, so the size must stay above the highest one
        // used here. Gestures without a name below keep a null action.
        std::vector<Ref<SOCombatAction>> actions(12);
        for (const auto& [gesture, name] : {std::pair{Gesture::Tap, "Tap"},
                                            {Gesture::Flick, "Flick"},
                                            {Gesture::HoldStart, "Charge"},
                                            {Gesture::HoldEnd, "Loose"},
                                            {Gesture::MoveDown, "Run"},
                                            {Gesture::MoveUp, "Stop"}})
            actions[static_cast<size_t>(gesture)] = Action(name);
        m_Intention->SetActions(actions);
        Step(3);
        // Discards what was sent during setup, so a test starts with an empty record.
        Sent();
        TakeWarnings();
    }

    // Returns the names and empties the record in one go. Keep the result in a variable when two
    // checks need the same text.
    std::string Sent() const { return std::exchange(m_Sent->Names, {}); }
    static float MM(float mm) { return mm * Core::Util::GetDPMM(); }

    std::optional<test::CombatArena> m_Arena;
    Ref<CombatUnit> m_Hero;
    Ref<HoldInputBehaviour> m_Hold;
    Ref<PlayerCharacterIntention> m_Intention;
    Ref<PlayerMoveBehaviour> m_Move;
    Ref<TouchInput> m_Touch;
    Ref<SentActions> m_Sent;
};

TEST_F(PlayerControlTest, TheStickMovesTheHeroAtItsSpeedAndTurnsIt) {
    ASSERT_EQ(m_Move->Stick(), test::HudStick());
    const Vector2 down{300, 600};
    Input::InjectTouchDown(down);
    Step();
    // 0.6 and 0.8 form a direction of length 1, so the finger moves exactly 20 mm. At a speed of 5
    // a second that gives 5 * 0.6 = 3 along x and 5 * 0.8 = 4 along z, screen up being world z.
    Input::InjectTouchMove(down + MM(20) * Vector2(0.6f, 0.8f));
    Step();
    EXPECT_EQ(m_Hold->GetHeldAction()->Name(), "Run"); // the stick said MoveDown
    m_Move->SetMoving(true);                           // as the move node's track does
    const Vector3 start = m_Hero->GetPosition();
    StepFor(1);
    const Vector3 moved = m_Hero->GetPosition() - start;
    EXPECT_NEAR(moved.x, 3, 0.1f);
    EXPECT_NEAR(moved.z, 4, 0.1f);
    EXPECT_NEAR(m_Hero->GetTransform()->Forward().x, 0.6f, 1e-3f);
    Screenshot("stick_drag");

    // The finger is still down and the hero still set to move, so a time scale of 0 is what stops
    // it. The returned handle is needed to end this pause again.
    const int32_t pause = Core::TimeScaleManager::StartTimeEvent(0, false);
    const Vector3 paused = m_Hero->GetPosition();
    StepFor(0.5f);
    EXPECT_EQ(m_Hero->GetPosition(), paused);
    Core::TimeScaleManager::EndTimeEvent(pause);

    Input::InjectTouchUp(down);
    // The second step lets the recorder, which updates before the hero's parts, pick up what they
    // sent during the first.
    Step(2);
    EXPECT_FALSE(m_Hold->GetHeldAction()); // MoveUp
    const std::string sent = Sent();
    EXPECT_THAT(sent, testing::EndsWith("Run Stop "));
    EXPECT_THAT(sent, testing::Not(testing::HasSubstr("Flick"))); // the stick keeps its touch from the hero's input
}

TEST_F(PlayerControlTest, AHeroSpawnedBeforeTheHudFindsTheStickOnceItOpens) {
    Menus()->CloseMenu<TestHud>();
    Settle();
    // Initialises again with no HUD open, so the lookup has nothing to find. There is no further
    // call after the menu opens, so the behaviour has to pick up the stick by itself.
    m_Move->OnInitializeUnit(*m_Hero);
    EXPECT_FALSE(m_Move->Stick());
    Menus()->OpenMenu<TestHud>();
    Settle();
    EXPECT_EQ(m_Move->Stick(), test::HudStick());
}

TEST_F(PlayerControlTest, TouchesBecomeTapsHoldsAndFlicksAtBothFrameRates) {
    // Outside the stick's own rectangle the HUD would take the touch; the hero's touch input reads the rest.
    test::HudStick()->GetSceneObject()->SetActive(false);
    for (const float frame : {1 / 30.0f, 1 / 60.0f}) {
        const Vector2 at{500, 900};
        Input::InjectTouchDown(at);
        Step(1, frame);
        // The first step already used one frame, so the touch lasts 0.15 s in total at either
        // rate, for example 0.033 + 0.117 s at 30 frames a second. That is still a tap, while the
        // 0.25 s wait further down makes a hold.
        StepFor(0.15f - frame);
        Input::InjectTouchUp(at);
        Step(2, frame);
        EXPECT_EQ(Sent(), "Tap ") << frame;

        Input::InjectTouchDown(at);
        Step(1, frame);
        StepFor(0.25f);
        EXPECT_EQ(m_Hold->GetHeldAction()->Name(), "Charge") << frame;
        Input::InjectTouchUp(at);
        Step(2, frame);
        EXPECT_FALSE(m_Hold->GetHeldAction());
        EXPECT_THAT(Sent(), testing::EndsWith("Loose ")) << frame;

        Input::InjectTouchDown(at);
        Step(1, frame);
        // Moves 10 mm a frame, 30 mm in all, and lifts where the last move ended. The touch lasts
        // about 0.13 s at 30 frames a second, short enough for a tap, so it is the movement that
        // makes it a flick.
        for (int i = 1; i <= 3; ++i) {
            Input::InjectTouchMove(at + Vector2(MM(10) * i, 0));
            Step(1, frame);
        }
        Input::InjectTouchUp(at + Vector2(MM(30), 0));
        Step(2, frame);
        EXPECT_EQ(Sent(), "Flick ") << frame; // and no tap
    }
}

TEST_F(PlayerControlTest, AMenuOverTheHudEndsATouchAndItsFingerActsAgainOnlyOnceItLandsAnew) {
    AddMenus(R"(/Probe: { template: "FullscreenFrame", HoldProbeScreen: { use: "$fullscreenMenu" } })");
    test::HudStick()->GetSceneObject()->SetActive(false);
    const Vector2 at{500, 900};
    // Keeps one finger down while the probe menu opens and closes above it, and lifts it only at
    // the end. The length of the touch before the menu opens decides whether a hold has already
    // begun.
    const auto overTheFinger = [this, at](float heldBefore) {
        Input::InjectTouchDown(at);
        Step();
        StepFor(heldBefore);
        Menus()->OpenMenu<HoldProbeScreen>();
        Step();
        EXPECT_FALSE(m_Touch->IsTouching());
        EXPECT_FALSE(m_Hold->GetHeldAction()) << "the hold goes on under the menu";
        // Longer than the 0.25 s that makes a hold, so a touch that was still being timed under
        // the menu, or after it closes, would show up as one.
        StepFor(0.3f);
        Menus()->CloseMenu<HoldProbeScreen>();
        Settle();
        StepFor(0.3f);
        EXPECT_FALSE(m_Touch->IsTouching()) << "the finger that the menu took acts again";
        Input::InjectTouchUp(at);
        Step(2);
    };
    overTheFinger(0.25f);
    EXPECT_THAT(Sent(), testing::EndsWith("Charge Loose ")) << "a hold under way ends with the menu";
    // Sent() above emptied the record, so an empty string here covers this second pass alone.
    overTheFinger(0.05f);
    EXPECT_EQ(Sent(), "") << "a touch short of a hold ends as no tap";

    Input::InjectTouchDown(at);
    Step();
    StepFor(0.1f);
    Input::InjectTouchUp(at);
    Step(2);
    EXPECT_EQ(Sent(), "Tap ") << "a finger that lands anew taps";
}

TEST_F(PlayerControlTest, ATimedTurnArrivesInItsTimeAndThenFollowsAtTheNormalSpeed) {
    const auto turn = m_Hero->GetSceneObject()->AddComponent<RotateCharacterBehaviour>();
    turn->OnInitializeUnit(*m_Hero);
    m_Hero->GetTransform()->SetRotation(engine::Euler({0, 0, 0}));
    // 90° in 0.5 s is 180° a second, or 3° in the first frame of 1/60 s, which is the angle
    // checked next.
    turn->SetAllowed(true, Vector3(1, 0, 0), 0.5f, nullptr);
    Step();
    EXPECT_NEAR(engine::Angle(m_Hero->GetTransform()->Forward(), {0, 0, 1}), 3, 0.05f);
    StepFor(0.5f);
    EXPECT_NEAR(engine::Angle(m_Hero->GetTransform()->Forward(), {1, 0, 0}), 0, 0.5f);

    // A duration of -1 selects the normal speed. The target is now directly behind, 180° away, and
    // 30 frames (0.5 s) cover half of it. Either way round is accepted, as the check measures just
    // the angle from the old direction.
    turn->SetAllowed(true, Vector3(-1, 0, 0), -1, nullptr);
    Step(30);
    EXPECT_NEAR(engine::Angle(m_Hero->GetTransform()->Forward(), {1, 0, 0}), 90, 0.5f); // 180° a second
    // The turn is stopped halfway, so a rotation that went on would be visible in the next ten
    // frames.
    turn->SetAllowed(false, -1, nullptr, nullptr);
    const Quaternion held = m_Hero->GetTransform()->Rotation();
    Step(10);
    EXPECT_EQ(m_Hero->GetTransform()->Rotation(), held);
}

// With the weapon 1 to the side and the target 10 away, the sine of the needed turn is 1 / 10,
// about 5.7° to the left. The result has length 1 although the input had length 10.
TEST(RotateCharacterLocatorTest, TheLocatorAimsThroughTheTargetAndANullOffsetIsLeftAlone) {
    // A weapon held 1 to the right of the centre, aiming forward, at a target 10 ahead.
    const Vector3 aimed = RotateCharacterBehaviour::CorrectForLocator({0, 0, 10}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1});
    EXPECT_NEAR(engine::Magnitude(aimed), 1, 1e-4f);
    EXPECT_LT(aimed.x, 0); // turn left, so that the right hand points at the target
    const Vector3 toTarget{3, 0, 4};
    // Neither offset has a sideways part, as a purely vertical one doesn't change the aim on the
    // ground. The vector comes back untouched, with its length of 5 and not scaled to 1.
    for (const auto& offset : {Vector3(0, 0, 0), Vector3(0, 2, 0)}) {
        EXPECT_EQ(RotateCharacterBehaviour::CorrectForLocator(toTarget, {0, 0, 1}, offset, {0, 0, 1}), toTarget);
    }
    // A target at the hero's own position gives no direction, so zero comes back instead of a
    // failed normalisation.
    EXPECT_EQ(RotateCharacterBehaviour::CorrectForLocator({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}), Vector3(0));
}
