/*
 * Finds or makes the transform that a named locator stands for, on a combat unit or a plain scene
 * object. ObjLocator reuses a bone or child of its own name, and otherwise creates one under its
 * parent or a fallback. WorldObjLocator creates no transform: it wraps the parent itself and adds
 * its offset when the position is read. In both, GetLocator logs a missing parent and makes do
 * with the unit or object itself, while TryGetLocator returns false.
 */
#include "fx/models/object_locators.h"

#include "combat/units/combat_unit.h"
#include "core/util/scene/hierarchy_util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace {

void LogMissingParent(const BaseLocator& locator, std::string_view owner) {
    engine::Log::Error(Concat(locator.Name(), " FXLocator.GetLocator() Could not find ", locator.GetParentName(),
                              " or fallbacks in object ", owner));
}

} // namespace

Quaternion ObjLocator::Rotation(const Ref<engine::Transform>& root) const {
    return root->Rotation();
}

// A created child already has the offset in its local position, so nothing is added here.
Vector3 ObjLocator::Position(const Ref<engine::Transform>& root) const {
    return root->Position();
}

Vector3 ObjLocator::PositionFromParents(const engine::Transform& root, uint64_t& stamp) const {
    return root.PositionFromParents(stamp);
}

// Bones come first, then a search through the unit's children, whose result is stored as a bone so
// that the next call finds it at once.
bool ObjLocator::TryGetEarlyOut(CombatUnit& unit, Ref<LocatorTransform>& locator) {
    Ref<engine::Transform> bone = unit.GetBone(GetName());
    if (!bone && (bone = Core::Util::FindInTransformChildren(unit.GetTransform(), GetName()))) {
        unit.AddBone(GetName(), bone);
    }
    if (bone) locator = unit.GetLocatorTransform(Ref<SOTransformModifier>(this), bone);
    return static_cast<bool>(bone);
}

// With no parent name the root transform is the answer and the fallbacks are ignored. Otherwise
// the first bone that exists wins: for parent Hand and fallbacks Arm and Chest, a unit with just
// Chest gets Chest. On false the parent is null.
bool ObjLocator::TryGetParent(CombatUnit& unit, Ref<engine::Transform>& parent) const {
    parent = unit.GetRootTransform();
    if (m_ParentName.empty()) return static_cast<bool>(parent);
    if ((parent = unit.GetBone(m_ParentName))) return true;
    for (const std::string& fallback : m_FallbackNames) {
        if ((parent = unit.GetBone(fallback))) return true;
    }
    return false;
}

// Works like the overload for units, but searches the object's children by name each time instead
// of asking for bones.
bool ObjLocator::TryGetParent(engine::SceneObject& object, Ref<engine::Transform>& parent) const {
    const Ref<engine::Transform>& start = object.GetTransform();
    parent = start;
    if (m_ParentName.empty()) return true;
    if ((parent = Core::Util::FindInTransformChildren(start, m_ParentName))) return true;
    for (const std::string& fallback : m_FallbackNames) {
        if ((parent = Core::Util::FindInTransformChildren(start, fallback))) return true;
    }
    return false;
}

Ref<engine::Transform> ObjLocator::CreateLocatorTransform(const Ref<engine::Transform>& parent) const {
    const Ref<engine::Transform> created = engine::SceneObject::Create(GetName(), parent)->GetTransform();
    created->SetLocalPosition(m_Position);
    created->SetLocalRotation(m_Quaternion);
    created->SetLocalScale(Vector3(1));
    return created;
}

// Storing the new transform as a bone lets TryGetEarlyOut return it next time, so repeated calls
// do not pile up children.
Ref<LocatorTransform> ObjLocator::Register(CombatUnit& unit, const Ref<engine::Transform>& parent) {
    const Ref<engine::Transform> created = CreateLocatorTransform(parent);
    unit.AddBone(GetName(), created);
    return unit.GetLocatorTransform(Ref<SOTransformModifier>(this), created);
}

