/*
 * Builds UI animation handlers from short scene sources, plays them and compares alpha, position,
 * scale, colour and events after an exact number of frames. The marks that events append to one
 * string show their order and whether one came twice. Several tests change a curve, target or
 * flash during or between plays, because a handler that keeps values from an earlier frame must
 * notice such changes. The last two tests look at the handlers' memory layout and at the kept flat
 * stretch of a curve.
 */
#include <gmock/gmock.h>

#include <bit>
#include <limits>

#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "ui/animation/handlers/graphic_handlers.h"
#include "ui/animation/handlers/transform_handlers.h"

namespace {

using test::Near;
using testing::ElementsAre;
using testing::EndsWith;

// It is an Object as well as a test, so that Bind can tie the delegates made here to it.
class AnimationHandlerTest : public EngineTest, public virtual Object {
protected:
    template <class T = UI::UIBaseAnimationHandler>
    Ref<T> Build(std::string_view source) {
        // The source goes on the root object next to a TimeScaleManager. One frame runs before the
        // component is handed out, so the object has been through its first frame when a test
        // starts.
        m_Object = test::BuildObject(Concat("{ TimeScaleManager: {},", source, "}"));
        Step();
        return m_Object->GetComponent<T>();
    }

    /// In frames that are exact in binary, and under the cap on a frame's step.
    static void Advance(float seconds) { Step(engine::RoundToInt(seconds * 32), 1.0f / 32); }
    // Makes a listener that adds its mark to m_Notes; the string then gives the order of the calls
    // and shows a repeated one.
    Delegate<void()> Note(char mark) {
        return Bind(this, [this, mark] { m_Notes += mark; });
    }

    Ref<engine::SceneObject> m_Object;
    std::string m_Notes;
};

TEST_F(AnimationHandlerTest, WaitsOutBothDelaysThenPlaysItsContent) {
    const auto handler = Build(R"(CanvasGroup: {}, UIAlphaAnimationHandler: { Target: ".", StartFrameDelay: 2,
        StartDelay: 0.5, UseUnScaledTime: true, Animation: { AlphaCurve: "linear" } })");
    handler->OnAnimationStartEvent() += Note('s');
    handler->OnAnimationEndEvent() += Note('e');
    handler->PlayAnimation();
    // Two frames and then 16 frames of 1/32 s use up both delays, and nothing has started by then.
    // The next 0.25 s are the first that count for the content.
    Step(2);
    Advance(0.5f);
    EXPECT_EQ(m_Notes, "");
    Advance(0.25f);
    EXPECT_FLOAT_EQ(m_Object->GetComponent<engine::CanvasGroup>()->Alpha(), 0.25f);
    // This brings the content to 0.25 + 0.75 = 1 s, its full length, with the end not yet
    // announced. The end is heard one frame later.
    Advance(0.75f);
    EXPECT_EQ(m_Notes, "s");
    Step();
    EXPECT_EQ(m_Notes, "se");
}

TEST_F(AnimationHandlerTest, KillingRunsOnlyWhatIsGuaranteedAndNothingTwice) {
    // The entries stand in another order than their times: a starts at 0, b would start at 0.9,
    // and c is guaranteed. A child notes its own letter when it starts.
    const auto parent = Build(R"(UIBaseAnimationHandler: { Duration: 1, AnimationTree: [
            { Handler: "c", Guaranteed: true }, { Handler: "b", Timing: 0.9 }, { Handler: "a", Timing: 0 }] },
        /a: { UIBaseAnimationHandler: { Duration: 5 } }, /b: { UIBaseAnimationHandler: {} }, /c: { UIBaseAnimationHandler: {} })");
    for (const auto& child : m_Object->GetTransform()->Children()) {
        child->GetComponent<UI::UIBaseAnimationHandler>()->OnAnimationStartEvent() += Note(child->Name().front());
    }
    // 1 and 2 share the time 0.25 and run in the order in which they were added, although 3 comes
    // between them.
    parent->AddAnimationEvent(0.25f, Note('1'));
    parent->AddAnimationEvent(0.8f, Note('3'));
    parent->AddAnimationEvent(0.25f, Note('2'));
    parent->PlayAnimation();
    EXPECT_EQ(m_Notes, "a");
    Advance(0.5f);
    // At 0.5 s, a, 1 and 2 have run. Killing brings c because it is guaranteed and drops b;
    // ForceAllEvents then brings 3, which was still due at 0.8, without repeating 1 and 2.
    parent->KillAnimation();
    parent->ForceAllEvents();
    EXPECT_EQ(m_Notes, "a12c3");
    // The parent is dead, but its child a lasts 5 s and keeps the tree playing.
    EXPECT_TRUE(parent->IsTreePlaying());
}

