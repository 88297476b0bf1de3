#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/asset.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class CombatUnit;

/// A place and a turn relative to a transform: the base of the locators that put things on a unit's body.
class SOTransformModifier : public engine::DataAsset {
    QUOR_TYPE(SOTransformModifier);

public:
    Vector3 GetPosition() const { return m_Position; }
    Quaternion GetRotation() const { return m_Quaternion; }

    virtual Quaternion Rotation(const Ref<engine::Transform>& parent) const = 0;
    virtual Vector3 Position(const Ref<engine::Transform>& parent) const = 0;
    /// `Position`, the same to the bit, from the parent's chain (`Transform::PositionFromParents`) without reading
    /// or bringing up to date a kept world pose, and the chain's stamp.
    virtual Vector3 PositionFromParents(const engine::Transform& parent, uint64_t& stamp) const = 0;

    /// The quaternion follows the Euler angles.
    void OnLoaded() override;

protected:
    Vector3 m_Position{0};
    /// Euler angles in degrees.
    Vector3 m_Rotation{0};
    Quaternion m_Quaternion = engine::Euler(0, 0, 0);
};

/// A locator resolved on one object: the transform it hangs from, and the modifier that places it there. Without a
/// modifier it stands at the transform itself.
class LocatorTransform : public virtual Object {
public:
    LocatorTransform(Ref<SOTransformModifier> rootLocator, Ref<engine::Transform> parent)
        : m_RootLocator(std::move(rootLocator)), m_Parent(std::move(parent)) {}

    Vector3 Position() const;
    /// `Position` from the chain of the transform it hangs from, and that chain's `PoseStamp`: a reader that keeps
    /// the place and the stamp reads only the chain's links while it moves.
    Vector3 PositionFromParents(uint64_t& stamp) const;
    Vector3 Forward() const { return Rotation() * engine::Axis::Forward; }
    Vector3 Right() const { return Rotation() * engine::Axis::Right; }
    Vector3 Up() const { return Rotation() * engine::Axis::Up; }
    const Ref<engine::Transform>& TopLevelTransform() const { return m_Parent; }
    const Ref<SOTransformModifier>& RootLocator() const { return m_RootLocator; }

private:
    Quaternion Rotation() const;

    Ref<SOTransformModifier> m_RootLocator;
    Ref<engine::Transform> m_Parent;
};

/// Names a point on a unit or scene object, found under a named parent or its fallbacks.
class BaseLocator : public SOTransformModifier {
    QUOR_TYPE(BaseLocator);

public:
    /// The asset's name and instance id: the bone name under which a unit keeps the resolved locator.
    const std::string& GetName() const;
    const std::string& GetParentName() const { return m_ParentName; }
    const std::vector<std::string>& GetFallbackNames() const { return m_FallbackNames; }

    virtual Ref<LocatorTransform> GetLocator(CombatUnit& unit) = 0;
    virtual Ref<LocatorTransform> GetLocator(engine::SceneObject& object) = 0;
    virtual bool TryGetLocator(CombatUnit& unit, Ref<LocatorTransform>& locator) = 0;
    virtual bool TryGetLocator(engine::SceneObject& object, Ref<LocatorTransform>& locator) = 0;

protected:
    std::string m_ParentName;
    std::vector<std::string> m_FallbackNames;

private:
    mutable std::string m_LocatorName;
};