Ref<LocatorTransform> ObjLocator::GetLocator(CombatUnit& unit) {
    Ref<LocatorTransform> locator;
    if (TryGetEarlyOut(unit, locator)) return locator;
    Ref<engine::Transform> parent;
    if (!TryGetParent(unit, parent)) {
        LogMissingParent(*this, unit.Name());
        parent = unit.GetRootTransform() ? unit.GetRootTransform() : unit.GetTransform();
    }
    return Register(unit, parent);
}

bool ObjLocator::TryGetLocator(CombatUnit& unit, Ref<LocatorTransform>& locator) {
    if (TryGetEarlyOut(unit, locator)) return true;
    Ref<engine::Transform> parent;
    if (!TryGetParent(unit, parent)) {
        locator = nullptr;
        return false;
    }
    locator = Register(unit, parent);
    return true;
}

// A child made by an earlier call is found by name here, so it is created once, though each call
// wraps it anew. With logs off a missing parent gives null and creates nothing.
Ref<LocatorTransform> ObjLocator::FindOrCreate(engine::SceneObject& object, bool logs) {
    if (const auto existing = Core::Util::FindInTransformChildren(object.GetTransform(), GetName())) {
        return New<LocatorTransform>(Ref<SOTransformModifier>(this), existing);
    }
    Ref<engine::Transform> parent;
    if (!TryGetParent(object, parent)) {
        if (!logs) return nullptr;
        LogMissingParent(*this, object.Name());
        parent = object.GetTransform();
    }
    return New<LocatorTransform>(Ref<SOTransformModifier>(this), CreateLocatorTransform(parent));
}

Ref<LocatorTransform> ObjLocator::GetLocator(engine::SceneObject& object) {
    return FindOrCreate(object, true);
}

bool ObjLocator::TryGetLocator(engine::SceneObject& object, Ref<LocatorTransform>& locator) {
    locator = FindOrCreate(object, false);
    return static_cast<bool>(locator);
}

// The offset is added along the world's axes: a parent at (1, 0, 0) and an offset of (0, 2, 0)
// give (1, 2, 0) however the parent is turned.
Vector3 WorldObjLocator::Position(const Ref<engine::Transform>& root) const {
    return root->Position() + m_Position;
}

Vector3 WorldObjLocator::PositionFromParents(const engine::Transform& root, uint64_t& stamp) const {
    return root.PositionFromParents(stamp) + m_Position;
}

// Sets the locator in either case: with the named parent missing it wraps the start transform and
// returns false. Fallback names are not tried.
bool WorldObjLocator::InternalTryGetLocator(const Ref<engine::Transform>& start, Ref<LocatorTransform>& locator) {
    Ref<engine::Transform> parent = start;
    bool found = true;
    if (!m_ParentName.empty()) {
        parent = Core::Util::FindInTransformChildren(start, m_ParentName);
        found = static_cast<bool>(parent);
        if (!found) parent = start;
    }
    locator = New<LocatorTransform>(Ref<SOTransformModifier>(this), parent);
    return found;
}

Ref<LocatorTransform> WorldObjLocator::GetLocator(CombatUnit& unit) {
    Ref<LocatorTransform> locator;
    if (!InternalTryGetLocator(unit.GetTransform(), locator)) LogMissingParent(*this, unit.Name());
    return locator;
}

Ref<LocatorTransform> WorldObjLocator::GetLocator(engine::SceneObject& object) {
    Ref<LocatorTransform> locator;
    if (!InternalTryGetLocator(object.GetTransform(), locator)) LogMissingParent(*this, object.Name());
    return locator;
}

bool WorldObjLocator::TryGetLocator(CombatUnit& unit, Ref<LocatorTransform>& locator) {
    return InternalTryGetLocator(unit.GetTransform(), locator);
}

bool WorldObjLocator::TryGetLocator(engine::SceneObject& object, Ref<LocatorTransform>& locator) {
    return InternalTryGetLocator(object.GetTransform(), locator);
}

QUOR_REGISTER(ObjLocator) {}

QUOR_REGISTER(WorldObjLocator) {}
