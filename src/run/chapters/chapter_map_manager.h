#pragma once

#include <vector>

#include "core/services/mono_director.h"
#include "engine/base/math.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

class ChapterSelectWidget;
class GameMenu;

/// A marker point of the chapter map, at which a chapter widget stands.
class ChapterMapLocator : public engine::Behaviour {
    QUOR_TYPE(ChapterMapLocator);

public:
    Vector3 GetSceenPosition() const;
};

/// The main campaign behind the hub: one chapter widget per campaign step at the scene's markers, scrolled along the
/// map's depth by drags and flings. The widget nearest the anchor is selected and becomes the hub's chapter.
///
/// It hides itself when made and shows itself when the hub opens, so it is found as a director only while shown.
class ChapterMapManager : public MonoDirectorBehaviour {
    QUOR_TYPE(ChapterMapManager);

public:
    /// The map camera while the map is there, else the main camera.
    static Ref<engine::Camera> Camera();

    void ScrollToChapterByIndex(int index, bool instant);
    void ScrollToChapter();
    void ScrollToChapterNatural();
    /// Selects the widget without changing the widgets' looks, and puts the anchor over it.
    void SetMapAnchorPosition(const Ref<ChapterSelectWidget>& widget, float zOffset);
    void SetSelected(const Ref<ChapterSelectWidget>& widget);
    Ref<ChapterSelectWidget> GetClosest(float threshold) const;
    Ref<ChapterSelectWidget> GetClosestInDirection() const;
    Ref<ChapterSelectWidget> GetChapterWidgetByIndex(int index) const;
    Ref<ChapterMapLocator> GetLocator(int index) const { return m_Locators.at(index); }
    int GetLocatorCount() const { return static_cast<int>(m_Locators.size()); }
    const std::vector<Ref<ChapterSelectWidget>>& Widgets() const { return m_Widgets; }
    const Ref<ChapterSelectWidget>& Selected() const { return m_Selected; }
    void CalculateSpeed(float from, float to);
    /// Anchor z less the widget's place: positive while the anchor lies beyond it.
    float DistanceOf(const ChapterSelectWidget& widget) const;
    float Speed() const { return m_Speed; }
    /// Whether a pointer that went down on the map still holds it.
    bool IsHeld() const { return m_Down; }

private:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void BuildWidgets();
    void OnMenuOpened(const GameMenu& menu);
    void OnMenuRefocused(const GameMenu& menu);
    void ShowMap();
    void HideMap();
    void HandlePointer();
    /// Ends a hold with no fling, so that the map glides to the nearest widget.
    void LetGo();
    float MovementThisFrame();
    void MoveAnchor(float movement);

    Ref<engine::Transform> m_MapAnchor;
    float m_MaxZ = 100;
    float m_MinZ = 0;
    float m_SpeedDecay = 0.05f;
    float m_MinSpeed = 1;
    float m_AutoPilotSpeedThreshold = 5;
    float m_SelectionThreshold = 3;
    float m_SoftBoundsDistance = 3;
    float m_LerpSoftBounds = 0.05f;
    Ref<ChapterSelectWidget> m_SourceChapterSelect;
    std::vector<Ref<ChapterSelectWidget>> m_Widgets;
    std::vector<Ref<ChapterMapLocator>> m_Locators;
    Ref<engine::Camera> m_MapCamera;
    Vector2 m_LastPos{};
    Ref<ChapterSelectWidget> m_Selected;
    float m_Speed = 0;
    float m_Direction = 1;
    float m_Offset = 0;
    bool m_Down = false;
    bool m_MainHubWasRefocused = false;
    bool m_ScrollingByIndex = false;
    int m_WantedChapterIndex = 0;
};
