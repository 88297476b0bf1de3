/*
 * Registers the marks' enumerations and two records with reflection, and decides which types each
 * constraint accepts.
 */
#include "core/util/marks/inspector_marks.h"

#include "engine/reflect/register.h"

QUOR_ENUM(Core::ConditionalAttribute::Flatten, None, Invisible, Boxed);
QUOR_ENUM(Core::HelpBoxAttribute::MessageType, None, Info, Warning, Error);

QUOR_REGISTER(Core::InspectorNotes) {
    QUOR_FIELDS(m_Notes);
}

QUOR_REGISTER(ScenePicker) {
    QUOR_FIELDS(m_SceneName, m_ScenePath);
}

bool DerivedTypeConstraintAttribute::IsTypeValid(const engine::Type& type) const {
    return !type.IsAbstract() && type != *m_BaseType && type.IsA(*m_BaseType);
}

// The flag alone settles the case of the interface itself; `IsA` is asked only about other types.
bool InterfaceTypeConstraintAttribute::IsTypeValid(const engine::Type& type) const {
    return type == *m_InterfaceType ? m_IncludeInterfaceType : type.IsA(*m_InterfaceType);
}
