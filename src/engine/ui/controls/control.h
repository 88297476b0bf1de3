#pragma once

#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

/// The base of the widgets that can be switched off for the player while they stay visible.
class Control : public UiBehaviour {
    QUOR_TYPE(Control);

public:
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    /// Also asks the canvas groups above it.
    bool AcceptsInput() const;

protected:
    virtual void OnInteractableChanged() {}

private:
    bool m_Interactable = true;
};

} // namespace engine
