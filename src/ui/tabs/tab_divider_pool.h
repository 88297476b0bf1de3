#pragma once

#include "core/pools/pool_director.h"
#include "core/pools/pool_instance.h"

/// The pool record of a plain scene object, which runs until it is stopped.
class GameobjectWidgetInstance : public PoolInstance {
    bool IsActiveInternal() override { return true; }
    void OnInitialize(const Ref<engine::SceneObject>&) override {}
    void OnStart() override {}
    void OnStop(bool) override {}
};

/// The dividers that go between groups of tabs.
class TabDividerWidgetPool : public PoolDirector<GameobjectWidgetInstance, TabDividerWidgetPool> {};