TEST_F(AnimationHandlerTest, MagnitudeScalesTheCurveAndDisablingResetsTheTarget) {
    const auto handler =
        Build(R"(position: [5, 5, 5], UIJitterAnimationHandler: { Target: ".", Magnitude: 2, Loop: true,
        Trigger: "OnEnable", UseUnScaledTime: true, Animation: { XPosCurve: "pulse", YPosCurve: "linear" } })");
    handler->PlayAnimation();
    // With looping, 2.5 s stand at the middle of the third round. The linear y never leaves the
    // line between its ends, so the magnitude does not change its 0.5. The curves give positions
    // and not offsets, so x is 2 and not 7, while z has no curve and keeps its 5.
    Advance(2.5f);
    EXPECT_THAT(handler->GetTransform()->LocalPosition(), Near(Vector3(2, 0.5f, 5)));
    // Disabling puts the target back where it was before the play, but the handler still counts as
    // playing.
    handler->SetEnabled(false);
    EXPECT_THAT(handler->GetTransform()->LocalPosition(), Near(Vector3(5, 5, 5)));
    EXPECT_TRUE(handler->IsPlaying());
}

TEST_F(AnimationHandlerTest, TheMagnitudesLineFollowsACurveThatChangesWhileItPlays) {
    const auto handler = Build<UI::UIJitterAnimationHandler>(
        R"(UIJitterAnimationHandler: { Target: ".", Magnitude: 2, UseUnScaledTime: true })");
    const auto jitter = New<UI::UIJitterAnimation>();
    // The curve rises to 1 at 0.5 and stays there. At progress 0.25 the line between its ends is
    // at 0.25 and the curve at 0.5, so a magnitude of 2 gives 0.25 + 2 * 0.25 = 0.75.
    jitter->m_XPosCurve = engine::Curve::Linear(0, 0, 0.5f, 1);
    handler->SetAnimation(jitter);
    handler->PlayAnimation();
    // The plain blend: the curve strays from the line between its values at 0 and 1 by the magnitude.
    const auto plain = [&jitter](float progress) {
        // Taken by reference at each call, so the expected value follows the curve as it is by
        // then, as the handler has to.
        const engine::Curve& curve = jitter->m_XPosCurve;
        const float straight = engine::LerpUnclamped(curve.Evaluate(0), curve.Evaluate(1), progress);
        return engine::LerpUnclamped(straight, curve.Evaluate(progress), 2.0f);
    };
    const auto x = [&handler] { return handler->GetTransform()->LocalPosition().x; };
    Advance(0.25f);
    EXPECT_FLOAT_EQ(x(), plain(0.25f));
    // A wrap that moves the end, then other keys in the same curve.
    jitter->m_XPosCurve.PostWrap = engine::CurveWrap::PingPong;
    // With the wrap, the value at 1 is back at 0 and the line is flat. The curve is at 1 in the
    // middle, so x is 0 + 2 * 1 = 2; a line kept from before the change would give another result.
    Advance(0.25f);
    EXPECT_FLOAT_EQ(x(), plain(0.5f));
    EXPECT_FLOAT_EQ(x(), 2) << "the end at 1 comes back to the start";
    jitter->m_XPosCurve = engine::Curve::Linear(0, 2, 1, 0);
    // The new curve is itself a straight line, so there is nothing to enlarge: both it and its
    // line are at 0.5 for progress 0.75.
    Advance(0.25f);
    EXPECT_FLOAT_EQ(x(), plain(0.75f));
}

