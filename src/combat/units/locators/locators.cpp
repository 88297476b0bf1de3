/*
 * Works out where a resolved locator stands: its modifier, if it has one, computes the pose from
 * the parent transform, and otherwise the parent's own pose serves.
 */
#include "combat/units/locators/locators.h"

#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(SOTransformModifier) {
    type.Abstract();
    QUOR_FIELDS(m_Position, m_Rotation);
}

QUOR_REGISTER(BaseLocator) {
    type.Abstract();
    QUOR_FIELDS(m_ParentName, m_FallbackNames);
}

void SOTransformModifier::OnLoaded() {
    // Only the Euler angles are a registered field, so the quaternion must be rebuilt on load;
    // otherwise `GetRotation` would keep returning its initial zero turn.
    m_Quaternion = engine::Euler(m_Rotation);
}

Vector3 LocatorTransform::Position() const {
    return m_RootLocator ? m_RootLocator->Position(m_Parent) : m_Parent->Position();
}

Vector3 LocatorTransform::PositionFromParents(uint64_t& stamp) const {
    return m_RootLocator ? m_RootLocator->PositionFromParents(*m_Parent, stamp) : m_Parent->PositionFromParents(stamp);
}

Quaternion LocatorTransform::Rotation() const {
    return m_RootLocator ? m_RootLocator->Rotation(m_Parent) : m_Parent->Rotation();
}

const std::string& BaseLocator::GetName() const {
    // Built at the first call and kept, so the name stays the same afterwards. The instance id
    // tells apart locators whose assets share a name.
    if (m_LocatorName.empty()) m_LocatorName = Name() + std::to_string(InstanceId());
    return m_LocatorName;
}
