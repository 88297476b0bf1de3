/*
 * Checks the tutorial canvases from single openings up to whole stages. The first fixture opens
 * canvases through the manager and records their messages in a listener, which lets tests compare
 * sort orders, dialogue callbacks and fades. The second builds a stage of one step and lets the
 * real player run it, then looks at what the stage holds: the menu queue, an open canvas and, once
 * finished, its token. A stage has to let go of the queue however it ends, whether by completion,
 * by a widget that never comes or by the player's destruction.
 */
#include "tutorial/canvas/tutorial_canvas_manager.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "tutorial/canvas/tutorial_canvases.h"
#include "tutorial/canvas/tutorial_dialogue.h"
#include "tutorial/engine/tutorial_manager.h"
#include "tutorial/engine/tutorial_player.h"
#include "tutorial/game/empty_step.h"
#include "tutorial/game/game_commands.h"
#include "tutorial/game/game_steps.h"
#include "tutorial/game/quor_tutorial_stages.h"
#include "tutorial/game/tutorial_token_db.h"
#include "ui/popups/queue_callback_popup.h"

namespace {

using namespace Tutorial;

/// Writes down what the canvases tell it.
class Listener : public virtual Object {
public:
    // The type name is logged rather than the object, so expected logs can be written as plain
    // text.
    void OnClosed(const TutorialCanvasMessaging::TutorialCanvasData& data) {
        Log.push_back("closed " + data.TutorialCanvas->TypeName());
    }
    void OnDialogueStart() { Log.push_back("started"); }
    void OnLineStart(const Ref<DialogueData>& line) { Log.push_back("line+ " + line->ID()); }
    void OnLineEnd(const Ref<DialogueData>& line) { Log.push_back("line- " + line->ID()); }
    void OnClose() { Log.push_back("close"); }

    std::vector<std::string> Log;
};

class TutorialCanvasTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The token row ties Tok_A to the stage name StageA. The stage tests below build a stage
        // of that name and read its completion from this token.
        test::LoadAccountTables(
            {{"TutorialTokenData", "ID,TutorialMasterTokenID,StageName,AnalyticsID\nTok_A,TuTk_FEquipment,StageA,a"}});
        test::CreateAccount();
        TutorialCanvasMessaging::RegisterAction(TutorialCanvasMessaging::Type::Closed,
                                                Bind(m_Listener, &Listener::OnClosed));
    }
    void TearDown() override {
        // The registration isn't tied to the fixture's life, so it is taken back by hand, with a
        // binding of the same listener and method as in SetUp, before the base fixture is torn
        // down.
        TutorialCanvasMessaging::DeregisterAction(TutorialCanvasMessaging::Type::Closed,
                                                  Bind(m_Listener, &Listener::OnClosed));
        MenuTest::TearDown();
    }

    static Ref<TutorialCanvasManager> Canvases() { return TutorialCanvasManager::Instance(); }
    template <class T>
    static int OpenAt(const Ref<ITutorialData>& data) {
        const Ref<T> canvas = Canvases()->OpenTutorialCanvas<T>(data);
        // An opening that fails gives -1, which matches no expected order, so the caller's
        // comparison reports it without a null access.
        return canvas ? canvas->GetCanvas()->SortOrder() : -1;
    }
    static Ref<ITutorialData> Blocker() { return New<TutorialDisableUIInputData>(false); }
    static Ref<ITutorialData> Hint() {
        return New<TutorialHintData>(nullptr, "", true, nullptr, 0.0f, false, TutorialHintData::HintPosition::Bottom,
                                     Vector3(0));
    }
    static Ref<ITutorialData> Message() {
        // The duration of 100 seconds is far longer than any test here steps, so the message stays
        // until it is closed explicitly.
        return New<TutorialMessageData>(nullptr, "", "", 0.0f, TutorialAnimation::None, MessageLocation::Top,
                                        TutorialEndCondition::Duration, 100.0f, "", false);
    }
    template <class T>
    static void Close() {
        Canvases()->CloseCanvas<T>();
        // Closing takes frames to finish, so checks on the stack and the log are made only after
        // settling.
        Settle();
    }

    Ref<Listener> m_Listener = New<Listener>();
};

