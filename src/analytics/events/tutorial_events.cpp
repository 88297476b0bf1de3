/*
 * Reports tutorial steps, dialogues and narrative scenes as analytics events. The start of a step
 * only begins a timer, and the end of the step stops it and sends one event with the duration, the
 * position in the tutorial and, inside a battle, the context of the run. Dialogues are reported
 * once, on completion, while a narrative scene sends one event at its start and one at its end
 * from the same base attributes. SubscribeTutorialEvents connects the handlers.
 */
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "app/states/game_state_manager.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "tutorial/battle/narrative_menu.h"
#include "tutorial/engine/tutorial_message.h"
#include "tutorial/engine/tutorial_step.h"
#include "tutorial/game/tutorial_token_db.h"

namespace {

// This name is also the key of the step's timer, so the start and end handlers must both take it
// from here. Two steps of the same name that overlap would share one timer.
const std::string& GetStepName(const TutSuite::StepData& step) {
    return step.Step()->Name();
}

void OnTutorialStepStart(const TutSuite::StepData& step) {
    AnalyticsManager::Instance()->BeginTimedEvent(GetStepName(step));
}

/// Where a step inside a run belongs: whether the run was resumed, and the run's context.
void AddBattleAttributes(AnalyticAttributes& attributes) {
    // Outside a battle neither key is added, so their absence tells such a step from one in a
    // battle whose context is unknown, which has NA.
    if (!GameStateManager::IsGameState(GameState::Battle)) return;
    attributes["s__onboarding_status"] = AccountPrefs::Resumed() ? "retry" : "regular";
    // Both the battle and its context can be missing, even in the battle state, so each is tested
    // before use.
    const auto battle = Director::Get<AccountBattle>();
    const Ref<BattleContext> context = battle ? battle->Context() : nullptr;
    attributes["s__context_uuid"] = context ? context->AnalyticsUUID : std::string(AnalyticsUtil::NA);
}

void OnTutorialStepEnd(const TutSuite::StepData& step) {
    Ref<TutorialTokenData> token;
    // A step whose token is not in the table is not reported, as the step name of the event comes
    // from that token.
    if (!TutorialTokenDB::TryGet(step.TokenID(), token)) return;
    // The index counts from zero and is sent counting from one. In a tutorial of three steps the
    // last has index 2, so n is 3, equals the count and marks the step as completed.
    const int32_t n = step.StepIndex() + 1;
    const int32_t c = step.StepCount();
    const int32_t g = step.GiveTokenAfterStep();
    const int32_t order = TutorialTokenDB::GetCompletedTutorialStagesCount() + (g < 1 || n <= g + 1 ? 1 : 0);
    const auto manager = AnalyticsManager::Instance();
    AnalyticAttributes attributes{
        {"s__step_name", token->AnalyticsID()},
        {"s__sub_step_name", GetStepName(step)},
        {"i32__sub_step_index", n},
        {"i32__sub_step_count", c},
        {"i32__sub_step_duration", manager->EndTimedEvent(GetStepName(step))},
        {"b__step_completed", n == c},
        {"i32__give_step_token", g},
        {"b__step_token_given", g >= 0 ? n >= g : n == c},
        {"i32__step_order", order},
    };
    AddBattleAttributes(attributes);
    manager->SendEvent("onboarding_step_completed", std::move(attributes));
}

// The context UUID is new for each message, so it identifies this one report and cannot link
// several dialogues. The name of the random set is sent only for a random dialogue, and is NA
// otherwise.
void OnDialogueInstanceCompleted(const AnalyticsMessage::DialogueMessage& dialogue) {
    AnalyticAttributes attributes{
        {"s__context_uuid", AnalyticsUtil::NewUUID()},
        {"s__dialogue_group_name", dialogue.DialogueDataCollectionId},
        {"i32__group_dialogue_order", dialogue.TokenQuantity},
        {"i32__group_dialogue_total", dialogue.DialogueDataCollectionSize},
        {"s__dialogue_name", dialogue.DialogueDataId},
        {"i32__dialogue_duration", dialogue.DialogueDataDuration},
        {"b__random_group", dialogue.IsRandom},
        {"s__random_dialogue_name", dialogue.IsRandom ? dialogue.DialogueSetDataSetId : std::string(AnalyticsUtil::NA)},
    };
    AnalyticsManager::Instance()->SendEvent("dialogue_instance_completed", std::move(attributes));
}

// A scene without a location gets the number -1. The start and end events both carry the menu's
// UUID, which is what allows them to be paired.
AnalyticAttributes NarrativeSceneAttributes(const NarrativeMenu& menu) {
    const Ref<LocationData>& location = menu.Location();
    return {
        {"s__narrative_scene_uuid", menu.UUID()},
        {"s__narrative_scene_id", menu.SceneID()},
        {"i32__narrative_scene_num", location ? location->GetSceneNumber() : -1},
        {"s__voice_actress", menu.VoiceActress()},
    };
}

void OnNarrativeSceneStarted(const Ref<NarrativeMenu>& menu) {
    AnalyticsManager::Instance()->SendEvent("narrative_scene_started", NarrativeSceneAttributes(*menu));
}

// The status is read only now, at the end, and the start event has no such key.
void OnNarrativeSceneEnded(const Ref<NarrativeMenu>& menu) {
    AnalyticAttributes attributes = NarrativeSceneAttributes(*menu);
    attributes["s__narrative_scene_status"] = menu->SceneStatus();
    AnalyticsManager::Instance()->SendEvent("narrative_scene_ended", std::move(attributes));
}

} // namespace

void AnalyticsManager::SubscribeTutorialEvents() {
    using Kind = TutSuite::Message::Type;
    m_Subscriptions.Add<TutSuite::Message>(Kind::TutorialStepStart, &OnTutorialStepStart);
    m_Subscriptions.Add<TutSuite::Message>(Kind::TutorialStepEnd, &OnTutorialStepEnd);
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::DialogueInstanceCompleted,
                                          &OnDialogueInstanceCompleted);
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::NarrativeSceneStarted, &OnNarrativeSceneStarted);
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::NarrativeSceneEnded, &OnNarrativeSceneEnded);
}
