#pragma once

#include <algorithm>

#include "core/services/static_manager.h"
#include "core/tasks/task_manager.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_message.h"

namespace engine {
class Button;
class Camera;
} // namespace engine

/// Owns every menu: files them by type, opens them, keeps the open ones in a sorted stack, and opens queued ones in
/// turn. It outlasts scene loads, and is made anew by each hotfix.
class MenuManager : public StaticManager<MenuManager> {
    QUOR_TYPE(MenuManager);

public:
    /// Any value in between is allowed.
    enum class QueuePriority : int32_t {
        Lowest = std::numeric_limits<int32_t>::min(),
        VeryLow = -20000,
        Low = -10000,
        Medium = 0,
        High = 10000,
        AccountLevelUp = 10500,
        VeryHigh = 20000,
        Highest = std::numeric_limits<int32_t>::max(),
    };

    /// A menu that waits for its turn.
    struct QueueObject {
        const engine::Type* MenuType = nullptr;
        QueuePriority Priority = QueuePriority::Medium;
        Ref<IMenuData> Data;

        std::string ToString() const { return Format("MenuType: {0}, Data: {1}", MenuType, Data); }
    };

    bool DestroyOnLoad() const override { return false; }

    /// None for an unknown type, which is logged, and for a refusal. A menu that is open gets its `Reopen`.
    Ref<GameMenu> OpenMenu(const engine::Type& menuType, const Ref<IMenuData>& menuData = NullMenuData::Empty());
    Ref<GameMenu> OpenMenu(const engine::Type& menuType, const Ref<IMenuData>& menuData, Ref<MenuOpenFail>& fail);
    bool CanOpenMenu(const engine::Type& menuType, const Ref<IMenuData>& menuData, Ref<MenuOpenFail>& fail);
    void CloseMenu(const engine::Type& menuType);

    bool TryGetMenu(const engine::Type& menuType, Ref<GameMenu>& menu) const;
    /// "Open" means open or opening, here and below.
    bool TryGetOpenMenu(const engine::Type& menuType, Ref<GameMenu>& menu) const;
    bool IsMenuOpen(const engine::Type& menuType) const;
    bool IsMenuOpenOrClosing(const engine::Type& menuType) const;
    /// Whether any open menu is, derives from or implements the type.
    bool IsMenuTypeOpen(const engine::Type& type) const;
    /// Open, or open under another menu that covers it (backgrounded or defocused).
    bool IsMenuTypeOpenOrCovered(const engine::Type& type) const;
    bool IsMenuInStack(const engine::Type& menuType) const;
    bool IsMenuOnTopOfStack(const engine::Type& menuType) const;

    template <class T>
    Ref<T> OpenMenu(const Ref<IMenuData>& menuData = NullMenuData::Empty()) {
        return Cast<T>(OpenMenu(TypeOf<T>(), menuData));
    }
    template <class T>
    Ref<T> OpenMenu(const Ref<IMenuData>& menuData, Ref<MenuOpenFail>& fail) {
        return Cast<T>(OpenMenu(TypeOf<T>(), menuData, fail));
    }
    template <class T>
    bool CanOpenMenu(const Ref<IMenuData>& menuData, Ref<MenuOpenFail>& fail) {
        return CanOpenMenu(TypeOf<T>(), menuData, fail);
    }
    template <class T>
    void CloseMenu() {
        CloseMenu(TypeOf<T>());
    }
    template <class T>
    bool TryGetMenu(Ref<T>& menu) const {
        menu = Cast<T>(m_Menus.Find(TypeOf<T>()));
        return menu != nullptr;
    }
    template <class T>
    bool TryGetOpenMenu(Ref<T>& menu) const {
        menu = nullptr;
        return IsMenuOpen<T>() && TryGetMenu(menu);
    }
    template <class T>
    bool IsMenuOpen() const {
        return IsMenuOpen(TypeOf<T>());
    }
    template <class T>
    bool IsMenuOpenOrClosing() const {
        return IsMenuOpenOrClosing(TypeOf<T>());
    }
    template <class T>
    bool IsMenuTypeOpen() const {
        return IsMenuTypeOpen(TypeOf<T>());
    }
    template <class T>
    bool IsMenuTypeOpenOrCovered() const {
        return IsMenuTypeOpenOrCovered(TypeOf<T>());
    }
    template <class T>
    bool IsMenuInStack() const {
        return IsMenuInStack(TypeOf<T>());
    }
    /// Every registered menu that is a `T`, in any state.
    template <class T>
    std::vector<Ref<T>> GetMenus() const {
        return m_Menus.Values<T>();
    }

