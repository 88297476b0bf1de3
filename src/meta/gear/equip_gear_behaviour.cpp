/*
 * Keeps, for each slot, the parts it has instantiated on the hero and the parents each can hang
 * from. EquipGear fills a slot's list and adds the content's act tree; SetEquiped and SetShown
 * then show, hide or move those parts; UnequipGear destroys them and takes the tree away again.
 * The unit has to be set before gear is equipped, because parents are resolved at that moment and
 * kept. Showing, hiding or moving a slot without parts does nothing.
 */
#include "meta/gear/equip_gear_behaviour.h"

#include "act/hosts/content_tree_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/locators/locators.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/util/scene/hierarchy_util.h"
#include "engine/base/format.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/models/so_gear_content.h"
#include "meta/gear/bundle_gear_handle.h"

QUOR_REGISTER(EquipGearBehaviour) {
    // The hero's model viewer adds one to hang worn gear.
    type.Mark(engine::MadeByCode{});
}

namespace DebugUtil = Core::DebugUtil;

void EquipGearBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
}

void EquipGearBehaviour::EquipGearBundle(const BundleGearHandle& gearHandle, bool changeLayer) {
    for (const auto& [slot, handle] : gearHandle.Entries()) {
        // An entry that gives no asset is logged and passed over while the other slots are still
        // equipped. Nothing here waits or tries again, so call this once the handle is done.
        if (const Ref<SOGearContent> content = handle->GetAsset()) {
            EquipGear(slot, content, changeLayer);
        } else {
            DebugUtil::Error(Format("[EquipGearBehaviour] Can't load asset for {0}", handle->GetAssetName()));
        }
    }
}

Ref<engine::Transform> EquipGearBehaviour::Resolve(BaseLocator& locator) const {
    // Without a unit, as in a menu's model view, the locator searches this scene object instead. A
    // locator that finds nothing gives null, and EquipGear then leaves the part out.
    const Ref<LocatorTransform> resolved = m_Unit ? locator.GetLocator(*m_Unit) : locator.GetLocator(*GetSceneObject());
    return resolved ? resolved->TopLevelTransform() : nullptr;
}

void EquipGearBehaviour::EquipGear(const std::string& slot, const Ref<SOGearContent>& content, bool changeLayer) {
    if (!content) return;
    if (content->Source()) {
        ContentTreeBehaviour::Add(*GetSceneObject(), content->Source(), content->ContentTree());
    } else {
        DebugUtil::Error(GetSceneObject()->Name(), "EquipGearBehaviour.EquipGear() ", content->Name(),
                         " has null content source");
    }
    for (const SOGearContent::Attachement& attachment : content->Attachments()) {
        if (!attachment.Locator() || !attachment.Prefab()) {
            DebugUtil::Error(GetSceneObject()->Name(), "EquipGearBehaviour.EquipGear() ", content->Name(),
                             " has null prefab or locator");
            continue;
        }
        const Ref<engine::Transform> located = Resolve(*attachment.Locator());
        if (!located) continue;
        // The part becomes a sibling of the located transform, or its child when that transform is
        // a root. The rest locator below is used as it resolves, without this step up to the
        // parent.
        const Ref<engine::Transform> equipped = located->Parent() ? located->Parent() : located;
        const Ref<engine::Transform> unequipped =
            attachment.UnequipLocator() ? Resolve(*attachment.UnequipLocator()) : nullptr;
        const Ref<engine::SceneObject> part = Instantiate(attachment.Prefab(), equipped);
        part->SetName(attachment.RigName());
        if (changeLayer) {
            part->SetLayer(GameUtil::LAYER_INDEX_MODELVIEWER);
            for (const Ref<engine::Transform>& child : part->GetTransform()->Children())
                child->GetSceneObject()->SetLayer(GameUtil::LAYER_INDEX_MODELVIEWER);
        }
        part->SetActive(false);
        // Parts are appended, so equipping a slot twice keeps both sets until one UnequipGear
        // clears the whole slot.
        m_Attachments[slot].push_back({part, equipped, unequipped});
    }
}

void EquipGearBehaviour::UnequipGearBundle(const BundleGearHandle& gearHandle) {
    for (const auto& [slot, handle] : gearHandle.Entries()) UnequipGear(slot, handle->GetAsset());
}

void EquipGearBehaviour::UnequipGear(const std::string& slot, const Ref<SOGearContent>& content) {
    // A null content returns before the slot's parts are touched, so unequip while the handle
    // still gives its assets.
    if (!content) return;
    if (content->Source()) ContentTreeBehaviour::Remove(*GetSceneObject(), content->Source());
    const auto found = m_Attachments.find(slot);
    if (found == m_Attachments.end()) return;
    for (const Attachment& attachment : found->second) {
        if (attachment.Instance) engine::Destroy(attachment.Instance);
    }
    m_Attachments.erase(found);
}

void EquipGearBehaviour::SetEquiped(const std::string& slot, bool equipped) {
    const auto found = m_Attachments.find(slot);
    if (found == m_Attachments.end()) return;
    for (const Attachment& attachment : found->second) {
        if (!attachment.Instance) continue;
        // A part with no place at rest never changes parent: in hand means visible, at rest means
        // hidden.
        if (!attachment.UnequippedParent) {
            attachment.Instance->SetActive(equipped);
            continue;
        }
        // A part with two places is visible in both, so it is switched on first; this also brings
        // back one that SetShown had hidden.
        attachment.Instance->SetActive(true);
        Core::Util::AssignParent(attachment.Instance->GetTransform(),
                                 equipped ? attachment.EquippedParent : attachment.UnequippedParent);
    }
}

void EquipGearBehaviour::SetShown(const std::string& slot, bool shown) {
    const auto found = m_Attachments.find(slot);
    if (found == m_Attachments.end()) return;
    for (const Attachment& attachment : found->second) {
        // Only visibility changes here. The part keeps its parent, so showing it again puts it
        // back where it last hung.
        if (attachment.Instance) attachment.Instance->SetActive(shown);
    }
}

void EquipGearBehaviour::GetGearInstancesInSlot(const std::string& id,
                                                std::vector<Ref<engine::SceneObject>>& instances) const {
    const auto found = m_Attachments.find(id);
    if (found == m_Attachments.end()) return;
    for (const Attachment& attachment : found->second) {
        // Results are added to whatever the caller's list already holds.
        if (attachment.Instance) instances.push_back(attachment.Instance);
    }
}
