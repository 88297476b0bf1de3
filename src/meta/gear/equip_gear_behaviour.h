#pragma once

#include <string>
#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

class BaseLocator;
class BundleGearHandle;
class CombatUnit;
class SOGearContent;

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

/// Hangs the models of worn gear on a hero, in battle or in a menu's model view, and adds the gear's act content. The
/// parts start hidden; the hero's act graphs show them, hang them in hand or at rest, and hide them.
class EquipGearBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(EquipGearBehaviour);

public:
    struct Attachment {
        Ref<engine::SceneObject> Instance;
        Ref<engine::Transform> EquippedParent;
        /// None when the part has no place of its own while it is not in use.
        Ref<engine::Transform> UnequippedParent;
    };

    void OnInitializeUnit(CombatUnit& unit) override;

    /// Every loaded content of the handle, by its slot; `changeLayer` puts the parts on the model views' layer.
    void EquipGearBundle(const BundleGearHandle& gearHandle, bool changeLayer);
    void EquipGear(const std::string& slot, const Ref<SOGearContent>& content, bool changeLayer);
    void UnequipGearBundle(const BundleGearHandle& gearHandle);
    void UnequipGear(const std::string& slot, const Ref<SOGearContent>& content);
    /// In hand, or at rest (hidden when the part has no place at rest). An unknown slot does nothing.
    void SetEquiped(const std::string& slot, bool equipped);
    void SetShown(const std::string& slot, bool shown);
    void GetGearInstancesInSlot(const std::string& id, std::vector<Ref<engine::SceneObject>>& instances) const;

private:
    /// Where the locator puts a part on this hero.
    Ref<engine::Transform> Resolve(BaseLocator& locator) const;

    OrderedMap<std::string, std::vector<Attachment>> m_Attachments;
    Ref<CombatUnit> m_Unit;
};
