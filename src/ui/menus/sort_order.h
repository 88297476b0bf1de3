#pragma once

/// The draw order of a canvas; values in between are allowed. `Stack`, `PopupStack` and `Tutorial` are the first orders
/// of stacked bands, and all others are fixed layers.
enum class SortOrder {
    Bottom = 0,
    Stack = 10,
    Overlay = 1000,
    BottomOverlay = 1500,
    ResumeOverlay = 1750,
    PopupStack = 2000,
    TopOverlay = 2500,
    Tooltip = 3000,
    Tutorial = 3500,
    TutorialOverlay = 4000,
    TutorialHiglight = 4500,
    MiddleOverlay = 4750,
    NetworkOverlay = 5000,
    Loading = 6000,
    Top = 10000,
};

constexpr bool IsStacked(SortOrder order) {
    return order == SortOrder::Stack || order == SortOrder::PopupStack || order == SortOrder::Tutorial;
}
