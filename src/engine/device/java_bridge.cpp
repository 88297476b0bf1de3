#include "engine/device/java_bridge.h"

#include "engine/device/android_framework.h"

namespace engine {

namespace {

class ClassTable {
public:
    static ClassTable& Shared() {
        static ClassTable table;
        return table;
    }

    void Define(const std::string& name, JavaClassDefinition definition) {
        const std::scoped_lock lock(m_Mutex);
        m_Classes[name] = std::move(definition);
    }

    JavaClassDefinition Find(const std::string& name) {
        const std::scoped_lock lock(m_Mutex);
        const auto found = m_Classes.find(name);
        if (found == m_Classes.end()) throw JavaException("No Java class " + name);
        return found->second;
    }

private:
    std::mutex m_Mutex;
    std::map<std::string, JavaClassDefinition> m_Classes = AndroidFrameworkClasses();
};

} // namespace

JavaObject JavaObject::Create(const std::string& className, const JavaArguments& arguments) {
    const JavaClassDefinition definition = ClassTable::Shared().Find(className);
    if (!definition.Construct) throw JavaException("The Java class " + className + " has no constructor");
    return definition.Construct(arguments);
}

JavaObject JavaObject::Create(const std::string& className) {
    return Create(className, {});
}

JavaObject JavaObject::Class(const std::string& className) {
    const JavaObject statics = ClassTable::Shared().Find(className).Statics;
    return statics ? statics : std::make_shared<JavaInstance>(className);
}

JavaObject JavaObject::CurrentActivity() {
    static const JavaObject activity = MakeAndroidActivity();
    return activity;
}

JavaInstance& JavaObject::Instance() const {
    if (!m_Instance) throw NullReferenceException("A null Java object was used");
    return *m_Instance;
}

void JavaInstance::Define(const std::string& name, Method method) {
    const std::scoped_lock lock(m_Mutex);
    m_Methods[name] = std::move(method);
}

void JavaInstance::DefineVoid(const std::string& name, std::function<void(const JavaArguments&)> method) {
    Define(name, [method = std::move(method)](const JavaArguments& arguments) {
        method(arguments);
        return JavaValue();
    });
}

void JavaInstance::DefineGetter(const std::string& name, JavaValue value) {
    Define(name, [value = std::move(value)](const JavaArguments&) { return value; });
}

JavaValue JavaInstance::Invoke(const std::string& name, const JavaArguments& arguments) const {
    std::unique_lock lock(m_Mutex);
    const auto found = m_Methods.find(name);
    if (found == m_Methods.end()) throw JavaException("No Java method " + m_ClassName + "." + name);
    const Method method = found->second;
    lock.unlock();
    return method(arguments);
}

JavaValue JavaInstance::Field(const std::string& name) const {
    const std::scoped_lock lock(m_Mutex);
    const auto found = m_Fields.find(name);
    if (found == m_Fields.end()) throw JavaException("No Java field " + m_ClassName + "." + name);
    return found->second;
}

void JavaInstance::SetField(const std::string& name, JavaValue value) {
    const std::scoped_lock lock(m_Mutex);
    m_Fields[name] = std::move(value);
}

void DefineJavaClass(const std::string& className, JavaClassDefinition definition) {
    ClassTable::Shared().Define(className, std::move(definition));
}

} // namespace engine