TEST_F(TutorialCanvasTest, CanvasesStackInTheirBandAndOneThatClosesBelowAnotherLeavesTheStack) {
    EXPECT_EQ(OpenAt<TutorialDisableUIInputCanvas>(Blocker()), 3500);
    // The band starts at 3500 and each canvas opens 5 above the current top.
    EXPECT_EQ(OpenAt<TutorialHintCanvas>(Hint()), 3505);
    Close<TutorialHintCanvas>();
    EXPECT_EQ(OpenAt<TutorialHintCanvas>(Hint()), 3505) << "a closed top gives back its order";

    const auto shown = test::BuildObject(R"({ rect: { size: 100 }, Image: {} })")->AddComponent<TutorialWidget>();
    SOTutorialWidgetIDSet id;
    id.m_Value = Cast<SOTutorialWidgetID>(test::BuildAsset("{ SOTutorialWidgetID: {} }", "Widget_Shown"));
    // The widget has to carry the ID before the overlay opens, because the overlay is given only
    // the ID and not the object.
    shown->Initialize(id, nullptr);
    // The overlay has its own order outside the stack, so the next stacked canvas is not placed
    // above 4000.
    EXPECT_EQ(OpenAt<TutorialOverlayCanvas>(New<TutorialOverlayData>(id)), 4000);
    Close<TutorialOverlayCanvas>();

    // The lower canvas closes: its own entry goes, and the next canvas still opens above the one left.
    Close<TutorialDisableUIInputCanvas>();
    EXPECT_TRUE(Canvases()->IsTutorialOpen());
    // Only the hint at 3505 is left, and the message opens at 3505 + 5. An order worked out from
    // the number of open canvases would be 3505 again and collide with the hint.
    EXPECT_EQ(OpenAt<TutorialMessageCanvas>(Message()), 3510);
    Close<TutorialHintCanvas>();
    Close<TutorialMessageCanvas>();
    EXPECT_FALSE(Canvases()->IsTutorialOpen());
    // With the stack empty, the band starts over from its base.
    EXPECT_EQ(OpenAt<TutorialDisableUIInputCanvas>(Blocker()), 3500);
    EXPECT_EQ(m_Listener->Log,
              (std::vector<std::string>{"closed TutorialHintCanvas", "closed TutorialDisableUIInputCanvas",
                                        "closed TutorialHintCanvas", "closed TutorialMessageCanvas"}))
        << "the overlay is not stacked and says nothing";
    TakeErrors();
}

TEST_F(TutorialCanvasTest, TheBlockerRestoresItsBackgroundAfterATransparentOpening) {
    OpenAt<TutorialDisableUIInputCanvas>(New<TutorialDisableUIInputData>(true));
    Ref<TutorialDisableUIInputCanvas> canvas;
    ASSERT_TRUE(Canvases()->TryGetTutorialCanvas(canvas));
    // The same image is kept across both openings, so the last check sees whether the canvas puts
    // back the alpha that the transparent opening set to 0.
    const auto background = canvas->GetSceneObject()->GetTransform()->Find("Background")->GetComponent<engine::Image>();
    EXPECT_EQ(background->GetColor().a, 0);
    Close<TutorialDisableUIInputCanvas>();
    OpenAt<TutorialDisableUIInputCanvas>(New<TutorialDisableUIInputData>(false));
    EXPECT_GT(background->GetColor().a, 0.5f);
}

