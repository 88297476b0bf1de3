#pragma once

#include <string_view>
#include <vector>

#include "core/services/static_manager.h"
#include "engine/base/math.h"

class CheatMenuPage;

namespace engine {
class SceneObject;
}

/// The development panel: one page at a time, drawn in the immediate-mode GUI over the game. Only development builds
/// have it. Three fingers put down together, or F1 on a keyboard, open and close it; while it is open, a shade keeps
/// touches off the game beneath.
///
/// It makes every registered concrete `CheatMenuPage` once, with the sections that belong to it, lists those that are
/// available in the present game state by priority and then name, and tells the shown page when it becomes active and
/// when the menu has closed on it.
class CheatMenu : public StaticManager<CheatMenu> {
    QUOR_TYPE(CheatMenu);

public:
    static constexpr float OPEN_TIME = 0.5f;
    static constexpr float WIDTH = 315;
    static constexpr float HEIGHT = 560;
    static constexpr float WIDTH_SCALE = 1.0f;
    static constexpr float HEIGHT_SCALE = 0.95f;
    static constexpr float SPACE_SIZE = 5;
    static constexpr int BUTTONS_PER_PAGE = 3;

    static constexpr float Width() { return WIDTH * WIDTH_SCALE; }
    static constexpr float Height() { return HEIGHT * HEIGHT_SCALE; }
    static constexpr float HalfWidth() { return Width() / 2; }
    static constexpr float HalfHeight() { return Height() / 2; }
    /// What a page has across, inside the panel's padding and beside the page's scroll bar.
    static constexpr float ContentWidth() { return Width() - 36; }

    /// Keeps a page class, and those derived from it, off the menu.
    struct IgnorePageAttribute {};

    /// Makes the menu for the whole session; a release build gets none. It opens at once when the option "Boot Open
    /// Cheat Menu" is on.
    static void Install();

    bool IsOpen() const { return m_IsOpen; }
    void Open();
    void Close();
    /// Opens the menu on the listed page of that name; false, and nothing shown, when none has it.
    bool ShowPage(std::string_view name);
    /// Back to the list of pages.
    void ShowList();
    /// Empty while the list is shown.
    const Ref<CheatMenuPage>& ShownPage() const { return m_Shown; }
    /// The pages listed now, in their order.
    std::vector<Ref<CheatMenuPage>> AvailablePages() const;
    /// The page of that class, listed or not.
    template <class T>
    Ref<T> GetPage() const {
        for (const Ref<CheatMenuPage>& page : m_Pages) {
            if (const Ref<T> typed = Cast<T>(page)) return typed;
        }
        return nullptr;
    }

    bool DestroyOnLoad() const override { return false; }

private:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

    void MakePages();
    bool WasOpeningGesture() const;
    void SetOpen(bool open);
    void Show(const Ref<CheatMenuPage>& page);
    void Draw();
    void DrawHeader();
    void DrawList();
    void DrawShownPage();
    void FinishPass();
    Rect Panel() const;

    Ref<engine::SceneObject> m_InputBlocker;
    std::vector<Ref<CheatMenuPage>> m_Pages;
    Ref<CheatMenuPage> m_Shown;
    bool m_IsOpen = false;
    double m_OpenedAt = 0;
    Vector2 m_ListScroll;
    Vector2 m_PageScroll;
};
