#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class RectTransform;
}

class Breadcrumb;
class IBreadcrumbItem;
class UIFeatureController;

/// Puts a marker on a button, tab or list entry: the marker of the first of its states that is on, or none. It asks
/// one breadcrumb, any breadcrumb under some tags, or an item that answers for itself. Any number of breadcrumb
/// changes in one frame cost one evaluation, at the end of that frame. While its feature is locked it keeps what it
/// showed.
class UIBreadcrumbBehaviour : public engine::Behaviour {
    QUOR_TYPE(UIBreadcrumbBehaviour);

public:
    enum class Type { ID = 0, Tags = 1, Infer = 2, WaitToBeSet = 3 };

    /// A state to show, and the marker that shows it. The order of the list is the priority.
    struct BreadcrumbState {
        std::string Name;
        Ref<engine::SceneObject> Prefab;
    };

    /// Throws `ArgumentException` for an empty ID.
    void SetBreadcrumbId(const std::string& id);
    /// Keeps the list, and waits for the next change to show it.
    void SetTags(std::vector<std::string> tags);
    /// Evaluates again, and makes the marker anew even when the same state wins.
    void ForceUpdate() { StartUpdate(true); }

    Type GetType() const { return m_Type; }
    /// Empty while no state is on.
    const std::string& ShownState() const { return m_ShownState; }
    const Ref<engine::SceneObject>& Marker() const { return m_Marker; }

private:
    void Awake() override;
    void OnEnable() override { StartUpdate(false); }
    void OnDestroy() override;

    void OnBreadcrumbChanged(const Ref<Breadcrumb>&) { StartUpdate(false); }
    void StartUpdate(bool forced);
    bool IsFeatureLocked() const;
    Routine UpdateAtEndOfFrame(bool forced);
    /// Empty when no state is on, and also when nothing is to change.
    const BreadcrumbState* FindState(bool& evaluated) const;
    void Show(const BreadcrumbState* state, bool forced);

    Ref<engine::RectTransform> m_MarkerParent;
    Type m_Type = Type::ID;
    std::string m_BreadcrumbID;
    std::vector<std::string> m_Tags;
    Ref<engine::SceneObject> m_InferTarget;
    std::vector<BreadcrumbState> m_States;

    Ref<IBreadcrumbItem> m_InferItem;
    std::string m_ShownState;
    Ref<engine::SceneObject> m_Marker;
    RoutineHandle m_Update;
    Ref<UIFeatureController> m_FeatureController;
};
