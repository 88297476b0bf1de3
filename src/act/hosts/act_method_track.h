#pragma once

#include "act/graph/act_track.h"
#include "core/util/assets/serialized_type.h"
#include "engine/base/delegate.h"

namespace engine {
class Component;
}

/// On a component class that offers act methods.
struct ActMethodProviderAttribute {
    std::string DisplayName;
};

/// On a registered method without parameters: `QUOR_METHOD(PlayAnim).Mark(ActMethodAttribute{"Play"})`.
struct ActMethodAttribute {
    std::string DisplayName;
};

/// On an `ActMethod` field: the providers that authoring tools should offer.
struct ActMethodHintAttribute {
    std::vector<const engine::Type*> ProviderTypes;
};

using ActMethodDelegate = Delegate<void()>;

/// Names an act method of a component class.
class ActMethod {
    QUOR_TYPE(ActMethod);

public:
    bool IsValid() const { return !m_MethodName.empty() && TargetType(); }
    const engine::Type* TargetType() const { return m_TargetType.Value(); }
    bool TryCreateDelegate(const Ref<engine::Component>& provider, ActMethodDelegate& action) const;

private:
    std::string m_MethodName;
    SerializedType m_TargetType;
};

/// Calls an act method on a component of its scene object.
class ActMethodTrack : public GOTrack {
    QUOR_TYPE(ActMethodTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

private:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    bool TryStart(const Ref<ActParams>& params) override { return m_Provider && m_Delegate; }
    void OnStart() override { m_Delegate(); }
    Ref<engine::Component> FindProvider() const;

    ActMethod m_Method;
    bool m_SearchChildrenForProvider = false;
    Ref<engine::Component> m_Provider;
    ActMethodDelegate m_Delegate;
};