TEST_F(TutorialCanvasTest, ADialogueTellsOfEveryLineOnceInOrderAndFinishesOnce) {
    test::StartContent();
    struct Case {
        int Lines;
        float TapDelay;
        std::vector<std::string> Log;
    };
    // The expected order has two points that are easy to break: the first line is announced before
    // the dialogue's own start, and each next line starts before the previous one is reported as
    // ended. The last line has no successor, so its end is followed by the close.
    for (const Case& test : std::vector<Case>{
             {1, 0.0f, {"line+ L1", "started", "line- L1", "close"}},
             {3, 1.0f, {"line+ L1", "started", "line+ L2", "line- L1", "line+ L3", "line- L2", "line- L3", "close"}},
         }) {
        std::vector<Ref<DialogueData>> rows;
        for (int line = 1; line <= test.Lines; ++line) {
            const auto row = DataBin::Create<DialogueData>(Concat("L", line));
            // The second line changes speaker and side, so the three-line case also passes through
            // a change of speaker in both directions.
            test::SetField(*row, "m_Character", std::string(line == 2 ? "Tarn" : "Mira"));
            test::SetField(*row, "m_Expression", std::string(line == 2 ? "Eager" : "Smile"));
            test::SetField(*row, "m_Position",
                           line == 2 ? DialogueData::Position::Right : DialogueData::Position::Left);
            rows.push_back(row);
        }
        m_Listener->Log.clear();
        const auto listener = m_Listener;
        OpenAt<TutorialDialogueCanvas>(
            New<TutorialDialogueData>(New<DialogueDataCollection>("Talk", rows), test.TapDelay,
                                      Bind(listener, &Listener::OnClose), Bind(listener, &Listener::OnDialogueStart),
                                      Bind(listener, &Listener::OnLineStart), Bind(listener, &Listener::OnLineEnd)));
        Ref<TutorialDialogueCanvas> canvas;
        ASSERT_TRUE(Canvases()->TryGetTutorialCanvas(canvas));
        // Quick taps: every line shows, but the last cannot finish before its tap delay has passed.
        for (int tap = 0; tap < test.Lines; ++tap) canvas->RunDialogue();
        Settle();
        StepFor(test.TapDelay);
        // Three lines get five calls in all, more than they need. The surplus ones must add
        // nothing to the log, neither a second end of the last line nor a second close.
        canvas->RunDialogue();
        Settle();
        canvas->RunDialogue();
        Settle();
        EXPECT_EQ(m_Listener->Log, test.Log) << test.Lines;
        Close<TutorialDialogueCanvas>();
    }
}

// A speaker's animations are bound to the whole canvas: a speaker who left once faded the conversation away with her.
TEST_F(TutorialCanvasTest, ASpeakerWhoLeavesTakesOnlyHerselfOffTheConversation) {
    test::StartContent();
    std::vector<Ref<DialogueData>> rows;
    // The sides go left, right, left, so each speaker leaves once and Mira also has to come back
    // after having faded out.
    for (const auto& [id, position] :
         {std::pair{"L1", DialogueData::Position::Left}, std::pair{"L2", DialogueData::Position::Right},
          std::pair{"L3", DialogueData::Position::Left}}) {
        const auto row = DataBin::Create<DialogueData>(id);
        test::SetField(*row, "m_Character", std::string(position == DialogueData::Position::Left ? "Mira" : "Tarn"));
        test::SetField(*row, "m_Expression", std::string(position == DialogueData::Position::Left ? "Smile" : "Eager"));
        test::SetField(*row, "m_Position", position);
        rows.push_back(row);
    }
    // None of the four callbacks is given, so the dialogue also has to run with all of them null.
    OpenAt<TutorialDialogueCanvas>(
        New<TutorialDialogueData>(New<DialogueDataCollection>("Talk", rows), 0.0f, nullptr, nullptr, nullptr, nullptr));
    Ref<TutorialDialogueCanvas> canvas;
    ASSERT_TRUE(Canvases()->TryGetTutorialCanvas(canvas));
    const auto find = [&](std::string_view path) { return canvas->GetSceneObject()->GetTransform()->Find(path); };
    // What a player sees of an object: the product of the groups above it, while it is shown at all.
    const auto seen = [](const Ref<engine::Transform>& object) {
        // An inactive object counts as 0 whatever its alpha, so a speaker may be hidden by fading
        // or by deactivation.
        if (!object->GetSceneObject()->ActiveInHierarchy()) return 0.0f;
        float alpha = 1;
        // The walk goes from the object itself up to the root. A portrait at 1 under a canvas
        // group faded to 0 gives 0, which is how a fade applied to the whole canvas would show up.
        for (engine::Transform* at = object.Get(); at; at = at->Parent().Get()) {
            Ref<engine::CanvasGroup> group;
            if (at->GetSceneObject()->TryGetComponent(group)) alpha *= group->Alpha();
        }
        return alpha;
    };
    Settle();
    EXPECT_FLOAT_EQ(seen(find("SafeArea/Box/Line")), 1);
    EXPECT_FLOAT_EQ(seen(find("SafeArea/Left/Portrait")), 1);
    // Each round is one tap: the first brings the right speaker in for L2, the second brings the
    // left one back for L3.
    for (const auto& [shown, gone] :
         {std::pair{"SafeArea/Right", "SafeArea/Left"}, std::pair{"SafeArea/Left", "SafeArea/Right"}}) {
        canvas->RunDialogue();
        Settle();
        // The line's text is shared by both speakers, so it has to stay fully visible whichever of
        // them leaves.
        EXPECT_FLOAT_EQ(seen(find("SafeArea/Box/Line")), 1) << shown;
        EXPECT_FLOAT_EQ(seen(find(Concat(shown, "/Portrait"))), 1) << shown;
        EXPECT_FLOAT_EQ(seen(find(Concat(shown, "/Name"))), 1) << shown;
        EXPECT_EQ(seen(find(Concat(gone, "/Portrait"))), 0) << gone;
    }
    Close<TutorialDialogueCanvas>();
}