/// Alike curves scale both axes by one value; as soon as either curve changes, each axis follows its own again.
TEST_F(AnimationHandlerTest, AScalesAxesFollowTheirOwnCurvesOnceTheyDiffer) {
    const auto handler = Build<UI::UIScaleAnimationHandler>(
        R"(UIScaleAnimationHandler: { Target: ".", Magnitude: 2, UseUnScaledTime: true })");
    const auto scale = New<UI::UIScaleAnimation>();
    scale->m_XScaleCurve = engine::Curve::EaseInOut(0, 1, 1, 2);
    scale->m_YScaleCurve = scale->m_XScaleCurve;
    handler->SetAnimation(scale);
    handler->PlayAnimation();
    const auto plain = [](const engine::Curve& curve, float progress) {
        const float straight = engine::LerpUnclamped(curve.Evaluate(0), curve.Evaluate(1), progress);
        return engine::LerpUnclamped(straight, curve.Evaluate(progress), 2.0f);
    };
    const auto scaled = [&handler] { return Vector2(handler->GetTransform()->LocalScale()); };
    Advance(0.25f);
    EXPECT_EQ(scaled(), Vector2(plain(scale->m_XScaleCurve, 0.25f)));
    // Other keys in y, then those keys in x as well.
    scale->m_YScaleCurve.AddKey({0.5f, 3});
    // At progress 0.5, x is still on its line at 1.5, while the new key lifts y's curve to 3 and y
    // to 1.5 + 2 * 1.5 = 4.5. A value still shared by both axes would miss one of them.
    Advance(0.25f);
    EXPECT_FLOAT_EQ(scaled().x, plain(scale->m_XScaleCurve, 0.5f));
    EXPECT_FLOAT_EQ(scaled().y, plain(scale->m_YScaleCurve, 0.5f));
    EXPECT_NE(scaled().x, scaled().y);
    // From here on the curves are alike again, and both axes must take the new shape, not the one
    // they shared at the start. Progress is 0.25 + 0.25 + 0.125 = 0.625.
    scale->m_XScaleCurve = scale->m_YScaleCurve;
    Advance(0.125f);
    EXPECT_EQ(scaled(), Vector2(plain(scale->m_YScaleCurve, 0.625f)));
}

TEST_F(AnimationHandlerTest, TranslateTakesItsTimeFromTheDistanceAndLands) {
    const auto handler = Build<UI::UITranslateToAnimationHandler>(R"(rect: {}, /Coin: {}, /Purse: { rect: { x: 200 } },
        UITranslateToAnimationHandler: { Target: "Coin", AnimateTo: "Purse",
            Animation: { ContentDuration: -1, Speed: 100, MovementCurve: "linear" } })");
    handler->SetEndAction(Note('e'));
    handler->PlayAnimation();
    // The purse is 200 away and the speed is 100, so the play takes 2 s; the content's length of
    // -1 leaves the time to the speed.
    EXPECT_FLOAT_EQ(handler->GetTotalDuration(), 2);
    Advance(1);
    // Halfway there the destination is taken away, and the coin lands at once on the place it was
    // heading for.
    handler->SetAnimateTo(nullptr);
    EXPECT_THAT(handler->GetTarget()->LocalPosition(), Near(Vector3(200, 0, 0)));

    // Without a destination the play is reported and ends where it began, so the coin keeps its
    // place. The end action still runs, which makes two ends for two plays.
    handler->PlayAnimation();
    EXPECT_THAT(TakeErrors(), ElementsAre(EndsWith("Nothing to animate to.")));
    EXPECT_THAT(handler->GetTarget()->LocalPosition(), Near(Vector3(200, 0, 0)));
    EXPECT_EQ(m_Notes, "ee");
}

