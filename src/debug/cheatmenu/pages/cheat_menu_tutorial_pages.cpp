/*
 * Draws two debug pages in immediate mode, so each pass rebuilds its buttons from the current
 * state. The tutorial page grants stage tokens through TutSuite::Utility, from the running stage
 * alone up to the whole token database, and asks the tutorial manager which tokens are already
 * held. The dialogue page lists the dialogue collections, opens the picked one on the tutorial
 * canvas and closes the cheat menu. It also hands the canvas a callback that takes the dialogue
 * down again.
 */
#include "debug/cheatmenu/pages/cheat_menu_tutorial_pages.h"

#include <vector>

#include "core/services/director.h"
#include "core/util/gui_util.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "tutorial/canvas/tutorial_dialogue.h"
#include "tutorial/engine/tutorial_manager.h"
#include "tutorial/engine/tutorial_token.h"
#include "tutorial/engine/tutorial_utility.h"
#include "tutorial/game/tutorial_token_db.h"

QUOR_REGISTER(CheatMenuTutorialPage) {}
QUOR_REGISTER(CheatMenuDialoguePage) {}

using engine::Gui;
using TutSuite::ITutorialToken;

namespace {

constexpr float ChainTitleSize = 15;
constexpr float DialogueSpace = 5;

// The skin's style is copied by value, so the changes here don't reach other labels. Without
// wrapping, a long token ID stays on one line.
engine::GuiStyle ItemStyle() {
    engine::GuiStyle style = Gui::Skin().Label;
    style.WordWrap = false;
    return style;
}

engine::GuiStyle ChainTitleStyle() {
    engine::GuiStyle style = Gui::Skin().Label;
    style.Alignment = engine::TextAnchor::MiddleLeft;
    style.Padding = 0;
    style.FontSize = ChainTitleSize;
    return style;
}

} // namespace

// ---- Tutorial ----------------------------------------------------------------------------------------------------

void CheatMenuTutorialPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    if (Gui::Button("Skip All")) {
        // A vector of TutorialTokenData refs does not convert to one of ITutorialToken refs, so
        // the list is built element by element.
        std::vector<Ref<ITutorialToken>> all;
        for (const Ref<TutorialTokenData>& token : TutorialTokenDB::GetValues()) all.push_back(token);
        TutSuite::Utility::GiveTokens(all, true);
    }
    const Ref<QuorTutorialManager> tutorial = Director::Get<QuorTutorialManager>();
    // "Skip All" is drawn above this check because it needs only the token database. Everything
    // below reads the manager.
    if (!tutorial) return;
    if (const Ref<ITutorialToken> current = tutorial->CurrentStage()) {
        if (Gui::Button(Concat("Skip Current (", current->ID(), ")"))) TutSuite::Utility::GiveToken(current, true);
    }
    const engine::GuiStyle item = ItemStyle();
    const engine::GuiStyle title = ChainTitleStyle();
    const auto column = Core::GUIUtil::UsableVertical::Use();
    for (const auto& [key, tokens] : tutorial->GetAllChains()) {
        Gui::Label(Concat("Chain ", key), &title);
        // Stays true only when no token of the chain is missing, so a chain without tokens also
        // reads as complete.
        bool complete = true;
        for (const Ref<ITutorialToken>& token : tokens) {
            // A held token is a plain label and a missing one a button. With A held and B and C
            // missing, the chain shows label A, buttons B and C, then "Skip Chain".
            if (tutorial->HasToken(token)) {
                Gui::Label(token->ID(), &item);
                continue;
            }
            complete = false;
            if (Gui::Button(token->ID())) TutSuite::Utility::GiveTokens(tutorial->GetStagesBefore(token, true), true);
        }
        if (complete) {
            Gui::Label("Chain Complete", &item);
        } else if (Gui::Button("Skip Chain")) {
            TutSuite::Utility::GiveTokens(tokens, true);
        }
    }
}

// ---- Dialogue ----------------------------------------------------------------------------------------------------

void CheatMenuDialoguePage::DrawGUI() {
    for (const Ref<DialogueDataCollection>& dialogue : DialogueDataDB::GetCollections()) {
        if (Gui::Button(dialogue->CollectionID())) {
            Tutorial::TutorialCanvasManager::Instance()->OpenTutorialCanvas<Tutorial::TutorialDialogueCanvas>(
                New<Tutorial::TutorialDialogueData>(dialogue, 0.0f, engine::Bind(this, &CheatMenuDialoguePage::OnClose),
                                                    nullptr, nullptr, nullptr));
            Close();
        }
        Gui::Space(DialogueSpace);
    }
}

void CheatMenuDialoguePage::OnClose() {
    // The callback runs later than the draw that bound it, so the manager's existence is checked
    // before Instance is used.
    if (Tutorial::TutorialCanvasManager::Exists())
        Tutorial::TutorialCanvasManager::Instance()->CloseCanvas<Tutorial::TutorialDialogueCanvas>();
}
