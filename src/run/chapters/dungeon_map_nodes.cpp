/*
 * Sets how the stops on the dungeon map look: their size, colours, icons and animations, for floor
 * nodes and the chapter node. A floor gets its numbers and state in Initialize, which applies a
 * locked, completed or current look. Selecting a node puts a highlight over that look, and
 * deselecting works the node colour out again from the lock flag. Awake hands the scene object to
 * the animation controllers that the looks and the selection methods then play or stop.
 */
#include "run/chapters/dungeon_map_nodes.h"

#include "account/prefs/account_prefs.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "ui/buttons/uber_button.h"
#include "ui/util/ui_util.h"

namespace {

// Both controllers were initialized on the same scene object, so the old one stops before the new
// one starts and the two don't run at once.
void SwitchAnimation(RizevController& from, RizevController& to) {
    from.Stop();
    to.Play();
}

} // namespace

QUOR_REGISTER(DungeonMapNode) {}

void DungeonMapNode::Select() {
    GetTransform()->SetLocalScale({2, 2, 2});
}

void DungeonMapNode::Deselect() {
    GetTransform()->SetLocalScale({1, 1, 1});
}

QUOR_REGISTER(DungeonMapFloorNode) {
    QUOR_FIELDS(m_NodeContainerRight, m_NodeContainerLeft, m_NodeIconRight, m_NodeIconLeft, m_PathRight, m_PathLeft,
                m_Billboard, m_BillboardBG, m_FloorText, m_KeyIcon, m_CheckmarkIcon, m_LockedIcon, m_SelectedNodeColor,
                m_LockedNodeColor, m_CompletedNodeColor, m_LockedPathColor, m_UnlockedPathColor, m_SelectedController,
                m_DeselectedController, m_LockedStateController, m_UnlockStateController, m_CompletedStateController,
                m_CurrentStateController);
}

// The controllers are created with the node, so none is null here, but they have no scene object
// to act on until this runs.
void DungeonMapFloorNode::Awake() {
    for (const auto& controller : {m_SelectedController, m_DeselectedController, m_LockedStateController,
                                   m_UnlockStateController, m_CompletedStateController, m_CurrentStateController})
        controller->Initialize(GetSceneObject());
    SetPathColors();
}

// The lock wins over completion: a floor that isn't open gets the locked look even when completed
// is true. The billboard is hidden first, and only the two open looks show it again, so a locked
// floor stays without one.
void DungeonMapFloorNode::Initialize(int chapterNumber, int floorNumber, bool open, bool completed) {
    m_ChapterNumber = chapterNumber;
    m_FloorNumber = floorNumber;
    m_Locked = !open;
    m_Completed = completed;
    UIUtil::SetShown(m_Billboard, false);
    // Floor 1 is the start of the path, so no piece leads to it.
    if (floorNumber == 1) {
        UIUtil::SetShown(m_PathLeft, false);
        UIUtil::SetShown(m_PathRight, false);
    }
    // Floors alternate sides by parity: floor 3 uses the left container and floor 4 the right one,
    // which gives the path its zig-zag.
    const bool odd = floorNumber % 2 != 0;
    UIUtil::SetShown(m_NodeContainerLeft, odd);
    UIUtil::SetShown(m_NodeContainerRight, !odd);
    UIUtil::SetShown(m_LockedIcon, m_Locked);
    if (m_Locked)
        SetLockedLook();
    else if (m_Completed)
        SetCompletedLook();
    else
        SetCurrentLook();
}

void DungeonMapFloorNode::SetLockedLook() {
    SetNodeColor(m_LockedNodeColor);
    SetPathUnlock(0);
}

void DungeonMapFloorNode::SetCompletedLook() {
    SetOpenLook(true);
    m_CompletedStateController->Play();
}

// Changes the look without changing the lock. SetOpenLook clears m_Locked through Unlock, so the
// flag is kept aside and put back: a floor that was locked still reports Locked() afterwards,
// though its lock icon is gone, until Unlock is called on its own.
void DungeonMapFloorNode::SetCurrentLook() {
    const bool locked = m_Locked;
    SetOpenLook(false);
    m_Locked = locked;
    m_CurrentStateController->Play();
}

// Shared by the completed and current looks. The checkmark and the key exclude each other:
// completed shows the checkmark, current the key. The label joins chapter and floor, so chapter 2,
// floor 5 reads "2-5".
void DungeonMapFloorNode::SetOpenLook(bool completed) {
    SetNodeColor(m_CompletedNodeColor);
    SetPathUnlock(1);
    UIUtil::SetShown(m_CheckmarkIcon, completed);
    Unlock();
    UIUtil::SetShown(m_KeyIcon, !completed);
    if (m_FloorText) m_FloorText->SetText(std::to_string(m_ChapterNumber) + "-" + std::to_string(m_FloorNumber));
    UIUtil::SetShown(m_Billboard, true);
}

