#pragma once

#include "ui/menus/menu_kinds.h"

/// A menu that the menu manager stacks in the tutorial band. It leaves the menu under it as it is.
class TutorialMenu : public GameMenu {
public:
    SortOrder GetSortOrder() const override { return SortOrder::Tutorial; }
};

/// The base of a tutorial menu with a typed record.
template <class T>
class TutorialMenuT : public TypedMenu<TutorialMenu, T> {
public:
    bool CloseOnEscapeButton() const override { return false; }
};
