/*
 * Follows a player's gestures from input to the action requests that wait in the hero's animation
 * tree. A gesture picks an action from a table, and its request is weighed against the current
 * locks: it goes to the tree, or is refused and queued for a short time. Holds take a second path
 * through HoldInputBehaviour, which repeats its request frame by frame. The tests read the waiting
 * requests with Pending, which also empties the tree and advances one frame, so the order of
 * Pending, Step and lock calls matters.
 */
#include "combat/stats/character_intention.h"

#include "combat/act/anim_tree_behaviour.h"
#include "combat/act/unit_params.h"
#include "combat/player/hold_input_behaviour.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "engine/base/exception.h"
#include "engine/scene/scene_object.h"
#include "support/combat_arena.h"

using Kind = LockPriority;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// Takes the params that wait in a tree.
class PendingParams final : public IActParamsFilter {
public:
    // Returning false for each request removes it from the tree, so looking at the requests also
    // clears them. They are kept as text, which the tests compare with literal strings.
    bool AllowParams(const Ref<ActParams>& params) override {
        if (params) Seen.push_back(params->ToString());
        return false;
    }
    std::vector<std::string> Seen;
};

// The name is what identifies the action in the text of a request.
Ref<SOCombatAction> Action(const std::string& name) {
    const Ref<SOCombatAction> action = New<SOCombatAction>();
    action->SetName(name);
    return action;
}

} // namespace

class CharacterIntentionTest : public EngineTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero();
        m_Hold = m_Hero->GetSceneObject()->AddComponent<HoldInputBehaviour>();
        m_Intention = m_Hero->GetSceneObject()->AddComponent<PlayerCharacterIntention>();
        // The components join a hero that is already spawned, so the fixture initializes them
        // itself.
        m_Intention->OnInitializeUnit(*m_Hero);
        m_Hold->OnInitializeUnit(*m_Hero);
        // The table is indexed by the numeric value of the gesture; entries not set here stay
        // null.
        std::vector<Ref<SOCombatAction>> actions(12);
        actions[static_cast<size_t>(Gesture::Tap)] = m_Slash;
        actions[static_cast<size_t>(Gesture::Ultimate)] = m_Nova;
        actions[static_cast<size_t>(Gesture::HoldStart)] = m_Charge;
        actions[static_cast<size_t>(Gesture::HoldEnd)] = m_Loose;
        m_Intention->SetActions(actions);
        m_Intention->SetQueueDuration(0.25f);
        Step();
        Pending(); // whatever the spawn left waiting
        TakeWarnings();
    }

    /// Takes the params waiting in the hero's tree, then lets a frame pass.
    std::vector<std::string> Pending() const {
        // The filter runs before the step, so requests made during that frame are seen by the next
        // call, not by this one.
        PendingParams pending;
        m_Hero->GetAnimController()->GetController()->FilterParams(pending);
        Step();
        return pending.Seen;
    }

    // Declared first and so destroyed last, after the references to the hero and its components
    // are released.
    test::CombatArena m_Arena;
    Ref<CombatUnit> m_Hero;
    Ref<PlayerCharacterIntention> m_Intention;
    Ref<HoldInputBehaviour> m_Hold;
    Ref<SOCombatAction> m_Slash = Action("Slash");
    Ref<SOCombatAction> m_Nova = Action("Nova");
    Ref<SOCombatAction> m_Charge = Action("Charge");
    Ref<SOCombatAction> m_Loose = Action("Loose");
};

TEST_F(CharacterIntentionTest, ALockRefusesWeakerRequestsAndDropsThoseAlreadyWaiting) {
    EXPECT_TRUE(m_Intention->RequestAction(m_Slash, Kind::Hit));
    // The lock acts on the past as well: the weaker Hit request already waiting in the tree is
    // thrown out with a warning.
    m_Intention->LockIntention(7, Kind::UltimateCombatAction);
    EXPECT_THAT(TakeWarnings(),
                ElementsAre(HasSubstr(" AnimTreeController.ClearIntentionParams() skipping button params "
                                      "CombatActionParams(Vessa, null, Slash, Hit)")));
    EXPECT_TRUE(Pending().empty());

    EXPECT_FALSE(m_Intention->RequestAction(m_Slash, Kind::UltimateCombatAction)); // equal values are refused
    EXPECT_TRUE(m_Intention->RequestAction(m_Nova, Kind::Death));
    EXPECT_THAT(Pending(), ElementsAre("CombatActionParams(Vessa, null, Nova, Death)"));

    // The lock is released by the id it was taken with; without it even a request of priority None
    // passes.
    m_Intention->UnlockIntention(7);
    EXPECT_TRUE(m_Intention->RequestAction(m_Slash, Kind::None));
    EXPECT_THAT(Pending(), ElementsAre("CombatActionParams(Vessa, null, Slash, None)"));
}