void DungeonMapFloorNode::Unlock() {
    m_Locked = false;
    UIUtil::SetShown(m_LockedIcon, false);
}

// The highlight colour goes on last and covers the colour of the floor's state, which is not
// stored anywhere; Deselect has to derive it again.
void DungeonMapFloorNode::Select() {
    DungeonMapNode::Select();
    SwitchAnimation(*m_DeselectedController, *m_SelectedController);
    SetNodeColor(m_SelectedNodeColor);
}

void DungeonMapFloorNode::Deselect() {
    DungeonMapNode::Deselect();
    SwitchAnimation(*m_SelectedController, *m_DeselectedController);
    // Current and completed floors share one colour, so the lock flag alone decides. Calling
    // Unlock on a selected floor therefore changes the colour it falls back to.
    SetNodeColor(m_Locked ? m_LockedNodeColor : m_CompletedNodeColor);
}

void DungeonMapFloorNode::SetNodeColor(Color color) {
    for (const auto& image : {m_BillboardBG, m_NodeIconLeft, m_NodeIconRight}) {
        if (image) image->SetColor(color);
    }
}

// Takes 0 for locked to 1 for unlocked. With the default colours, 0 gives mid grey and 1 gives
// black. Both sides are set, whichever one is shown, and repeated calls replace the earlier
// override.
void DungeonMapFloorNode::SetPathUnlock(float unlock) {
    for (const auto& path : {m_PathLeft, m_PathRight}) {
        if (!path) continue;
        path->Overrides.Floats.insert_or_assign("_Unlock", unlock);
        // The lit shader knows no unlock blend, so the path's own colour shows it as well.
        path->Overrides.Colors.insert_or_assign(std::string(engine::Material::ColorProperty),
                                                Lerp(m_LockedPathColor, m_UnlockedPathColor, unlock));
    }
}

// These are the two ends of the blend; SetPathUnlock sets where between them the path stands.
void DungeonMapFloorNode::SetPathColors() {
    for (const auto& path : {m_PathLeft, m_PathRight}) {
        if (!path) continue;
        path->Overrides.Colors.insert_or_assign("_LockedColor", m_LockedPathColor);
        path->Overrides.Colors.insert_or_assign("_UnlockedColor", m_UnlockedPathColor);
    }
}

QUOR_REGISTER(DungeonMapChapterNode) {
    QUOR_FIELDS(m_ChapterImage, m_NodeButton, m_BannerText, m_BannerBackground, m_SelectedController,
                m_DeselectedController, m_SelectedColor, m_UnselectedColor);
}

void DungeonMapChapterNode::Awake() {
    m_SelectedController->Initialize(GetSceneObject());
    m_DeselectedController->Initialize(GetSceneObject());
    if (m_NodeButton) m_NodeButton->RegisterOnActivePressed(Bind(this, &DungeonMapChapterNode::OnPressed));
}

// Each press adds one to a counter kept per chapter, so a stored 4 becomes 5. The key is built
// from m_ChapterID, which Initialize must have set.
void DungeonMapChapterNode::OnPressed() {
    const std::string key = m_ChapterID + "_MilestoneProgress";
    AccountPrefs::SetInt(key, AccountPrefs::GetInt(key) + 1);
}

void DungeonMapChapterNode::Initialize(const std::string& chapterID) {
    m_ChapterID = chapterID;
    const Ref<ChapterData> chapter = ChapterDataDB::GetOrDefault(chapterID);
    if (chapter && m_ChapterImage) m_ChapterImage->SetSprite(chapter->SpriteName());
    if (m_BannerText) {
        // The banner counts from 1, so campaign index 2 shows as 3. A missing chapter takes -1 and
        // shows as 0.
        const int index = chapter ? CampaignDB::CampaignIndexForChapter(*chapter) : -1;
        LocUtil::LocalizeAndAssignText(m_BannerText, "DungeonData_Playback_Generic", index + 1);
    }
    GetSceneObject()->SetActive(true);
    // Ends in the unselected look, so a node still enlarged and highlighted from an earlier map
    // goes back to normal.
    Deselect();
}

void DungeonMapChapterNode::Select() {
    DungeonMapNode::Select();
    SwitchAnimation(*m_DeselectedController, *m_SelectedController);
    if (m_BannerBackground) m_BannerBackground->SetColor(m_SelectedColor);
}

void DungeonMapChapterNode::Deselect() {
    DungeonMapNode::Deselect();
    SwitchAnimation(*m_SelectedController, *m_DeselectedController);
    if (m_BannerBackground) m_BannerBackground->SetColor(m_UnselectedColor);
}

QUOR_REGISTER(DungeonMapConnector) {}
