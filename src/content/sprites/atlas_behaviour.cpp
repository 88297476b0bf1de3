/*
 * Checks that an atlas is assigned, that no child tree holds another AtlasBehaviour, and that the
 * settings themselves are valid, in that order; the first problem found is the one reported.
 */
#include "content/sprites/atlas_behaviour.h"

#include "content/sprites/so_atlas_settings.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(AtlasBehaviour) {
    QUOR_FIELDS(m_Settings);
}

bool AtlasBehaviour::IsValid(Atlas::Error& error) const {
    if (!m_Settings) {
        error = {Atlas::ErrorType::AtlasBehaviour_NoAtlasAssigned, nullptr, Name() + " has no atlas assigned"};
        return false;
    }
    // The search starts at the children, since one that began at this object would find this
    // behaviour itself.
    for (const Ref<engine::Transform>& child : GetTransform()->Children()) {
        const Ref<AtlasBehaviour> nested = child->GetComponentInChildren<AtlasBehaviour>(true);
        if (!nested) continue;
        error = {Atlas::ErrorType::AtlasBehaviour_NestedBehaviour, m_Settings,
                 Concat(Name(), " has another AtlasBehaviour ", nested->Name(),
                        " within it's children, AtlasBehaviours cannot be nested")};
        return false;
    }
    return m_Settings->IsValid(error);
}
