#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/containers.h"
#include "engine/base/math.h"
#include "run/battle_message.h"
#include "ui/menus/menu_data.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/tutorial_menu.h"

template <class T>
class BundleAssetHandle;
namespace engine {
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

/// The first chapter's built-in lessons over the battle: move in the first room, shoot in the second, solve the puzzle
/// of the seventh. A lesson waits for its start delay, shows, and ends by its own condition; an ended lesson is
/// remembered for the account and never shown again.
class TutorialOverlayMenu : public TutorialMenuT<NullMenuData>, public IMenuUpdateHandler {
    QUOR_TYPE(TutorialOverlayMenu);

public:
    enum class TutorialEndCondition { Duration = 0, PlayerMoved = 1, TapToEnd = 2 };
    enum class TutorialAnimation { None = -1, DragHand = 0, TapHand = 1 };

    struct TutorialSegment : IMessageData {
        std::string ID;
        std::string ChapterID;
        int32_t RoomIndex = 0;
        std::string DisplayText;
        int32_t TextPosition = 0;
        std::optional<std::string> Image;
        float StartDelay = 0;
        float Duration = 0;
        TutorialEndCondition EndCondition = TutorialEndCondition::Duration;
        TutorialAnimation Animation = TutorialAnimation::None;
        std::string AnalyticsName;
    };

    /// Takes a room state change; the director that opened the menu hands it the one that it opened on.
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnUpdate() override;
    void SetImageTarget(const Ref<engine::SceneObject>& target) { m_TargetPosition = target; }
    const TutorialSegment* CurrentSegment() const { return m_CurrentSegment ? &*m_CurrentSegment : nullptr; }
    bool IsTutorialActive() const { return m_TutorialActive; }

    /// The overlay stays over the first battle between its lessons, and takes no touch: the back key then pauses the
    /// battle as the pause button would, while that button shows.
    bool CloseOnEscapeButton() const override { return true; }

private:
    void OnCloseOnEscapeButton() override;
    void OnOpen(const Ref<NullMenuData>&) override {}
    void OnEnable() override;
    void OnDisable() override;
    void OnClosed() override;

    void StartSegment();
    bool IsImageReady();
    bool HasEnded();
    void EndSegment();
    void HideAll();

    Ref<engine::Text> m_TutorialText;
    Ref<engine::SceneObject> m_HandImageTap;
    Ref<engine::SceneObject> m_HandImageDrag;
    std::vector<Vector3> m_TextPositions;
    Ref<engine::RectTransform> m_ImageParent;
    Ref<engine::SceneObject> m_TargetPosition;

    float m_Timer = 0;
    bool m_TutorialActive = false;
    /// A press that began after the lesson showed.
    bool m_PressSeen = false;
    int32_t m_PauseHandle = Core::TimeScaleManager::INVALID_HANDLE;
    Ref<BundleAssetHandle<engine::SceneObject>> m_AssetHandle;
    Ref<engine::SceneObject> m_Image;
    std::optional<TutorialSegment> m_CurrentSegment;
    MessageSubscriptions m_Subscriptions;
};

/// The built-in lessons, by ID.
class TutorialDB {
public:
    /// The first chapter of the campaign, which holds the lessons.
    static constexpr const char* FIRST_CHAPTER_ID = "Chapter01";

    static const OrderedMap<std::string, TutorialOverlayMenu::TutorialSegment>& GetData();
    static const TutorialOverlayMenu::TutorialSegment* FindSegmentForChapterRoom(std::string_view chapterID,
                                                                                 int32_t roomIndex);
};

/// Which lessons the account has finished, kept in its preferences under each lesson's ID.
class TutorialManager {
public:
    static bool CheckSegmentCompletion(const TutorialOverlayMenu::TutorialSegment& segment);
    static void MarkSegmentComplete(const TutorialOverlayMenu::TutorialSegment& segment);
    static bool IsThereATutorialInThisRoom(std::string_view chapterID, int32_t roomIndex);
};

/// Opens the lessons' menu over a new player's first battle, when a room with a lesson still to see becomes active.
class TutorialOverlayDirector : public IDirector {
    QUOR_TYPE(TutorialOverlayDirector);

public:
    static bool IsFirstBattle();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);

    MessageSubscriptions m_Subscriptions;
};
