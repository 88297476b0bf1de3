/*
 * Starts sandbox runs from entries of the chapter list, which hide their scene object in
 * `Initialize` and act in `OnClick`.
 */
#include "debug/sandbox/debug_chapter_list_items.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "run/account_battle.h"
#include "run/battle_context.h"

QUOR_REGISTER(SandboxListItem) {}

QUOR_REGISTER(DebugChapterListItem) {
    QUOR_FIELDS(m_ChapterID);
}

void SandboxListItem::Initialize() {
    GetSceneObject()->SetActive(false);
}

void SandboxListItem::OnClick() {
    AccountBattle::StartSandbox();
}

void DebugChapterListItem::Initialize() {
    GetSceneObject()->SetActive(false);
}

void DebugChapterListItem::OnClick() {
    // The loadout is created at the click, not at set-up.
    AccountBattle::StartNewBattle(BattleContext::CreateSandBox(Loadout::CreateForBattle(), m_ChapterID));
}
