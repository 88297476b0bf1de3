#pragma once

#include <string>
#include <vector>

#include "core/tasks/task_manager.h"
#include "core/util/assets/so_cache_name.h"
#include "engine/base/delegate.h"
#include "engine/scene/routine.h"
#include "engine/ui/ui_behaviour.h"

namespace TutSuite {
class StageBase;
}

namespace engine {
class Json;
class RectTransform;
class SceneObject;
} // namespace engine

/// The name of one tutorial widget. Steps and widgets name the same asset.
class SOTutorialWidgetID : public Core::SOCacheName {
    QUOR_TYPE(SOTutorialWidgetID);
};

/// A reference to a widget ID, written in content as just the asset's name.
struct SOTutorialWidgetIDSet {
    bool IsNull() const { return !m_Value; }
    /// "NULL" when it names none.
    std::string Name() const;
    std::string ToString() const { return Name(); }
    static engine::Json ExpandShorthand(const engine::Json& json);

    Ref<SOTutorialWidgetID> m_Value;
};

/// A UI element that tutorial steps can point at by its ID. It is found while it lives in the hub or a battle.
class TutorialWidget : public engine::UiBehaviour {
    QUOR_TYPE(TutorialWidget);

public:
    const SOTutorialWidgetIDSet& ID() const { return m_ID; }
    /// Where a highlight frames the widget; none frames the widget itself.
    const Ref<engine::RectTransform>& HighlightLocation() const { return m_HighlightLocation; }

    void Initialize();
    void Initialize(const SOTutorialWidgetIDSet& id, const Ref<engine::RectTransform>& location);
    /// Hides what would cover the widget while the tutorial points at it.
    void Focus();
    void Unfocus();

private:
    void OnEnable() override;
    void OnDestroy() override;

    SOTutorialWidgetIDSet m_ID;
    Ref<engine::RectTransform> m_HighlightLocation;
    std::vector<Ref<engine::SceneObject>> m_ToDeactivateObjects;
};

/// The registered tutorial widgets of the whole program, by ID name. A later widget of one ID replaces the earlier.
struct TutorialWidgetManager {
    /// Seconds of real time that the tutorial waits for a widget that it points at to register, before its stage
    /// gives up.
    static constexpr float WIDGET_WAIT_SECONDS = 5;

    static void Register(const Ref<TutorialWidget>& widget);
    /// Only the widget that is stored goes.
    static void TryToDeregister(const Ref<TutorialWidget>& widget);
    /// Some widget is registered under this widget's ID.
    static bool IsRegistered(const Ref<TutorialWidget>& widget);
    static bool TryGet(const SOTutorialWidgetIDSet& id, Ref<TutorialWidget>& widget);
};

/// Waits for the widget of an ID to register, for at most `WIDGET_WAIT_SECONDS` of real time, and then calls back
/// with it; when it never comes, the stage gives up. A widget that is there is handed over at once.
class TutorialWidgetWait : public virtual Object {
public:
    using Found = Delegate<void(const Ref<TutorialWidget>&)>;

    static Ref<TutorialWidgetWait> Start(const Ref<TutSuite::StageBase>& stage, const SOTutorialWidgetIDSet& id,
                                         Found found);
    /// Nothing is called back after this.
    void Cancel();

private:
    Routine Run();

    Ref<TutSuite::StageBase> m_Stage;
    SOTutorialWidgetIDSet m_ID;
    Found m_Found;
    Ref<Core::TaskManager::Task> m_Task;
};
