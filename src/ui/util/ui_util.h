#pragma once

#include "engine/base/delegate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
class Button;
}

/// Operations that many of the game's menus share.
namespace UIUtil {

/// With `clear`, the button's other listeners are removed first.
void SetOnClick(engine::Button& button, const Delegate<void()>& action, bool clear);

void ReportMissingWidgetExample();

/// Shows or hides the object, or the object of the component; nothing when it is not set.
inline void SetShown(const Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    if (component) component->GetSceneObject()->SetActive(shown);
}

template <class Items, class Display, class TWidget>
void InternalDisplayWithWidgetList(const Items& toDisplay, Display displayMethod, std::vector<Ref<TWidget>>& widgets,
                                   bool expand, const Ref<TWidget>& widgetExample,
                                   const Ref<engine::Transform>& widgetContainer) {
    size_t used = 0;
    for (const auto& item : toDisplay) {
        if (used >= widgets.size()) {
            if (!expand) break;
            widgets.push_back(Instantiate(widgetExample, widgetContainer));
        }
        const Ref<TWidget> widget = widgets[used++];
        widget->GetSceneObject()->SetActive(true);
        displayMethod(item, *widget);
    }
    for (; used < widgets.size(); ++used) widgets[used]->GetSceneObject()->SetActive(false);
}

/// Calls `displayMethod(item, TWidget&)` for as many items as there are widgets, and hides the widgets left over.
template <class Items, class Display, class TWidget>
void DisplayWithWidgetList(const Items& toDisplay, Display displayMethod, std::vector<Ref<TWidget>>& widgets) {
    InternalDisplayWithWidgetList(toDisplay, displayMethod, widgets, false, Ref<TWidget>(), nullptr);
}

/// The same, but the list grows by copies of the example. That is the first widget unless one is given, and the
/// container is the example's parent.
template <class Items, class Display, class TWidget>
void DisplayWithExpandableWidgetList(const Items& toDisplay, Display displayMethod, std::vector<Ref<TWidget>>& widgets,
                                     std::type_identity_t<Ref<TWidget>> widgetExample = nullptr,
                                     Ref<engine::Transform> widgetContainer = nullptr) {
    if (!widgetExample && widgets.empty()) {
        ReportMissingWidgetExample();
        return;
    }
    if (!widgetExample) widgetExample = widgets.front();
    if (!widgetContainer) widgetContainer = widgetExample->GetTransform()->Parent();
    InternalDisplayWithWidgetList(toDisplay, displayMethod, widgets, true, widgetExample, widgetContainer);
}

} // namespace UIUtil
