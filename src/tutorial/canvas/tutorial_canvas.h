/*
 * Defines the base of the tutorial layers, their records and the messages that announce them. The
 * manager, a friend, drives a canvas through the private Open and Reset, while other code can only
 * ask it to close. Open passes the untyped record to InternalOpen, which TutorialCanvasT casts to
 * its own record type before calling OnOpen. A concrete canvas thus derives from TutorialCanvasT
 * and fills in OnOpen, and where needed OnInitialize and OnClosed.
 */
#pragma once

#include "core/messaging/messaging.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/sorted_canvas_stack.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace Tutorial {

/// Marks a record that a tutorial canvas is opened with.
class ITutorialData : public virtual Object {};

/// The record of canvases that need none.
class NullTutorialData : public ITutorialData {
public:
    static const Ref<NullTutorialData>& Empty();
};

/// A layer that the tutorial opens above all menus and popups.
class TutorialCanvas : public engine::Behaviour, public ISortableStack, public IRizevControllerSource {
    QUOR_TYPE(TutorialCanvas);

public:
    // The usual round is Closed, Opening, Open, Closing, Closed. A close may also come during
    // Opening, and Open may be called in any state.
    enum class State { Closed, Closing, Open, Opening };

    State TutorialCanvasState() const { return m_State; }
    // True in every state, even Closed; TutorialCanvasState tells whether the canvas is showing.
    bool IsTutorialActive() const { return true; }
    void CloseTutorialCanvas();
    void SetTransparentBackground(bool transparent);
    void SetupSafeArea();

    virtual std::string ToString() const;
    SortOrder StackSortOrder() const override { return m_SortOrder; }
    Ref<engine::Canvas> GetCanvas() const override;
    Ref<engine::SceneObject> CanvasObject() const override { return GetSceneObject(); }
    const engine::Type& GetTypeToRegisterAs() const override { return GetType(); }
    void OnRegistered() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    virtual void InternalOpen(const Ref<ITutorialData>& data) = 0;
    // Runs once the closing animation has ended, with the state already Closed and the object
    // still active. An override may open the canvas again; it then stays visible.
    virtual void OnClosed() {}
    // Runs once per registration, after both controllers are set up and before the object is first
    // hidden.
    virtual void OnInitialize() {}

    Ref<engine::Image> m_Background;
    Ref<engine::RectTransform> m_SafeAreaTransform;
    SortOrder m_SortOrder = SortOrder::Tutorial;
    Ref<RizevController> m_Open = New<RizevController>();
    Ref<RizevController> m_Close = New<RizevController>();
    Ref<ITutorialData> m_Data;

private:
    friend class TutorialCanvasManager;

    void Open(const Ref<ITutorialData>& data);
    void Reset();
    void OnOpenFinished();
    void OnCloseFinished();

    Rect m_LastSafeArea;
    // Mutable because the const GetCanvas looks the component up on first use and keeps it here.
    mutable Ref<engine::Canvas> m_Canvas;
    float m_DefaultAlpha = 0;
    State m_State = State::Closed;
};

/// The base of a canvas with a typed record. A record of another type arrives as none.
template <class T>
class TutorialCanvasT : public TutorialCanvas {
public:
    const Ref<T>& TutorialData() const { return m_TutorialData; }

protected:
    virtual void OnOpen(const Ref<T>& data) = 0;

private:
    void InternalOpen(const Ref<ITutorialData>& data) override {
        // A failed cast still reaches OnOpen, with an empty reference, so an override that reads
        // its record needs one of the right type.
        m_TutorialData = Cast<T>(data);
        OnOpen(m_TutorialData.Lock());
    }

    Ref<T> m_TutorialData;
};

/// Announces tutorial canvases.
struct TutorialCanvasMessaging : Messaging<TutorialCanvasMessaging> {
    enum class Type { Opened, Closed };

    struct TutorialCanvasData : IMessageData {
        Ref<Tutorial::TutorialCanvas> TutorialCanvas;
    };
};

} // namespace Tutorial
