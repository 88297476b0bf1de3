#pragma once

#include <string>

#include "engine/base/exception.h"
#include "engine/reflect/type.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

/// Holds the error that a system popup showed, for the debug-information report.
class ExceptionHandler : public engine::Behaviour {
public:
    static std::string& SystemPopupError();
};

namespace Quor::Exceptions {

/// A loaded template lacks the component `T`.
template <class T>
class ComponentNotFoundException : public engine::Exception {
public:
    explicit ComponentNotFoundException(const Ref<engine::SceneObject>& searched)
        : Exception("Could not find component of type: " + ComponentType().FullName() + " attached to " +
                    searched->Name()),
          m_Searched(searched) {}

    static const engine::Type& ComponentType() { return TypeOf<T>(); }
    const Ref<engine::SceneObject>& Searched() const { return m_Searched; }

private:
    Ref<engine::SceneObject> m_Searched;
};

/// The content bundles hold no template of a name that was asked for.
class TemplateNotFoundException : public engine::Exception {
public:
    using Exception::Exception;
};

} // namespace Quor::Exceptions
