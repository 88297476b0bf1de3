/*
 * Binds a track to a reflected method of a component and calls it when the track starts.
 * Initialization finds the provider, then builds the delegate; if either step fails, the track
 * answers false and is dropped from its owner's tree.
 */
#include "act/hosts/act_method_track.h"

#include "engine/reflect/register.h"
#include "engine/scene/component.h"

using engine::Component;

bool ActMethod::TryCreateDelegate(const Ref<Component>& provider, ActMethodDelegate& action) const {
    action = nullptr;
    if (!provider) return false;
    for (const engine::Method* method : provider->GetType().Methods()) {
        // The name alone is not enough: the method must carry the mark and take no parameters, as
        // Invoke passes only the provider.
        if (method->Name() == m_MethodName && method->HasMark<ActMethodAttribute>() && method->Parameters().empty()) {
            action = [provider, method] { method->Invoke(engine::Value::Of(*provider)); };
        }
    }
    return static_cast<bool>(action);
}

bool ActMethodTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    // IsValid has to come before FindProvider, which dereferences the target type unchecked.
    if (!GOTrack::OnInitialize(defaultParams) || !m_Method.IsValid()) return false;
    m_Provider = FindProvider();
    return m_Method.TryCreateDelegate(m_Provider, m_Delegate);
}

Ref<Component> ActMethodTrack::FindProvider() const {
    const engine::Type& type = *m_Method.TargetType();
    if (!m_SearchChildrenForProvider) return m_SceneObject->GetComponent(type);
    for (const Ref<Component>& component : m_SceneObject->GetComponentsInChildren<Component>()) {
        // The first component in the returned order wins, and one of a derived class counts too.
        if (component->GetType().IsA(type)) return component;
    }
    return nullptr;
}

QUOR_REGISTER(ActMethod) {
    QUOR_FIELDS(m_MethodName, m_TargetType);
}

QUOR_REGISTER(ActMethodTrack) {
    QUOR_FIELDS(m_Method, m_SearchChildrenForProvider);
}
