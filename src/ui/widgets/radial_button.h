#pragma once

#include "engine/base/curve.h"
#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class RectTransform;
}

namespace UI {
class UIBaseAnimationHandler;
}

/// One choice of a radial button.
class IRadialButtonData : public virtual Object {
public:
    virtual Ref<engine::SceneObject> ContentTemplate() const = 0;
    /// Whether the content is stretched to fill the item.
    virtual bool ExpandToFit() const = 0;
};

using RadialButtonAction = Delegate<void(const Ref<IRadialButtonData>&)>;

/// A behaviour that follows a finger in and out, down and up.
class PointerTracker : public engine::Behaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
public:
    Ref<engine::RectTransform> GetRect() const;
    bool ContainsScreenPoint(Vector2 point) const;

protected:
    bool m_Entered = false;
    bool m_Clicked = false;
};

/// Shows one choice, and moves out from the button and back.
class RadialButtonItem : public PointerTracker {
    QUOR_TYPE(RadialButtonItem);

public:
    void Setup(const Ref<IRadialButtonData>& data, RadialButtonAction onEnter, RadialButtonAction onExit,
               RadialButtonAction onClick);
    void CleanUp() { Destroy(m_Item); }
    const Ref<IRadialButtonData>& Data() const { return m_Data; }

    void Show(Vector2 target, float duration, const engine::Curve& curve);
    void HideAnimated(float duration, const engine::Curve& curve);
    void HideImmediate() { GetSceneObject()->SetActive(false); }
    /// Plays the select animation, if there is one, and then calls back.
    void Select(const Delegate<void()>& onFinished);
    void AllowSelection(bool allow) { m_AllowSelection = allow; }
    void AllowClicks(bool allow) { m_AllowClicks = allow; }

private:
    void Awake() override;
    void Update() override;
    void OnPointerEnter(const engine::PointerEvent&) override { Hover(true, m_OnPointerEnterCallback); }
    void OnPointerExit(const engine::PointerEvent&) override { Hover(false, m_OnPointerExitCallback); }
    void OnPointerDown(const engine::PointerEvent&) override { m_Clicked = m_Clicked || m_AllowClicks; }
    void OnPointerUp(const engine::PointerEvent& event) override;

    void Hover(bool entered, const RadialButtonAction& callback);
    void MakeSelectable();
    void SetupEnterStateObjects();
    void MoveTo(Vector2 target, float duration, const engine::Curve& curve);
    void OnSelectAnimationEnded();

    /// Active while a finger is over it.
    std::vector<Ref<engine::SceneObject>> m_EnterStateObjects;
    Ref<engine::RectTransform> m_ItemParent;
    Ref<UI::UIBaseAnimationHandler> m_SelectAnimationHandler;

    Ref<IRadialButtonData> m_Data;
    Ref<engine::SceneObject> m_Item;
    RadialButtonAction m_OnPointerEnterCallback;
    RadialButtonAction m_OnPointerExitCallback;
    RadialButtonAction m_OnPointerClickCallback;
    Delegate<void()> m_SelectAnimationFinishedCallback;
    bool m_Hiding = false;
    bool m_AllowSelection = false;
    bool m_AllowClicks = false;

    Vector2 m_StartPosition;
    Vector2 m_EndPosition;
    /// Empty while it is not moving.
    std::optional<float> m_MoveTimer;
    float m_MoveDuration = 0;
    engine::Curve m_MoveCurve;
};

/// Fans choices out on an arc when it is pressed. The player slides onto one and lets go, or taps the button and then
/// a choice.
class RadialButton : public PointerTracker {
    QUOR_TYPE(RadialButton);

public:
    /// Replaces all items.
    void Setup(const std::vector<Ref<IRadialButtonData>>& data, const RadialButtonAction& onSelected);
    void CleanUp();
    Vector2 GetAnchoredPosition(int index, int total) const;

    void ShowItems();
    void HideItemsUnselected();
    void HideItemsSelected(const Ref<IRadialButtonData>& selected);

private:
    void Update() override;
    void OnPointerEnter(const engine::PointerEvent&) override { m_Entered = true; }
    void OnPointerExit(const engine::PointerEvent&) override { m_Entered = false; }
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    void CreateItem(const Ref<IRadialButtonData>& data);
    void OnItemEnter(const Ref<IRadialButtonData>& data) { m_SelectedData = data; }
    void OnItemExit(const Ref<IRadialButtonData>&) { m_SelectedData = nullptr; }
    void OnItemClicked(const Ref<IRadialButtonData>& data);
    void OnItemSelected();
    void OnSelectedItemAnimationFinished();

    float m_Radius = 200;
    /// In degrees, clockwise from straight up.
    float m_StartAngle = 0;
    float m_EndAngle = 180;
    Ref<RadialButtonItem> m_ItemTemplate;
    /// The button itself, unless another is given.
    Ref<engine::RectTransform> m_ItemParent;
    float m_ItemMoveOutDuration = 0.25f;
    engine::Curve m_ItemMoveOutCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    float m_ItemMoveInDuration = 0.25f;
    engine::Curve m_ItemMoveInCurve = engine::Curve::EaseInOut(0, 0, 1, 1);

    Ref<IRadialButtonData> m_SelectedData;
    RadialButtonAction m_OnSelectedCallback;
    std::vector<Ref<RadialButtonItem>> m_Items;
};
