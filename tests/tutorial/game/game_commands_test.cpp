/*
 * Builds the game's tutorial commands and conditions from JSON, as content would, then runs them
 * directly and checks the account, the clock, the input block, scene objects or toasts that they
 * act on. No stage or player takes part: a test calls Evaluate, or Execute and CleanUp, itself and
 * steps frames where an effect needs them. Failures are read from the error log or caught as
 * exceptions.
 */
#include "tutorial/game/game_commands.h"

#include "account/quor_account.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/json.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"
#include "meta/talents/talent_data.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"
#include "tutorial/engine/tutorial_utility.h"
#include "tutorial/game/game_conditions.h"
#include "tutorial/game/tutorial_token_db.h"
#include "tutorial/game/tutorial_token_unlockable.h"
#include "ui/toasts/toast_overlay_menu.h"
#include "ui/util/input_behaviours.h"

namespace {

using TutorialGameCommandsTest = MenuTest;

/// A command or condition as content writes it, with these fields in JSON.
template <class T>
Ref<T> Make(std::string_view fields = "") {
    // Wraps the fields in an object under the type's name: "TimeScale": 0.5 becomes {"<type
    // name>": {"TimeScale": 0.5} }. Without fields the inner object is empty, and the type keeps
    // its defaults.
    const auto json = engine::Json::Parse(Concat(R"({")", TypeOf<T>().Name(), R"(": {)", fields, "} }"));
    return engine::FromJson<Ref<T>>(json, engine::ReadOptions::Authored());
}

TEST_F(TutorialGameCommandsTest, TheAccountsCountOfAnItemComparesByItsOperator) {
    test::LoadAccountTables();
    test::CreateAccount({{"Account_Level", 1}, {"Cur_Soft", 3}});
    EXPECT_TRUE(Make<InventoryHasKeyTutorialCondition>()->Evaluate()) << "the defaults: exactly one account level";
    // The account holds exactly the 3 that are asked for, so the operators that include equality
    // hold and the two strict ones fail.
    for (const auto& [op, holds] : std::vector<std::pair<const char*, bool>>{
             {"Equal", true}, {"Greater", false}, {"GreaterOrEqual", true}, {"Less", false}, {"LessOrEqual", true}}) {
        EXPECT_EQ(Make<InventoryHasKeyTutorialCondition>(
                      Concat(R"("Key": "Cur_Soft", "Quantity": 3, "Operator": ")", op, R"(")"))
                      ->Evaluate(),
                  holds)
            << op;
    }
    // An item that the account does not have counts as 0, so comparing it with 0 by the default
    // operator holds.
    EXPECT_TRUE(Make<InventoryHasKeyTutorialCondition>(R"("Key": "Nothing", "Quantity": 0)")->Evaluate());
    EXPECT_FALSE(Make<GameStateTutorialCondition>(R"("State": "InGame")")->Evaluate()) << "no state has every flag";
    EXPECT_TRUE(Make<GameStateTutorialCondition>()->Evaluate());
    EXPECT_TRUE(Make<MenuQueueEmptyTutorialCondition>()->Evaluate());
}

TEST_F(TutorialGameCommandsTest, OverlappingTimeScalesEachEndOnlyTheirOwn) {
    const auto slow = Make<SetTimeScaleCommand>(R"("TimeScale": 0.5)");
    const auto stop = Make<SetTimeScaleCommand>(R"("TimeScale": 0)");
    slow->Execute();
    stop->Execute();
    Step(2);
    // The command that started first also ends first, so the scales cannot be handled as a stack:
    // taking off the latest entry here would remove the pause and leave 0.5.
    slow->CleanUp();
    Step(2);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the other step still pauses the game";
    stop->CleanUp();
    Step(2);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(TutorialGameCommandsTest, SimpleCommandsDoAndUndoTheirOneThing) {
    // The block on input is static and outlasts the command, so CleanUp has to lift it.
    const auto input = Make<DisableGameInputCommand>();
    input->Execute();
    EXPECT_TRUE(Core::UI::InterceptInputBehaviour::IgnoreInput());
    input->CleanUp();
    EXPECT_FALSE(Core::UI::InterceptInputBehaviour::IgnoreInput());

    // Chapters are counted from 1 in content and from 0 in the list, so 0 becomes index -1 and is
    // reported. The floor command below ends at -1 with its defaults.
    Make<TutorialScrollToChapterCommand>(R"("WantedChapter": 0)")->Execute();
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("no valid chapter index: [-1]")));
    Make<TutorialScrollToDungeonFloorCommand>()->Execute();
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("no valid dungeon floor index: [-1]")));

    const auto hide = Make<TutorialSetGOCommand>(R"("GameObjectName": "Nowhere")");
    EXPECT_THROW(hide->Execute(), std::exception) << "a developer error in a development build";
}

