#pragma once

#include "ui/menus/menu_kinds.h"
#include "ui/tooltips/tooltip_data.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace engine

class TooltipMenuData;

/// Shows one tooltip beside its target and inside the safe area, until it is tapped away or any other menu changes.
/// Its window is anchored at the middle of the safe area, and sized by its layout.
class TooltipOverlayMenu : public OverlayMenuT<TooltipMenuData> {
    QUOR_TYPE(TooltipOverlayMenu);

public:
    /// The point of the window that lies on the target's centre.
    enum class PivotPoint { Center, UpperRight, LowerRight, UpperLeft, LowerLeft };

    /// False, with nothing changed, while a tooltip is open.
    static bool TryOpen(const Ref<TooltipMenuData>& data);
    /// By how much of `size` `lhs` falls short of `rhs`.
    static float GetPivotMod(float size, float lhs, float rhs);
    static Vector3 GetPivotAgnosticPosition(const engine::RectTransform& rect);

    SortOrder GetSortOrder() const override { return static_cast<SortOrder>(3011); }

private:
    static constexpr float m_AutoDisappearTimeSec = 2.0f;

    void OnInitialize() override;
    void OnDestroy() override;
    void OnOpen(const Ref<TooltipMenuData>& menuData) override;
    void OnClosing() override { StopAllRoutines(); }
    void OnMenuChanged(GameMenu& menu);
    /// A press anywhere but on the window closes the tooltip and still reaches what it lands on.
    void Update() override;

    void Fill();
    Routine CloseLater();
    Routine Place();
    void SnapToTarget(Vector2 pivot);
    Vector2 ClampedPivot() const;

    Ref<engine::Button> m_ButtonClose;
    Ref<engine::RectTransform> m_TransformWindow;
    Ref<engine::CanvasGroup> m_CanvasGroupWindow;
    Ref<engine::Text> m_TextTitle;
    Ref<engine::Text> m_TextSubtitle;
    Ref<engine::Text> m_TextDescription;
    Ref<engine::Image> m_Image;
    Ref<engine::SceneObject> m_ImagePanel;

    Ref<TooltipMenuData> m_TooltipMenuData;
    Ref<engine::RectTransform> m_RectTransform;
    PivotPoint m_SelectedPivot = PivotPoint::UpperLeft;
};

/// A request to show a tooltip at a UI element.
class TooltipMenuData : public IMenuData {
public:
    TooltipMenuData(const Ref<engine::Transform>& target, const Ref<ITooltipData>& data, bool autoDisappear,
                    TextArguments arguments = {}) {
        Init(target, data, autoDisappear, std::move(arguments));
    }

    void Init(const Ref<engine::Transform>& target, const Ref<ITooltipData>& data, bool autoDisappear,
              TextArguments arguments);

    const Ref<engine::Transform>& Target() const { return m_Target; }
    const Ref<ITooltipData>& GetTooltipData() const { return m_TooltipData; }
    std::string Title() const { return m_TooltipData->LocalizedTitle(); }
    std::string Subtitle() const { return m_TooltipData->LocalizedSubtitle(); }
    std::string Description() const { return m_TooltipData->LocalizedDescription(m_ArgsForDescription); }
    bool HasImage() const { return !m_TooltipData->PrimaryImageRaw().empty(); }
    bool AutoDisappear() const { return m_AutoDisappear; }

    TooltipOverlayMenu::PivotPoint m_Pivot = TooltipOverlayMenu::PivotPoint::UpperLeft;

private:
    Ref<engine::Transform> m_Target;
    Ref<ITooltipData> m_TooltipData;
    bool m_AutoDisappear = false;
    TextArguments m_ArgsForDescription;
};
