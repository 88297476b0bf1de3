/*
 * Declares the stops that the dungeon map is made of: a common base that handles selection, a
 * floor node with its lock and completion state, a chapter node and a marker for connecting
 * pieces. Callers hold nodes by the base type, select them through its virtual methods and cast to
 * the floor type when they need a floor's number or lock. A node must be given its data through
 * Initialize before its state means anything.
 */
#pragma once

#include "engine/base/color.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class MeshRenderer;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

class SpriteLoaderBehaviour;
class UberButton;

/// A stop on the dungeon map's path; a selected one is drawn twice as large.
class DungeonMapNode : public engine::Behaviour {
    QUOR_TYPE(DungeonMapNode);

public:
    // Overrides call the base version as well, since the change of scale happens there.
    virtual void Select();
    virtual void Deselect();
};

/// One floor of the dungeon: locked, current (open but not done) or completed, with the path leading to it.
class DungeonMapFloorNode : public DungeonMapNode {
    QUOR_TYPE(DungeonMapFloorNode);

public:
    void Initialize(int chapterNumber, int floorNumber, bool open, bool completed);
    // The three look methods change what is drawn; none of them updates Completed(), which keeps
    // the value given to Initialize.
    void SetLockedLook();
    void SetCompletedLook();
    void SetCurrentLook();
    void Unlock();
    // Plays the path's unlock animation and nothing more: the lock flag and the lock icon stay as
    // they are until Unlock.
    void UnlockPath() { m_UnlockStateController->Play(); }
    // Tells only that the animation isn't playing, so it can't tell one that has ended from one
    // that was never started. Ask after UnlockPath.
    bool IsUnlockPathAnimationComplete() const { return !m_UnlockStateController->IsPlaying(); }
    void SetPathColors();

    void Select() override;
    void Deselect() override;

    int FloorNumber() const { return m_FloorNumber; }
    bool Completed() const { return m_Completed; }
    bool Locked() const { return m_Locked; }

private:
    void Awake() override;
    void SetNodeColor(Color color);
    void SetPathUnlock(float unlock);
    void SetOpenLook(bool completed);

    // One container per side of the path; Initialize shows the one that matches the floor's parity
    // and hides the other.
    Ref<engine::RectTransform> m_NodeContainerRight;
    Ref<engine::RectTransform> m_NodeContainerLeft;
    Ref<engine::Image> m_NodeIconRight;
    Ref<engine::Image> m_NodeIconLeft;
    Ref<engine::MeshRenderer> m_PathRight;
    Ref<engine::MeshRenderer> m_PathLeft;
    Ref<engine::SceneObject> m_Billboard;
    Ref<engine::Image> m_BillboardBG;
    Ref<engine::Text> m_FloorText;
    Ref<engine::SceneObject> m_KeyIcon;
    Ref<engine::SceneObject> m_CheckmarkIcon;
    Ref<engine::Image> m_LockedIcon;
    Color m_SelectedNodeColor{1, 0.92f, 0.016f, 1};
    Color m_LockedNodeColor{0.5f, 0.5f, 0.5f, 1};
    Color m_CompletedNodeColor{0, 0, 1, 1};
    Color m_LockedPathColor{0.5f, 0.5f, 0.5f, 1};
    Color m_UnlockedPathColor{0, 0, 0, 1};
    // Created together with the node, so that Awake and the look methods can use them without null
    // checks.
    Ref<RizevController> m_SelectedController = New<RizevController>();
    Ref<RizevController> m_DeselectedController = New<RizevController>();
    Ref<RizevController> m_LockedStateController = New<RizevController>();
    Ref<RizevController> m_UnlockStateController = New<RizevController>();
    Ref<RizevController> m_CompletedStateController = New<RizevController>();
    Ref<RizevController> m_CurrentStateController = New<RizevController>();
    int m_ChapterNumber = 0;
    int m_FloorNumber = 0;
    bool m_Completed = false;
    // Separate from m_Completed: a floor with both flags false is the current one, open but not
    // done.
    bool m_Locked = false;
};

/// The node of the main-campaign chapter that owns the dungeon.
class DungeonMapChapterNode : public DungeonMapNode {
    QUOR_TYPE(DungeonMapChapterNode);

public:
    void Initialize(const std::string& chapterID);
    void Select() override;
    void Deselect() override;

private:
    void Awake() override;
    void OnPressed();

    Ref<SpriteLoaderBehaviour> m_ChapterImage;
    Ref<UberButton> m_NodeButton;
    Ref<engine::Text> m_BannerText;
    Ref<engine::Image> m_BannerBackground;
    Ref<RizevController> m_SelectedController = New<RizevController>();
    Ref<RizevController> m_DeselectedController = New<RizevController>();
    Color m_SelectedColor{1, 0.92f, 0.016f, 1};
    Color m_UnselectedColor{0, 0, 1, 1};
    // Also the prefix of the key under which OnPressed counts, so it must be set before the button
    // is used.
    std::string m_ChapterID;
};

/// Marks the pieces that join the map's nodes.
class DungeonMapConnector : public engine::Behaviour {
    QUOR_TYPE(DungeonMapConnector);
};
