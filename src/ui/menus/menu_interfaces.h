#pragma once

#include <string>

#include "engine/base/containers.h"
#include "engine/base/json.h"
#include "engine/base/ref.h"

// What a menu may implement, beside deriving from one of the kinds.

/// Marks a menu.
class IGameMenu : public virtual Object {};

/// A menu with a typed record.
template <class T>
class IGameMenuT : public virtual IGameMenu {
public:
    virtual const Ref<T>& MenuData() const = 0;
};

/// Marks the menus of a battle.
class IBattleMenu : public virtual Object {};

/// A menu that may ask for the shared dimming background.
class IMenuWithBlackground : public virtual Object {
public:
    virtual bool UseBackground() const = 0;
};

/// Updated by the manager in every frame while it is the last shown of its kind.
class IMenuUpdateHandler : public virtual Object {
public:
    virtual void OnUpdate() = 0;
};

/// Told by the manager whenever it is shown.
class IMenuAdController : public virtual Object {
public:
    virtual void SetBannerAdState() = 0;
};

/// A menu that may wait in the manager's queue.
class IQueueableMenu : public virtual Object {
public:
    /// Right after the queue has opened it.
    virtual void OnDequeued() = 0;
};

/// Refuses menus at the moment they are enqueued.
class IMenuQueueBlocker : public virtual Object {
public:
    virtual bool IsBlocking(const engine::Type& menuType) const = 0;
};

/// A menu whose openings and answers are reported.
class IAnalyticsGameMenu : public virtual Object {
public:
    virtual std::string ID() const = 0;
    /// One for each opening.
    virtual std::string UUID() const = 0;
    virtual std::string Language() const = 0;
    virtual std::string ActionDone() const = 0;
};

using MenuAttributes = OrderedMap<std::string, engine::Json>;

/// A reported menu with attributes of its own.
class ICustomAnalytics : public virtual Object {
public:
    /// Null when there are none. Whoever reports them may clear them.
    virtual MenuAttributes* CustomAttributes() = 0;
};

enum class SubMenuType { None, BattleComplete, Revive };

/// A menu that shows one of several sub-menus.
class ISubMenu : public virtual Object {
public:
    virtual SubMenuType CurrentSubMenu() const = 0;
};