TEST_F(TutorialGameCommandsTest, AnUnlockableFollowsTheTokensThatItNames) {
    test::LoadAccountTables();
    test::CreateAccount({{"Key_Tutorial_Intro", 1}});
    const auto root = test::BuildObject("{ /On: {}, /Off: {} }");
    const Ref<engine::SceneObject> on = root->GetTransform()->Find("On")->GetSceneObject();
    const Ref<engine::SceneObject> off = root->GetTransform()->Find("Off")->GetSceneObject();
    const auto unlockable = root->AddComponent<TutorialTokenUnlockable>();
    // Sets the fields and switches the component off and on, because it takes in new fields when
    // it is enabled. Exactly one of the two objects may be active afterwards, so the state of On
    // is the whole answer.
    const auto shows = [&](TutorialTokenUnlockable::Logic logic, std::vector<std::string> tokens) {
        test::SetField(*unlockable, "m_Requires", logic);
        test::SetField(*unlockable, "m_Tokens", std::move(tokens));
        test::SetField(*unlockable, "m_Unlocked", std::vector{on});
        test::SetField(*unlockable, "m_Locked", std::vector{off});
        unlockable->SetEnabled(false);
        unlockable->SetEnabled(true);
        EXPECT_NE(on->ActiveSelf(), off->ActiveSelf());
        return on->ActiveSelf();
    };
    using Logic = TutorialTokenUnlockable::Logic;
    EXPECT_TRUE(shows(Logic::All, {})) << "all of none";
    // The account owns Intro but not Hub: one of two is enough for Any and too little for All.
    EXPECT_TRUE(shows(Logic::Any, {"Key_Tutorial_Intro", "Key_Tutorial_Hub"}));
    EXPECT_FALSE(shows(Logic::All, {"Key_Tutorial_Intro", "Key_Tutorial_Hub"}));
    // The component still has All with both tokens from the last call. Giving the missing one must
    // switch the objects without another round of disabling and enabling.
    TutSuite::Utility::GiveToken(TutorialTokenDB::Get("Key_Tutorial_Hub"), false);
    EXPECT_TRUE(on->ActiveSelf()) << "a grant is heard while enabled";
}

TEST_F(TutorialGameCommandsTest, AToastWithoutTextsShowsItsRelicPieceAndAnUnknownPieceShowsNothing) {
    test::LoadStarterTables();
    test::StartContent();
    // Gives an empty string when no title is shown, so "no toast" and "toast gone" can be checked
    // in the same way as a text.
    const auto shownTitle = [] {
        const auto title = FindShown(Menu<ToastOverlayMenu>(), "Title");
        return title ? title->GetComponent<engine::Text>()->GetText() : std::string();
    };
    Make<TutorialToastCommand>(R"("TalentID": "NoSuchPiece")")->Execute();
    Settle();
    EXPECT_EQ(shownTitle(), "");

    // No title is given, so the name of the talent has to fill it. The toast lasts 2 s, and the 3
    // s stepped below are enough for it to leave.
    Make<TutorialToastCommand>(R"("TalentID": "Orvane01", "ToastDuration": 2)")->Execute();
    Settle();
    EXPECT_EQ(shownTitle(), TalentDB::Get("Orvane01")->LocalizedName());
    EXPECT_TRUE(FindShown(Menu<ToastOverlayMenu>(), "RelicToast")) << "the relic's own widget";
    StepFor(3);
    EXPECT_EQ(shownTitle(), "");
}

} // namespace