TEST_F(CharacterIntentionTest, ARefusedTapWaitsItsTimeAndIsSentOnceTheLockGoes) {
    m_Intention->LockIntention(1, Kind::BasicCombatAction);
    // A tap asks with BasicCombatAction, equal to the lock, so it is refused and goes into the
    // queue instead of the tree.
    m_Intention->Gesture(Gesture::Tap);
    ASSERT_TRUE(m_Intention->QueuedParams());
    EXPECT_TRUE(Pending().empty());

    m_Intention->UnlockIntention(1);
    // The queue is handled in the frame update, so the request leaves it only after a step.
    Step();
    EXPECT_FALSE(m_Intention->QueuedParams());
    EXPECT_THAT(TakeInfos(),
                testing::Contains(HasSubstr("PlayerCharacterIntention.Update() Handling queued input...")));

    // Too late: the queue waits a quarter of a second, and then keeps the request unsent.
    m_Intention->LockIntention(2, Kind::BasicCombatAction);
    m_Intention->Gesture(Gesture::Tap);
    StepFor(0.4f);
    m_Intention->UnlockIntention(2);
    EXPECT_TRUE(Pending().empty());
    // Pending looks at the tree before it steps, so it is the request still queued after that
    // frame that proves it was not sent.
    EXPECT_TRUE(m_Intention->QueuedParams());
}

TEST_F(CharacterIntentionTest, ALockDropsAQueuedRequestThatItDoesNotLetPass) {
    for (const Gesture gesture : {Gesture::Tap, Gesture::Ultimate}) {
        m_Intention->LockIntention(1, Kind::Death);
        m_Intention->Gesture(gesture);
        ASSERT_TRUE(m_Intention->QueuedParams());
        // No frame passes between the two locks, so the queue has no chance to send the request.
        // The second lock then drops both gestures: the tap is weaker and the ultimate is equal.
        m_Intention->UnlockIntention(1);
        m_Intention->LockIntention(2, Kind::UltimateCombatAction);
        EXPECT_FALSE(m_Intention->QueuedParams()) << static_cast<int>(gesture);
        m_Intention->UnlockIntention(2);
    }
}

TEST_F(CharacterIntentionTest, AHoldIsRequestedUntilTakenAndReleasedOnce) {
    m_Intention->Gesture(Gesture::HoldStart);
    EXPECT_EQ(m_Hold->GetHeldAction(), m_Charge);
    Step();
    EXPECT_THAT(Pending(), ElementsAre("CombatActionParams(Vessa, null, Charge, BasicCombatAction)"));
    // No node takes it, so the next frame asks again.
    EXPECT_THAT(Pending(), ElementsAre("CombatActionParams(Vessa, null, Charge, BasicCombatAction)"));

    m_Hold->Hold(m_Slash, m_Nova, Kind::Hit); // a second hold ends the first and starts nothing
    EXPECT_FALSE(m_Hold->GetHeldAction());
    // Charge comes from the frame that the previous Pending let pass, Loose from the release.
    // Slash is not requested at all.
    EXPECT_THAT(Pending(), ElementsAre("CombatActionParams(Vessa, null, Charge, BasicCombatAction)",
                                       "CombatActionParams(Vessa, null, Loose, BasicCombatAction)"));
    // The hold is already over, so the end gesture must not send Loose a second time.
    m_Intention->Gesture(Gesture::HoldEnd);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(CharacterIntentionTest, AGestureWithoutAnEntryIsADeveloperError) {
    // With a table of one entry, Flick points past the end and throws instead of being ignored.
    m_Intention->SetActions({m_Slash});
    EXPECT_THROW(m_Intention->Gesture(Gesture::Flick), engine::InvalidOperationException);
    m_Intention->Gesture(Gesture::None); // the first entry
    EXPECT_THAT(Pending(), ElementsAre("CombatActionParams(Vessa, null, Slash, BasicCombatAction)"));
}

TEST_F(CharacterIntentionTest, ScreenDirectionsFallInFourQuarters) {
    const std::pair<Vector2, AnimDirection> cases[] = {
        {{0, -1}, AnimDirection::Down}, {{1, 0}, AnimDirection::Right},     {{0, 1}, AnimDirection::Up},
        {{-1, 0}, AnimDirection::Left}, {{-0.3f, -1}, AnimDirection::Down}, {{1, 1.1f}, AnimDirection::Up}};
    // The longer axis decides, and positive y is up: (-0.3, -1) is Down, and (1, 1.1) is Up by a
    // margin of 0.1.
    for (const auto& [dir, expected] : cases) EXPECT_EQ(PlayerCharacterIntention::GetScreenDirection(dir), expected);
}