/// A hub stage of one step, played by a real player over the real canvases.
class TutorialStageTest : public TutorialCanvasTest {
protected:
    // Runs a stage that holds only `step` and returns its player after two frames, with the step
    // under way. The name StageA matters: it links the stage to the token in the fixture's table
    // and is also the name under which the menu queue is held.
    Ref<QuorTutorialPlayer> Play(const Ref<TutSuite::TutorialStep>& step) {
        const auto stage = Cast<QuorTutorialStage>(test::BuildAsset("{ QuorTutorialStage: {} }", "StageA"));
        test::SetField(*stage, "m_Steps", std::vector<Ref<TutSuite::TutorialStep>>{step});
        const TutSuite::TutorialManager::Stages stages{stage};
        Director::GetOrCreate<QuorTutorialManager>()->Initialize(&stages);
        const auto player = Director::GetOrCreate<QuorTutorialPlayer>();
        player->TryPlay();
        Step(2);
        return player;
    }
    static SOTutorialWidgetIDSet WidgetID(const std::string& name) {
        SOTutorialWidgetIDSet id;
        id.m_Value = Cast<SOTutorialWidgetID>(test::BuildAsset("{ SOTutorialWidgetID: {} }", name));
        return id;
    }
    // A step that waits for the widget of this ID and ends when it is pressed. Its commands stop
    // the menu queue and block input, and none of them undoes that, so letting go is left to the
    // stage's own ending.
    static Ref<ButtonStep> PressStep(const SOTutorialWidgetIDSet& id) {
        const auto step = Cast<ButtonStep>(test::BuildAsset("{ ButtonStep: {} }", "Press"));
        test::SetField(*step, "m_ID", id);
        test::SetField(*step, "m_PreStartCommands", TutSuite::Commands{{New<StopMenuQueueCommand>()}});
        test::SetField(*step, "m_StartCommands", TutSuite::Commands{{New<DisableUIInputCommand>()}});
        return step;
    }
    static bool Owned() { return QuorAccount::Inventory()->HasKey("Tok_A"); }
    static bool QueueHeld() { return Menus()->IsQueueStoppedBy("StageA"); }
};