TEST_F(AnimationHandlerTest, FlashLaysAnOverlayOverItsTargetWhileItPlays) {
    const auto handler = Build(R"(rect: { size: [30, 40] }, Image: {}, UIFlashAnimationHandler: { Target: ".",
        Animation: { ColorGradient: ["#ff0000"], SourceColorCurve: 1 } })");
    // The overlay of the first play is hidden at its end and shown again by the second.
    for (int play = 0; play < 2; ++play) {
        // Flash reuses its overlay: while it plays, the overlay is the last image below the root;
        // once it has ended, the target's own image is the only one found. The single child at the
        // end shows that the second play made no new overlay.
        handler->PlayAnimation();
        const auto overlay = m_Object->GetComponentsInChildren<engine::Image>().back();
        EXPECT_EQ(overlay->GetColor(), Color::Red);
        EXPECT_EQ(overlay->GetRectTransform()->Size(), Vector2(30, 40));
        Advance(1.25f);
        EXPECT_THAT(m_Object->GetComponentsInChildren<engine::Image>(),
                    ElementsAre(m_Object->GetComponent<engine::Image>()));
    }
    EXPECT_EQ(m_Object->GetTransform()->ChildCount(), 1);
}

/// A flash played again before it has run a frame shows as one play would, from its target as it is by then.
TEST_F(AnimationHandlerTest, AFlashPlayedAgainAtItsStartShowsAsOnePlayOfItsTargetNow) {
    const auto flash = Build<UI::UIFlashAnimationHandler>(R"(rect: { size: [30, 40] }, Image: { Color: "#0000ff" },
        UIFlashAnimationHandler: { Target: ".", UseUnScaledTime: true, Animation: { ColorGradient: ["#ff0000"],
            SourceColorCurve: 0.5,
            ContentDuration: 0.5 } })");
    const auto target = m_Object->GetComponent<engine::Image>();
    const auto overlay = [this] { return m_Object->GetComponentsInChildren<engine::Image>().back(); };
    flash->Flash();
    const Color once = overlay()->GetColor();
    // The source curve of 0.5 mixes the target's blue and the gradient's red in equal parts.
    EXPECT_EQ(once, engine::Lerp(Color::Blue, Color::Red, 0.5f));
    // Starting from the overlay's own colour would mix in red a second time, so an unchanged
    // result shows that the target is read again.
    flash->Flash();
    EXPECT_EQ(overlay()->GetColor(), once);
    target->SetColor(Color::Green);
    target->GetRectTransform()->SetSizeDelta({50, 20});
    // Both the colour and the size of the target have changed since the last play, and the overlay
    // has to take over both. Index 0 below is the target's image, index 1 the overlay.
    flash->Flash();
    EXPECT_EQ(overlay()->GetColor(), engine::Lerp(Color::Green, Color::Red, 0.5f));
    EXPECT_EQ(m_Object->GetComponentsInChildren<engine::Image>()[1]->GetRectTransform()->Size(), Vector2(50, 20));
    // Heard, a play at the start is played out again: the listener hears it end and start.
    flash->OnAnimationStartEvent() += Note('s');
    flash->OnAnimationEndEvent() += Note('e');
    flash->Flash();
    EXPECT_EQ(m_Notes, "es");
    // Half of the 0.5 s have passed, so this Flash cuts into a running play: the listener hears
    // its end, then the new start.
    Advance(0.25f);
    flash->Flash();
    EXPECT_EQ(m_Notes, "eses");
    EXPECT_EQ(overlay()->GetColor(), engine::Lerp(Color::Green, Color::Red, 0.5f));
    // 0.75 s are more than the 0.5 s of content, so the last play ends by itself and adds one more
    // end.
    Advance(0.75f);
    EXPECT_EQ(m_Notes, "esese");
    EXPECT_THAT(m_Object->GetComponentsInChildren<engine::Image>(), ElementsAre(target));
}

