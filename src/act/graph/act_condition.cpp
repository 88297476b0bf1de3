/*
 * Orders conditions, links each to its tree and node, and takes a scene object from the default
 * params for those that need one.
 */
#include "act/graph/act_condition.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

int ActCondition::CompareTo(const ActCondition& other) const {
    if (m_Order != other.m_Order) return m_Order > other.m_Order ? -1 : 1;
    return Name().compare(other.Name());
}

void ActCondition::Initialize(const Ref<ActTreeRT>& tree, const Ref<ActNodeRT>& node,
                              const Ref<ActParams>& defaultParams) {
    // Both links are set before the hook runs, so an override of OnInitialize can already use
    // them.
    m_Tree = tree;
    m_Node = node;
    OnInitialize(defaultParams);
}

void GOCondition::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (const Ref<GOParams> params = Cast<GOParams>(defaultParams)) {
        m_SceneObject = params->GetSceneObject();
        m_Transform = m_SceneObject->GetTransform();
    }
}

QUOR_REGISTER(ActCondition) {
    type.Abstract();
    QUOR_FIELDS(m_NodeID, m_Order);
}
