#pragma once

#include "combat/units/locators/locators.h"

/// A point that follows a bone: an object made once at the offset below the named parent (or a fallback), kept as a
/// bone of the unit so that later look-ups find it.
class ObjLocator : public BaseLocator {
    QUOR_TYPE(ObjLocator);

public:
    Quaternion Rotation(const Ref<engine::Transform>& root) const override;
    Vector3 Position(const Ref<engine::Transform>& root) const override;
    Vector3 PositionFromParents(const engine::Transform& root, uint64_t& stamp) const override;

    /// Always give a locator; a missing parent is logged, and the unit's motion root or the object stands in.
    Ref<LocatorTransform> GetLocator(CombatUnit& unit) override;
    Ref<LocatorTransform> GetLocator(engine::SceneObject& object) override;
    /// False, and no log, when no parent is found.
    bool TryGetLocator(CombatUnit& unit, Ref<LocatorTransform>& locator) override;
    bool TryGetLocator(engine::SceneObject& object, Ref<LocatorTransform>& locator) override;

    /// The locator made earlier: a bone of its name, or a descendant of that name, which then becomes a bone.
    bool TryGetEarlyOut(CombatUnit& unit, Ref<LocatorTransform>& locator);
    bool TryGetParent(CombatUnit& unit, Ref<engine::Transform>& parent) const;
    bool TryGetParent(engine::SceneObject& object, Ref<engine::Transform>& parent) const;
    Ref<engine::Transform> CreateLocatorTransform(const Ref<engine::Transform>& parent) const;

private:
    Ref<LocatorTransform> Register(CombatUnit& unit, const Ref<engine::Transform>& parent);
    Ref<LocatorTransform> FindOrCreate(engine::SceneObject& object, bool logs);
};

/// A point at a fixed world offset above the named parent, in the asset's own world rotation, whichever way the
/// parent turns. Nothing is created, and fallback names are not used.
class WorldObjLocator : public BaseLocator {
    QUOR_TYPE(WorldObjLocator);

public:
    Quaternion Rotation(const Ref<engine::Transform>& root) const override { return m_Quaternion; }
    Vector3 Position(const Ref<engine::Transform>& root) const override;
    Vector3 PositionFromParents(const engine::Transform& root, uint64_t& stamp) const override;

    Ref<LocatorTransform> GetLocator(CombatUnit& unit) override;
    Ref<LocatorTransform> GetLocator(engine::SceneObject& object) override;
    bool TryGetLocator(CombatUnit& unit, Ref<LocatorTransform>& locator) override;
    bool TryGetLocator(engine::SceneObject& object, Ref<LocatorTransform>& locator) override;

    /// Always gives a locator: on the parent, or on `start` itself when the parent is not found (then false).
    bool InternalTryGetLocator(const Ref<engine::Transform>& start, Ref<LocatorTransform>& locator);
};
