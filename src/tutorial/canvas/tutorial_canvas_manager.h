#pragma once

#include "core/services/static_manager.h"
#include "tutorial/canvas/tutorial_canvas.h"

namespace Tutorial {

/// Files the tutorial canvases by class and stacks the open ones, apart from the menus.
class TutorialCanvasManager : public StaticManager<TutorialCanvasManager> {
public:
    bool DestroyOnLoad() const override { return false; }

    bool RegisterTutorialCanvas(const Ref<TutorialCanvas>& canvas, RegisterCanvasConflictResolution conflictResolution);
    /// None for an unknown class, which is logged. A canvas that is open gets a second entry.
    Ref<TutorialCanvas> OpenTutorialCanvas(const engine::Type& menuType, const Ref<ITutorialData>& tutorialData);
    void CloseCanvas(const engine::Type& canvasType);
    bool TryGetTutorialCanvas(const engine::Type& canvasType, Ref<TutorialCanvas>& canvas) const;
    bool TryGetTopTutorialCanvas(Ref<TutorialCanvas>& canvas) const;
    bool IsTutorialOpen() const { return m_CanvasStack.Count() > 0; }
    /// Destroys every canvas.
    void ClearList();
    void ResetTutorialCanvas();

    template <class T>
    Ref<T> OpenTutorialCanvas(const Ref<ITutorialData>& tutorialData) {
        return Cast<T>(OpenTutorialCanvas(TypeOf<T>(), tutorialData));
    }
    template <class T>
    void CloseCanvas() {
        CloseCanvas(TypeOf<T>());
    }
    template <class T>
    bool TryGetTutorialCanvas(Ref<T>& canvas) const {
        canvas = Cast<T>(m_Canvas.Find(TypeOf<T>()));
        return canvas != nullptr;
    }

private:
    friend class TutorialCanvas;

    void TakeOffStack(const Ref<TutorialCanvas>& canvas);

    RegisteredCanvases<TutorialCanvas> m_Canvas;
    SortedCanvasStack<ITutorialData> m_CanvasStack;
};

} // namespace Tutorial
