/*
 * Rebuilds one cached list of an asset's default constants at each call, so the next call changes
 * what an earlier reference shows.
 */
#include "combat/stats/definable_so.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(DefinableSO) {
    type.Abstract();
}

const std::vector<SODefinableValue>& DefinableSO::GetEditorDefualtValues() {
    if (!m_EditorDefaultValues) m_EditorDefaultValues.emplace();
    m_EditorDefaultValues->clear();
    AddEditorDefaultValues(*m_EditorDefaultValues);
    return *m_EditorDefaultValues;
}
