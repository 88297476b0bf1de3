/*
 * Holds menus back and opens them one after another. EnqueueMenu filters and stores a request,
 * StartQueueTask starts a coroutine unless one is running or a stop is held, and the coroutine
 * opens the best entry and waits for that menu to close. Entries added meanwhile join the same
 * run.
 */
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "ui/menus/menu_log.h"
#include "ui/menus/menu_manager.h"

using Core::TaskManager;

QUOR_ENUM(MenuManager::QueuePriority, Lowest, VeryLow, Low, Medium, High, AccountLevelUp, VeryHigh, Highest);

void MenuManager::EnqueueMenu(const engine::Type& menuType, QueuePriority priority, const Ref<IMenuData>& data) {
    if (!data) throw engine::ArgumentNullException("data");
    // Iterates over a copy, so a blocker may register or unregister blockers while it is asked.
    for (const auto& blocker : std::vector(s_QueueBlockers)) {
        if (!blocker || !blocker->IsBlocking(menuType)) continue;
        MenuLog::Warning(Format("Tried enqueing {0} but we are blocked: {1}", menuType, blocker));
        return;
    }
    if (!menuType.IsA<IQueueableMenu>()) {
        MenuLog::Warning("Tried enqueing a menu that doesn't implement the IQueueableMenu interface: " +
                         menuType.Name());
        return;
    }
    MenuLog::Info(Format("Enqueue menu: {0}", menuType));
    m_MenuQueue.push_back({&menuType, priority, data});
    StartQueueTask();
}

// Stops are a set of ids, not a count: two different ids must both be released, and repeating one
// adds nothing.
void MenuManager::StopQueuedMenus(const std::string& id) {
    if (m_QueueRefCount.insert(id).second) return;
    Core::DebugUtil::DevException("[MenuManager] Queue already contains a stop issued by the same ID:" + id);
}

void MenuManager::PlayQueuedMenus(const std::string& id) {
    if (m_QueueRefCount.erase(id) > 0) {
        StartQueueTask();
    } else {
        Core::DebugUtil::DevException("[MenuManager] Queue does not contain ID:" + id + " to play");
    }
}

void MenuManager::BlockQueueing(const Ref<IMenuQueueBlocker>& blocker) {
    if (blocker.IsEmpty()) throw engine::ArgumentNullException("blocker");
    if (!ContainsItem(s_QueueBlockers, blocker)) s_QueueBlockers.push_back(blocker);
}

void MenuManager::UnblockQueueing(const Ref<IMenuQueueBlocker>& blocker) {
    if (blocker.IsEmpty()) throw engine::ArgumentNullException("blocker");
    RemoveFirst(s_QueueBlockers, blocker);
}

void MenuManager::ClearQueue() {
    m_MenuQueue.clear();
    const auto task = std::exchange(m_QueueTask, nullptr);
    if (!task || task->Complete()) return;
    task->Stop();
    TaskManager::Instance()->RemoveTask(task);
}

void MenuManager::StartQueueTask() {
    const bool running = m_QueueTask && !m_QueueTask->Complete();
    if (running || m_MenuQueue.empty() || !m_QueueRefCount.empty()) return;
    m_QueueTask = TaskManager::Instance()->CreateTask(ProcessQueueInternal());
    m_QueueTask->Start();
}

Routine MenuManager::ProcessQueueInternal() {
    // All that is enqueued in this frame competes.
    co_await EndOfFrame();
    while (!m_MenuQueue.empty()) {
        const auto first = std::ranges::min_element(
            m_MenuQueue, [](const QueueObject& x, const QueueObject& y) { return CompareQueueByPriority(x, y) < 0; });
        // Copied before the erase, which invalidates `first`. Among equal priorities min_element
        // yields the earliest, so they open in the order they were enqueued.
        const QueueObject next = *first;
        m_MenuQueue.erase(first);

        const Ref<GameMenu> menu = OpenMenu(*next.MenuType, next.Data);
        if (const auto queueable = Cast<IQueueableMenu>(menu)) queueable->OnDequeued();
        // A refused or unknown menu does not hold up the queue. One that is merely covered does,
        // since only Closed ends the wait.
        co_await WaitUntil([&] { return !menu || menu->MenuState() == GameMenu::State::Closed; });
    }
}

// Negative when x goes first: High against Medium gives 0 - 1 = -1. Comparing instead of
// subtracting avoids overflow between Lowest and Highest.
int MenuManager::CompareQueueByPriority(const QueueObject& x, const QueueObject& y) {
    return (y.Priority > x.Priority) - (y.Priority < x.Priority);
}