TEST_F(TutorialStageTest, AStepWhoseWidgetNeverComesGivesUpItsStageAndLetsGoOfTheHub) {
    const auto player = Play(PressStep(WidgetID("Widget_Missing")));
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_TRUE(QueueHeld());
    // The widget is still missing, yet the queue is held and a canvas is open: the step's commands
    // have run before the wait is over. This is what giving up has to undo.
    EXPECT_TRUE(Canvases()->IsTutorialOpen());

    // Half a second beyond the limit leaves room for the frame on which the wait runs out.
    StepFor(TutorialWidgetManager::WIDGET_WAIT_SECONDS + 0.5f);
    EXPECT_FALSE(player->IsPlaying());
    // Giving up is not finishing, so no token is granted.
    EXPECT_FALSE(Owned());
    EXPECT_FALSE(QueueHeld());
    Settle();
    EXPECT_FALSE(Canvases()->IsTutorialOpen()) << "the back key works for menus again";
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("Widget_Missing never came")));

    // The stage waits for the next player rather than block this one again.
    player->TryPlay();
    Step(3);
    // The token is still missing, so the refusal to play again can't come from the inventory; the
    // player remembers the stage it gave up.
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(TutorialStageTest, AWidgetThatComesLateIsPressedToEndTheStep) {
    const SOTutorialWidgetIDSet id = WidgetID("Widget_Late");
    const auto player = Play(PressStep(id));
    // A menu queued while the stage holds the queue waits for the stage's end.
    m_Listener->Log.clear();
    // The popup's callback writes "close" to the log, so that entry marks the moment the queued
    // menu got its turn.
    Menus()->EnqueueMenu<QueueCallbackPopup>(MenuManager::QueuePriority::Medium,
                                             New<QueueCallbackPopupData>(Bind(m_Listener, &Listener::OnClose), true));
    // One second passes with no widget, which must stay below the wait limit or the stage would
    // give up first.
    StepFor(1);
    const auto button = test::BuildObject(R"({ rect: { size: [300, 120] }, Image: {}, Button: {} })");
    const auto widget = button->AddComponent<TutorialWidget>();
    // From here on the widget carries the ID the step is waiting for, and the next frames let the
    // step find it.
    widget->Initialize(id, nullptr);
    Step(2);
    Ref<TutorialButtonCanvas> canvas;
    ASSERT_TRUE(Canvases()->TryGetTutorialCanvas(canvas));
    EXPECT_EQ(canvas->TutorialCanvasState(), TutorialCanvas::State::Opening);
    EXPECT_THAT(m_Listener->Log, testing::Not(testing::Contains("close"))) << "the queued menu waits";
    // The button was built without a canvas of its own. The tutorial adds one to lift it, and the
    // last check makes sure it is removed again.
    EXPECT_EQ(button->GetComponent<engine::Canvas>()->SortOrder(), 4500) << "the widget is lifted above the layer";

    // Closing the button canvas directly stands for the press that ends the step.
    canvas->OnClose();
    Step(3);
    Settle();
    EXPECT_FALSE(player->IsPlaying());
    // Unlike a stage that gives up, one that reaches its end grants its token.
    EXPECT_TRUE(Owned());
    EXPECT_FALSE(QueueHeld()) << "a stage that ends holding the queue lets it go";
    EXPECT_THAT(m_Listener->Log, testing::Contains("close")) << "the queued menu opened after the stage";
    EXPECT_FALSE(Canvases()->IsTutorialOpen());
    EXPECT_FALSE(button->GetComponent<engine::Canvas>());
}

TEST_F(TutorialStageTest, AStageThatGoesInTheMiddleLetsGoOfTheQueue) {
    const auto player = Play(PressStep(WidgetID("Widget_Missing")));
    // The hold is confirmed first; without it the final check would pass even if nothing had been
    // released.
    ASSERT_TRUE(QueueHeld());
    // The state changes: the player goes, and its stage copy with it.
    Director::Destroy<QuorTutorialPlayer>();
    Step(2);
    EXPECT_FALSE(QueueHeld());
    // Being cut short doesn't count as completion, so the account gets no token for the stage.
    EXPECT_FALSE(Owned());
}

} // namespace
