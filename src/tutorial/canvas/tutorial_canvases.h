#pragma once

#include <string>
#include <vector>

#include "core/time/time_scale_manager.h"
#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "tutorial/canvas/tutorial_canvas.h"
#include "tutorial/game/tutorial_widget.h"

template <class T>
class BundleAssetHandle;
class UberButton;

namespace engine {
class Button;
class Image;
class LinearLayoutGroup;
class SceneObject;
class Sprite;
class Text;
} // namespace engine

namespace Tutorial {

using OnCloseCallback = Delegate<void()>;

enum class TutorialAnimation { None = -1, DragHand = 0, TapHand = 1 };
enum class MessageLocation { Top = 0, Mid = 1, Bottom = 2 };
enum class TutorialEndCondition { Duration = 0, PlayerMoved = 1, TapToEnd = 2 };

/// A message: a title and a subtitle at one of three heights, maybe a pointing hand and an image, until its end.
class TutorialMessageData : public ITutorialData {
public:
    TutorialMessageData(OnCloseCallback onClose, std::string title, std::string subTitle, float textSpacing,
                        TutorialAnimation animation, MessageLocation location, TutorialEndCondition endCondition,
                        float duration, std::string image, bool isTransparent)
        : m_OnClose(std::move(onClose)),
          m_Title(std::move(title)),
          m_SubtTitle(std::move(subTitle)),
          m_TextSpacing(textSpacing),
          m_Animation(animation),
          m_Location(location),
          m_EndCondition(endCondition),
          m_Duration(duration),
          m_Image(std::move(image)),
          m_IsTransparent(isTransparent) {}

    const OnCloseCallback& OnClose() const { return m_OnClose; }
    const std::string& Title() const { return m_Title; }
    const std::string& SubTitle() const { return m_SubtTitle; }
    float TextSpacing() const { return m_TextSpacing; }
    TutorialAnimation Animation() const { return m_Animation; }
    MessageLocation Location() const { return m_Location; }
    TutorialEndCondition EndCondition() const { return m_EndCondition; }
    float Duration() const { return m_Duration; }
    /// The catalogue name of an image template; empty for none.
    const std::string& Image() const { return m_Image; }
    bool IsTransparent() const { return m_IsTransparent; }

private:
    OnCloseCallback m_OnClose;
    std::string m_Title;
    std::string m_SubtTitle;
    float m_TextSpacing;
    TutorialAnimation m_Animation;
    MessageLocation m_Location;
    TutorialEndCondition m_EndCondition;
    float m_Duration;
    std::string m_Image;
    bool m_IsTransparent;
};

/// Shows a message until its end condition holds, and then asks its owner to close it.
class TutorialMessageCanvas : public TutorialCanvasT<TutorialMessageData> {
    QUOR_TYPE(TutorialMessageCanvas);

public:
    /// Asks the owner to close the message.
    void OnClose();
    /// The object that the message's image is placed over.
    void SetImageTarget(const Ref<engine::SceneObject>& target) { m_TargetPosition = target; }

protected:
    void OnOpen(const Ref<TutorialMessageData>& data) override;
    void OnClosed() override;

private:
    void Update() override;
    bool IsImageReady();
    bool HasEnded() const;
    void SetTitle(const Ref<engine::Text>& text, const std::string& key) const;

    Ref<engine::RectTransform> m_MessageContainer;
    std::vector<Ref<engine::RectTransform>> m_MessageLocations;
    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_SubTitleText;
    Ref<engine::SceneObject> m_HandImageTap;
    Ref<engine::SceneObject> m_HandImageDrag;
    Ref<engine::RectTransform> m_ImageParent;
    Ref<engine::SceneObject> m_TargetPosition;

    float m_Timer = 0;
    OnCloseCallback m_OnClose;
    Ref<BundleAssetHandle<engine::SceneObject>> m_AssetHandle;
    Ref<engine::SceneObject> m_Image;
    int32_t m_PauseHandle = Core::TimeScaleManager::INVALID_HANDLE;
    Ref<TutorialMessageData> m_TutorialData;
};

/// A hint bubble that the player closes, once its tap delay has passed.
class TutorialHintData : public ITutorialData {
public:
    enum class HintPosition { Top = 0, Center = 1, Bottom = 2 };

    TutorialHintData(OnCloseCallback onClose, std::string body, bool showIcon, Ref<engine::Sprite> icon, float tapDelay,
                     bool transparency, HintPosition position, Vector3 offset)
        : m_OnClose(std::move(onClose)),
          m_Body(std::move(body)),
          m_ShowIcon(showIcon),
          m_Icon(std::move(icon)),
          m_TapDelay(tapDelay),
          m_Transparency(transparency),
          m_Position(position),
          m_Offset(offset) {}

    const OnCloseCallback& OnClose() const { return m_OnClose; }
    const std::string& Body() const { return m_Body; }
    bool ShowIcon() const { return m_ShowIcon; }
    const Ref<engine::Sprite>& Icon() const { return m_Icon; }
    float TapDelay() const { return m_TapDelay; }
    bool Transparency() const { return m_Transparency; }
    HintPosition Position() const { return m_Position; }
    Vector3 Offset() const { return m_Offset; }

private:
    OnCloseCallback m_OnClose;
    std::string m_Body;
    bool m_ShowIcon;
    Ref<engine::Sprite> m_Icon;
    float m_TapDelay;
    bool m_Transparency;
    HintPosition m_Position;
    Vector3 m_Offset;
};

class TutorialHintCanvas : public TutorialCanvasT<TutorialHintData> {
    QUOR_TYPE(TutorialHintCanvas);

public:
    /// The close button's press: heard only once the tap delay has passed.
    void OnClose();

protected:
    void OnInitialize() override;
    void OnOpen(const Ref<TutorialHintData>& data) override;
    void OnClosed() override;

private:
    Routine TapDelay(float seconds);

