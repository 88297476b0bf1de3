/*
 * Subscribes to menu and SDK messages and turns them into changes of language, access button and
 * game state. An opened menu or a hidden SDK overlay leads to a fresh decision about the button,
 * based on the current state and not on the message. A change of user first sets the language and
 * then, unless it is a first login, clears the account record and requests the account link state.
 * The public handlers do nothing outside a Tavorin build.
 */
#include "platform/tavorin/quor_tavorin_event_director.h"

#include "account/account_record.h"
#include "account/link/account_link_state_transition.h"
#include "app/states/game_state_manager.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/text/localizer.h"
#include "platform/social/social_authenticator.h"
#include "platform/tavorin/tavorin_manager.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_message.h"

using engine::Localizer;

QUOR_REGISTER(QuorTavorinEventDirector) {
    type.Mark(PersistentDirector{});
}

namespace {

/// By exact class: a subclass is not listed.
constexpr std::array<std::string_view, 1> TAVORIN_BUTTON_MENU_TYPES{"AccountSettingsMenu"};

template <class... Pieces>
void Log(const Pieces&... pieces) {
    engine::Log::Info(Concat("[QuorTavorinEventDirector] ", pieces...));
}

// `Exists()` comes first because there may be no manager yet; that counts as no open tutorial.
bool IsTutorialOpen() {
    return Tutorial::TutorialCanvasManager::Exists() && Tutorial::TutorialCanvasManager::Instance()->IsTutorialOpen();
}

// The opened menu is ignored, since the decision rests on whichever menu is on top.
void OnMenuOpened(GameMenu&) {
    QuorTavorinEventDirector::HandleTavorinToggleButton();
}

void OnTavorinUIHidden(const NullMessageData&) {
    QuorTavorinEventDirector::HandleTavorinToggleButton();
}

// The language is applied before the state change is requested, and also on a first login, where
// `OnUserChange` returns early.
void OnTavorinUserChange(const TavorinMessage::TavorinUserData& data) {
    QuorTavorinEventDirector::SetupLanguage(data.LanguageCode);
    QuorTavorinEventDirector::OnUserChange(data.IsFirstLogin);
}

} // namespace

void QuorTavorinEventDirector::OnCreate() {
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, &OnMenuOpened);
    TavorinMessage::RegisterAction(TavorinMessage::Type::UIHidden, &OnTavorinUIHidden);
    TavorinMessage::RegisterAction(TavorinMessage::Type::UserChange, &OnTavorinUserChange);
}

// Mirrors `OnCreate` pair by pair: a handler added there needs the same type and function here.
void QuorTavorinEventDirector::OnDestroy() {
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, &OnMenuOpened);
    TavorinMessage::DeregisterAction(TavorinMessage::Type::UIHidden, &OnTavorinUIHidden);
    TavorinMessage::DeregisterAction(TavorinMessage::Type::UserChange, &OnTavorinUserChange);
}

void QuorTavorinEventDirector::SetupLanguage(std::string_view languageCode) {
    Log("SetupLanguage start");
    if (!GameUtil::IsTavorinBuild() || languageCode.empty()) return;

    const std::string language = Localizer::LanguageForCode(languageCode);
    // An unknown code is reported to developers and the current language stays.
    if (language.empty()) {
        return Core::DebugUtil::DevException(
            Concat("[QuorTavorinEventDirector] The language ", languageCode, " is not supported"));
    }

    const std::string current = Localizer::CurrentLanguage();
    Log("Setting language\n Current[language:", current, "]\n New[Code:", languageCode, " language:", language, "]");
    // Languages are compared, not codes: two codes that map to the same language cause no second
    // switch.
    if (current != language) {
        Log("Changing language\n New[Code:", languageCode, " Language:", language, "]");
        Localizer::SetCurrentLanguage(language);
    }
    Log("SetupLanguage end");
}

// The button shows only in the main menu state, with a listed menu on top and no tutorial open.
// Every other case passes false, so opening another menu above `AccountSettingsMenu` hides it
// again.
void QuorTavorinEventDirector::HandleTavorinToggleButton() {
    if (!GameUtil::IsTavorinBuild()) return;
    TavorinManager::Instance()->ToggleButton(GameStateManager::IsGameState(GameState::MainMenu) &&
                                             ShouldShowButtonForCurrentTopMenu() && !IsTutorialOpen());
}

bool QuorTavorinEventDirector::ShouldShowButtonForCurrentTopMenu() {
    // Without a manager or a top menu the answer is false, so the button stays hidden.
    if (!MenuManager::Exists()) return false;
    const auto top = MenuManager::Instance()->TopMenu();
    return top && ContainsItem(TAVORIN_BUTTON_MENU_TYPES, top->TypeName());
}

void QuorTavorinEventDirector::OnUserChange(bool isFirstLogin) {
    // A first login keeps the account record. A change that arrives during account linking is
    // ignored, so linking is not requested a second time.
    if (!GameUtil::IsTavorinBuild() || isFirstLogin || GameStateManager::IsGameState(GameState::AccountLink)) return;
    // Cleared before the request, so the link state does not start from the previous user's
    // record.
    AccountRecordDirector::Instance()->ClearAccountRecord();
    GameStateManager::RequestState(GameState::AccountLink,
                                   New<AccountLinkStateTransition::Context>(SocialAuthenticatorType::Tavorin));
}
