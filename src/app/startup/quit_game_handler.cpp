/*
 * Quit opens a confirmation menu with this component's localized texts, and accepting it runs
 * QuitGame, which ends the application with exit code 0.
 */
#include "app/startup/quit_game_handler.h"

#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

QUOR_REGISTER(QuitGameHandler) {
    QUOR_FIELDS(m_Title, m_Accept, m_Reject, m_Message);
}

void QuitGameHandler::Quit() const {
    const auto question = New<ConfirmationData>();
    question->LocalizedTitle = m_Title.ToString();
    question->LocalizedMessage = m_Message.ToString();
    question->LocalizedAcceptText = m_Accept.ToString();
    question->LocalizedRejectText = m_Reject.ToString();
    question->ShowAcceptButton = true;
    question->ShowRejectButton = true;
    question->AcceptIsDestructive = true;
    // Handed over as a callback, so Quit returns while the application still runs. QuitGame is
    // static and needs no living handler when the click comes.
    question->OnAcceptClicked = QuitGame;
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(question);
}

void QuitGameHandler::QuitGame() {
    engine::Application::Quit(0);
}