TEST_F(AnimationHandlerTest, APlayAfterIdlingRunsLikeTheFirstAndOneStartedAtItsEndGoesOn) {
    const auto handler = Build(R"(CanvasGroup: {}, UIAlphaAnimationHandler: { Target: ".", UseUnScaledTime: true,
        Animation: { ContentDuration: 0.5, AlphaCurve: "linear" } })");
    const auto group = m_Object->GetComponent<engine::CanvasGroup>();
    handler->OnAnimationEndEvent() += Note('e');
    // An idle handler sits out the frames; played again, it runs every frame of the play.
    for (int play = 0; play < 2; ++play) {
        handler->PlayAnimation();
        Advance(0.25f);
        EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
        // These are 9 frames: 8 complete the 0.5 s of content, and in the one after them the end
        // is announced.
        Advance(0.28125f);
        EXPECT_EQ(m_Notes, play == 0 ? "e" : "ee");
        EXPECT_FALSE(handler->IsPlaying());
        // Two idle seconds pass before the second play, which must begin at zero and not count
        // them.
        Advance(2);
    }
    // Killed and played again in one frame, it goes on from the new start.
    handler->PlayAnimation();
    Advance(0.25f);
    handler->KillAnimation();
    handler->PlayAnimation();
    // Counted from the new start, 0.125 of 0.5 s is a quarter. Time kept from the killed play
    // would give more.
    Advance(0.125f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);

    // The listener starts the next play from within the end event. Of the 13 frames below, 12
    // bring the running play to 0.5 s and the last one ends it, so the handler has to stay active
    // after its own end.
    handler->OnAnimationEndEvent() += Bind(this, [handler] { handler->PlayAnimation(); });
    Advance(0.40625f);
    EXPECT_TRUE(handler->IsPlaying());
    Advance(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
}

