/*
 * Keeps the registered tutorial canvases by class and a separate sorted stack of the open ones.
 * Canvases arrive through the "Tutorial" entry that this code adds to the canvas managers. Opening
 * pushes an entry and announces Opened; closing only starts an animation, and the canvas calls
 * TakeOffStack at its end, which removes the entry and announces Closed. IsTutorialOpen therefore
 * stays true while a canvas is still animating out.
 */
#include "tutorial/canvas/tutorial_canvas_manager.h"

#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "ui/menus/canvas_managers.h"

QUOR_REGISTER(Tutorial::TutorialCanvasManager) {}

namespace Tutorial {
namespace {

void Announce(TutorialCanvasMessaging::Type kind, const Ref<TutorialCanvas>& canvas) {
    TutorialCanvasMessaging::Route(kind, TutorialCanvasMessaging::TutorialCanvasData{.TutorialCanvas = canvas});
}

/// A menu loader's canvas that is a tutorial canvas comes here; the manager must exist by then.
bool TryRegisterWithManager(const Ref<ISortableStack>& canvas, RegisterCanvasConflictResolution conflictResolution) {
    const auto tutorial = Cast<TutorialCanvas>(canvas);
    // False means that the canvas is of another kind and has not been registered here.
    if (!tutorial) return false;
    TutorialCanvasManager::Instance()->RegisterTutorialCanvas(tutorial, conflictResolution);
    return true;
}

bool IsAnyTutorialOpen() {
    // Exists is asked first, so that without a manager the answer is simply false.
    return TutorialCanvasManager::Exists() && TutorialCanvasManager::Instance()->IsTutorialOpen();
}

const engine::Registered<CanvasManagerEntry> s_CanvasManager{{"Tutorial", &TryRegisterWithManager, &IsAnyTutorialOpen}};

} // namespace

bool TutorialCanvasManager::RegisterTutorialCanvas(const Ref<TutorialCanvas>& canvas,
                                                   RegisterCanvasConflictResolution conflictResolution) {
    return m_Canvas.Register(canvas, conflictResolution);
}

Ref<TutorialCanvas> TutorialCanvasManager::OpenTutorialCanvas(const engine::Type& menuType,
                                                              const Ref<ITutorialData>& tutorialData) {
    const Ref<TutorialCanvas> canvas = m_Canvas.Find(menuType);
    if (!canvas) {
        engine::Log::Error("TutorialManager.OpenCanvas() Unknown menu type " + menuType.Name());
        return nullptr;
    }
    // The push comes first because it yields the sort order that PlaceAt needs. The announcement
    // comes last, so a subscriber finds the canvas opened and in its place.
    const int sortOrder = m_CanvasStack.PushToStack(*canvas, tutorialData).SortOrder;
    canvas->Open(tutorialData);
    canvas->PlaceAt(sortOrder);
    Announce(TutorialCanvasMessaging::Type::Opened, canvas);
    return canvas;
}

void TutorialCanvasManager::CloseCanvas(const engine::Type& canvasType) {
    // Asks only whether the class is registered, not whether its canvas is open.
    if (const auto canvas = m_Canvas.Find(canvasType)) {
        canvas->CloseTutorialCanvas();
    } else {
        engine::Log::Warning(
            Format("[TutorialCanvasManader] Tried Closing a canvas that doesn't exist. Type: {0}", canvasType));
    }
}

bool TutorialCanvasManager::TryGetTutorialCanvas(const engine::Type& canvasType, Ref<TutorialCanvas>& canvas) const {
    canvas = m_Canvas.Find(canvasType);
    return canvas != nullptr;
}

bool TutorialCanvasManager::TryGetTopTutorialCanvas(Ref<TutorialCanvas>& canvas) const {
    canvas = nullptr;
    const auto top = m_CanvasStack.Peek();
    // Stack entries hold the canvas's type rather than the canvas, so the top one is looked up
    // again by class. With an empty stack the result is false and the canvas none.
    return top && TryGetTutorialCanvas(*top->StackType, canvas);
}

void TutorialCanvasManager::ClearList() {
    m_Canvas.DestroyAll();
    ResetTutorialCanvas();
}

void TutorialCanvasManager::ResetTutorialCanvas() {
    // Reset does not take a canvas's entry away, so the whole stack is cleared after the loop.
    for (const auto& canvas : m_Canvas.Values()) canvas->Reset();
    m_CanvasStack.Clear();
}

void TutorialCanvasManager::TakeOffStack(const Ref<TutorialCanvas>& canvas) {
    // A canvas that closes below another takes its own entry along, so that the stack never holds a closed canvas.
    if (canvas->StackSortOrder() != SortOrder::Tutorial || !m_CanvasStack.RemoveFromStack(*canvas)) return;
    // Reached only when an entry was really removed, so a canvas that was not on the stack
    // announces nothing.
    Announce(TutorialCanvasMessaging::Type::Closed, canvas);
}

} // namespace Tutorial