    Ref<GameMenu> TopMenu() const;
    bool HasMenus() const { return m_Menus.Count() > 0; }
    const Ref<engine::Canvas>& MainCanvas() const { return m_MainCanvas; }
    Ref<engine::Camera> GetUiCamera() const;
    void HideBackground();

    bool RegisterMenu(const Ref<GameMenu>& menu, RegisterCanvasConflictResolution registerConflictResolution);
    /// Hides every menu, empties stack and queue and releases all stops of the queue. Blockers remain.
    void ResetMenus();
    /// Destroys every menu.
    void ClearList();
    std::string GetDebugString() const;

    /// Queued menus open one at a time, highest priority first, from the end of this frame on. A type that is blocked,
    /// or is no `IQueueableMenu`, is dropped with a warning.
    void EnqueueMenu(const engine::Type& menuType, QueuePriority priority,
                     const Ref<IMenuData>& data = NullMenuData::Empty());
    template <class T>
    void EnqueueMenu(QueuePriority priority, const Ref<IMenuData>& data = NullMenuData::Empty()) {
        EnqueueMenu(TypeOf<T>(), priority, data);
    }
    /// Keeps the queue from starting until every id is released. A queue that is running goes on.
    void StopQueuedMenus(const std::string& id);
    void PlayQueuedMenus(const std::string& id);
    bool IsQueueStoppedBy(const std::string& id) const { return m_QueueRefCount.contains(id); }
    /// Blockers outlast the manager.
    static void BlockQueueing(const Ref<IMenuQueueBlocker>& blocker);
    static void UnblockQueueing(const Ref<IMenuQueueBlocker>& blocker);
    void ClearQueue();
    bool IsMenuQueueEmpty() const { return m_MenuQueue.empty(); }

    /// For a menu that has finished closing.
    void __CloseMenuInternal(const Ref<GameMenu>& menu, bool openNext);

private:
    using StackObject = SortedCanvasStack<IMenuData>::StackObject;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Logs an error for an unknown type.
    Ref<GameMenu> FindToOpen(const engine::Type& menuType) const;
    void MakeRoomFor(const GameMenu& menu);
    void DefocusTop();
    void OpenMenuInternal(const Ref<GameMenu>& menu, const StackObject& entry, bool refocus);
    void RevealTop(const GameMenu& closed);
    void RevealFullscreenUnderPopup(const GameMenu& closed);
    void ShowBackgroundFor(const GameMenu& menu, const StackObject& entry);
    void OnBlackgroundClicked();
    /// Null for an overlay.
    Ref<IMenuUpdateHandler>* UpdaterOf(const GameMenu& menu);

    void StartQueueTask();
    Routine ProcessQueueInternal();
    static int CompareQueueByPriority(const QueueObject& x, const QueueObject& y);

    Ref<engine::Canvas> m_MainCanvas;
    Ref<engine::Canvas> m_Blackground;
    Ref<engine::Button> m_BlackgroundButton;
    RegisteredCanvases<GameMenu> m_Menus;
    SortedCanvasStack<IMenuData> m_MenuStack;
    std::vector<QueueObject> m_MenuQueue;
    Ref<Core::TaskManager::Task> m_QueueTask;
    Ref<IMenuUpdateHandler> m_FullscreenUpdater;
    Ref<IMenuUpdateHandler> m_PopupUpdater;
    Ref<IMenuUpdateHandler> m_TutorialUpdater;
    Ref<IMenuAdController> m_AdController;
    OrderedSet<std::string> m_QueueRefCount;
    static inline constinit std::vector<Ref<IMenuQueueBlocker>> s_QueueBlockers;
};