TEST_F(AnimationHandlerTest, ATargetDestroyedWhilePlayingIsLeftAsItWas) {
    const auto handler = Build<UI::UIAlphaAnimationHandler>(
        R"(UIAlphaAnimationHandler: { Animation: { ContentDuration: 1, AlphaCurve: "linear" } })");
    const auto holder = engine::SceneObject::Create("Faded", TypeOf<engine::RectTransform>());
    const auto group = holder->AddComponent<engine::CanvasGroup>();
    handler->SetTarget(group);
    handler->PlayAnimation();
    Advance(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    // Frames in which nothing dies read no lifetime; the ones after a destruction find the target gone.
    Destroy(holder);
    // Lets the destruction take effect. The reference still holds the component's memory, so the
    // alpha can be read through Get, and it must not move any more although the handler plays on.
    Step();
    const float left = group.Get()->Alpha();
    Advance(0.25f);
    EXPECT_FLOAT_EQ(group.Get()->Alpha(), left);
    EXPECT_TRUE(handler->IsPlaying());
}

TEST_F(AnimationHandlerTest, ANewTargetOrContentIsTheOneThatTheNextPlayMoves) {
    // Nothing is destroyed between the plays, so only the setters can tell the handler that its target has changed.
    const auto handler = Build<UI::UIAlphaAnimationHandler>(
        R"(CanvasGroup: {},
           UIAlphaAnimationHandler: { Target: ".", Animation: { ContentDuration: 1, AlphaCurve: "linear" } })");
    const auto first = handler->GetTarget();
    handler->PlayAnimation();
    Advance(0.25f);
    EXPECT_FLOAT_EQ(first->Alpha(), 0.25f);

    const auto holder = engine::SceneObject::Create("Faded", TypeOf<engine::RectTransform>());
    const auto second = holder->AddComponent<engine::CanvasGroup>();
    handler->SetTarget(second);
    // What the first group shows when the handler is turned to the second; it has to stay there
    // while the second one moves.
    const float left = first->Alpha();
    handler->PlayAnimation();
    Advance(0.5f);
    EXPECT_FLOAT_EQ(second->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(first->Alpha(), left);

    // This curve falls where the old one rises: at a quarter of the way it is still above 0.5,
    // while the old content would give 0.25.
    const auto falling = Cast<UI::UIAlphaAnimation>(
        test::BuildAsset(R"({ UIAlphaAnimation: { ContentDuration: 1, AlphaCurve: [[0, 1], [1, 0]] } })"));
    ASSERT_TRUE(falling);
    handler->SetAnimation(falling);
    handler->PlayAnimation();
    Advance(0.25f);
    EXPECT_FLOAT_EQ(second->Alpha(), falling->m_AlphaCurve.Evaluate(0.25f));
    EXPECT_GT(second->Alpha(), 0.5f);
}

// The error and the end come from PlayAnimation itself, without a frame in between. Something
// waiting for the end is therefore still called, though no start was ever announced.
TEST_F(AnimationHandlerTest, MissingContentEndsItWithoutStarting) {
    const auto handler = Build(R"(UIScaleAnimationHandler: { Target: "." })");
    handler->OnAnimationStartEvent() += Note('s');
    handler->OnAnimationEndEvent() += Note('e');
    handler->PlayAnimation();
    EXPECT_THAT(TakeErrors(), ElementsAre(EndsWith("UIScaleAnimationHandler.StartAnimation: No animation set.")));
    EXPECT_EQ(m_Notes, "e");
}

TEST_F(AnimationHandlerTest, WhatAFrameReadsOfAHandlerStartsALineOfMemory) {
    // A frame of a play reads the head of a handler and one line: that line is where its block puts it.
    for (const char* source :
         {R"(CanvasGroup: {}, UIAlphaAnimationHandler: { Target: "." })", R"(UIScaleAnimationHandler: { Target: "." })",
          R"(Image: {}, UIFlashAnimationHandler: { Target: "." })"}) {
        const auto handler = Build(source);
        ASSERT_TRUE(handler) << source;
        // Adds the offset that the class reports to the handler's real address. The sum must
        // divide by 64, so both the place where a handler is allocated and the layout of its
        // fields have to be right, checked here for three kinds of handler.
        const auto frameLine =
            reinterpret_cast<uintptr_t>(handler.Get()) + UI::UIBaseAnimationHandler::InlineLineStart();
        EXPECT_EQ(frameLine % 64, 0u) << source;
    }
}

/// A kept flat stretch gives what the curve gives, to the bit, over holds, steps, slopes and keys that change.
TEST(KeptFlatStretchTest, GivesTheCurvesOwnBits) {
    // An infinite tangent makes a curve jump: the value is held up to the next key instead of
    // sloping towards it.
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Comparing bits tells -0 from 0, which == takes as equal, and would also catch a difference
    // in the last digit.
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    struct Case {
        const char* Name;
        engine::Curve Curve;
    };
    // Not const, because a key is added to each curve while it is being read.
    Case cases[] = {
        {"a hold, then a fall", engine::Curve({{0, 1}, {0.55f, 1}, {1, 0}})},
        {"a step", engine::Curve({{0, 0.3f, 0, inf}, {0.5f, 0.7f}, {1, 0.7f}})},
        {"a hold at -0", engine::Curve({{0, -0.0f}, {0.5f, -0.0f}, {1, 1}})},
        {"a tangent breaks the hold", engine::Curve({{0, 1, 0, 0.5f}, {0.5f, 1}, {1, 0}})},
        {"keys before and after the range", engine::Curve({{0.2f, 2}, {0.6f, 2}, {0.8f, 5}})},
        {"two keys alike", engine::Curve::Constant(0, 1, 0.25f)},
    };
    for (Case& c : cases) {
        // One object serves all times of a case, so what it kept at one time can be wrong at the
        // next one if it misses an edge or a change.
        UI::KeptFlatStretch kept;
        // Runs from -0.0625 to 1.0625, so times before the first key and after the last one are
        // covered. Steps of 1/64 are exact in binary. After the check at 0.25 a key of value 4
        // goes in at 0.3, which in the first case lies inside the hold that ran to 0.55.
        for (int i = -4; i <= 68; ++i) {
            const float time = static_cast<float>(i) / 64;
            ASSERT_EQ(bits(kept.Evaluate(c.Curve, time)), bits(c.Curve.Evaluate(time))) << c.Name << " at " << time;
            // A key added into the stretch that is kept ends it.
            if (i == 16) c.Curve.AddKey({0.3f, 4});
        }
    }
}

} // namespace
