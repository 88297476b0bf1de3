/*
 * Drives two sets of objects in opposition from one stored flag, which the registered ChangeStates
 * method inverts on each call.
 */
#include "ui/tabs/tab_expander.h"

#include "engine/reflect/register.h"

void TabExpander::ChangeState(bool open) {
    m_IsOpen = open;
    for (const Ref<engine::SceneObject>& object : m_ActiveWhenOpen) object->SetActive(open);
    for (const Ref<engine::SceneObject>& object : m_ActiveWhenClose) object->SetActive(!open);
}

QUOR_REGISTER(TabExpander) {
    QUOR_FIELDS(m_ActiveWhenOpen, m_ActiveWhenClose);
    QUOR_METHOD(ChangeStates);
}
