#pragma once

#include "support/engine_test.h"
#include "ui/menus/menu_manager.h"

/// A fixture with the starter content's shared menus, its texts, and a time scale manager.
class MenuTest : public EngineTest {
protected:
    void SetUp() override;

    static Ref<MenuManager> Menus() { return MenuManager::Instance(); }
    /// Builds a loader with these children, such as `/Shop: { template: "ShopMenu" }`, and lets it register them.
    static void AddMenus(std::string_view children);
    /// Long enough for any press, open or close of the kit to end.
    static void Settle() { StepFor(0.6f); }
    /// Taps the nearest active object of that name below `root`, and settles.
    static void TapAndSettle(const Ref<engine::Component>& root, std::string_view name);
    /// The first active object of that name below `root`, if any.
    static Ref<engine::SceneObject> FindShown(const Ref<engine::Component>& root, std::string_view name);
    /// Saves the screen as NAME.png in the folder that QUOR_SCREENSHOTS names, if it is set.
    static void Screenshot(std::string_view name);

    template <class T>
    static Ref<T> Menu() {
        Ref<T> menu;
        Menus()->TryGetMenu(menu);
        return menu;
    }
};

namespace test {

/// What the hub gives the store's menus: the content with the store's and items' bundles, a time scale manager, the
/// texts and the shared menus. False when the content did not load.
[[nodiscard]] bool StartStoreMenus();

} // namespace test
