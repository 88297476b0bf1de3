#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// What an element asks for along one axis. A negative value is no wish.
struct LayoutSizes {
    float Min = -1;
    float Preferred = -1;
    /// Its share of the room that is left when all have their preferred size.
    float Flexible = -1;
};

/// A component of an object that has a `RectTransform`, and its side of the layout protocol. A subclass that overrides
/// one of the life-cycle callbacks calls the base's.
class UiBehaviour : public Behaviour {
    QUOR_TYPE(UiBehaviour);

public:
    /// Throws `InvalidOperationException` when the object has a plain transform.
    const Ref<RectTransform>& GetRectTransform() const;

    /// What it asks for, as of the last layout pass. Of an object's wishes, those of the highest priority count.
    virtual LayoutSizes WantedSizes(UiAxis) const { return {}; }
    virtual int LayoutPriority() const { return 0; }
    /// True to have the parent's layout group pass this object over.
    virtual bool IgnoresLayout() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Takes or gives up one of the object's places for an enabled component of some kind.
    template <class T>
    void Occupy(Weak<T> UiParts::* slot, bool enabled) {
        Weak<T>& holder = GetRectTransform()->Parts().*slot;
        if (enabled || holder == this) holder = enabled ? static_cast<T*>(this) : nullptr;
    }

    /// Both do nothing while it is not enabled, for enabling marks it anyway.
    void MarkForLayout() const;
    void MarkForRedraw() const;

    template <class T>
    void SetAndRedraw(T& field, const std::type_identity_t<T>& value) {
        if (field == value) return;
        field = value;
        MarkForRedraw();
    }
    template <class T>
    void SetAndLayOut(T& field, const std::type_identity_t<T>& value) {
        if (field == value) return;
        field = value;
        MarkForLayout();
        MarkForRedraw();
    }

private:
    mutable Ref<RectTransform> m_Rect;
    bool m_Attached = false;
};

/// The first enabled UI component of a class on an object, if any.
template <class T>
Ref<T> FindEnabled(const RectTransform& rect) {
    for (const Weak<UiBehaviour>& behaviour : rect.Parts().Enabled) {
        if (Ref<T> found = Cast<T>(behaviour)) return found;
    }
    return nullptr;
}

} // namespace engine
