/*
 * Attaches click actions to buttons, and reports a widget list that should grow but has no widget
 * to copy.
 */
#include "ui/util/ui_util.h"

#include "core/logging/debug_util.h"
#include "engine/ui/controls/button.h"

void UIUtil::SetOnClick(engine::Button& button, const Delegate<void()>& action, bool clear) {
    if (clear) button.Clicked.Clear();
    button.Clicked += action;
}

void UIUtil::ReportMissingWidgetExample() {
    Core::DebugUtil::DevException(
        "DisplayWithExpandableWidgetList(): Provide a non-empty widgets list or a non-null widgetExample");
}