    Ref<UberButton> m_CloseButton;
    Ref<engine::Image> m_Icon;
    Ref<engine::RectTransform> m_Container;
    Ref<engine::Text> m_BodyText;
    Ref<engine::SceneObject> m_TapToContinue;
    std::vector<Ref<engine::RectTransform>> m_Positions;

    OnCloseCallback m_OnClose;
    bool m_ClickEnabled = false;
};

/// The widget that the player must press.
class TutorialButtonData : public ITutorialData {
public:
    TutorialButtonData(OnCloseCallback onClose, SOTutorialWidgetIDSet id, bool transparency)
        : m_OnClose(std::move(onClose)), m_ID(std::move(id)), m_Transparency(transparency) {}

    const OnCloseCallback& OnClose() const { return m_OnClose; }
    const SOTutorialWidgetIDSet& ID() const { return m_ID; }
    bool Transparency() const { return m_Transparency; }

private:
    OnCloseCallback m_OnClose;
    SOTutorialWidgetIDSet m_ID;
    bool m_Transparency;
};

/// Dims everything but one registered widget, lifted above the tutorial layer and framed; pressing it does what it
/// always does, and ends the step as well.
class TutorialButtonCanvas : public TutorialCanvasT<TutorialButtonData> {
    QUOR_TYPE(TutorialButtonCanvas);

public:
    /// The widget was pressed.
    void OnClose();

protected:
    void OnOpen(const Ref<TutorialButtonData>& data) override;
    void OnClosed() override;

private:
    void Wire(bool wire);
    Routine FollowTarget(Vector2 size);

    Ref<engine::RectTransform> m_HighlightFX;

    OnCloseCallback m_OnClose;
    Ref<UberButton> m_UberButton;
    Ref<engine::Button> m_Button;
    Ref<RizevController> m_RizevController;
    Ref<engine::RectTransform> m_HighlightedGO;
    Ref<TutorialWidget> m_TutorialWidget;
    float m_UpdateDelay = 0.2f;
    bool m_IsDone = false;
    bool m_AddedCanvas = false;
    Ref<TutorialWidget> m_Widget;
};

class TutorialOverlayData : public ITutorialData {
public:
    explicit TutorialOverlayData(SOTutorialWidgetIDSet id) : m_ID(std::move(id)) {}
    const SOTutorialWidgetIDSet& ID() const { return m_ID; }

private:
    SOTutorialWidgetIDSet m_ID;
};

/// Shows one of the widgets prepared among its children.
class TutorialOverlayCanvas : public TutorialCanvasT<TutorialOverlayData> {
    QUOR_TYPE(TutorialOverlayCanvas);

protected:
    void OnInitialize() override;
    void OnOpen(const Ref<TutorialOverlayData>& data) override;
    void OnClosed() override;

private:
    Ref<TutorialWidget> m_TutorialWidget;
};

class TutorialDisableUIInputData : public ITutorialData {
public:
    explicit TutorialDisableUIInputData(bool background) : m_Background(background) {}
    /// The background is transparent.
    bool Background() const { return m_Background; }

private:
    bool m_Background;
};

/// Its full-screen background takes every press, so nothing below it hears one.
class TutorialDisableUIInputCanvas : public TutorialCanvasT<TutorialDisableUIInputData> {
    QUOR_TYPE(TutorialDisableUIInputCanvas);

protected:
    void OnOpen(const Ref<TutorialDisableUIInputData>& data) override;
};

/// The frame around a highlighted widget. Its effect grows with its width only.
class TutorialHighlightFX : public engine::UiBehaviour {
    QUOR_TYPE(TutorialHighlightFX);

public:
    /// The properties of the frame's mask material, which its material reads; this component does not drive them.
    static constexpr std::string_view idPos = "_MaskPos";
    static constexpr std::string_view idProps = "_RectProps";
    static constexpr std::string_view idSmooth = "_MaskSmoothness";

private:
    void OnEnable() override;
    void Update() override;

    Ref<engine::RectTransform> m_MaskObject;
    Ref<engine::RectTransform> m_ThisObject;
    float m_MaskSmoothness = 1;
    Ref<engine::SceneObject> m_Effect;
    float m_OriginalHeight = 500;
    float m_OriginalWidth = 500;
    bool m_IsSet = false;
};

/// Lifts a rectangle above the tutorial canvases, with a canvas of its own when it has none. True when it added one.
bool LiftAboveTutorial(const Ref<engine::RectTransform>& target);
/// Takes back what the lift added.
void DropLift(const Ref<engine::RectTransform>& target, bool addedCanvas);
/// Puts a copy of the image under the parent, over the screen point of the target when there is one.
Ref<engine::SceneObject> ShowImageAtTarget(const Ref<engine::SceneObject>& image,
                                           const Ref<engine::RectTransform>& parent,
                                           const Ref<engine::SceneObject>& target);

} // namespace Tutorial
