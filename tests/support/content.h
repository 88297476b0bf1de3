#pragma once

#include <filesystem>
#include <string_view>

#include "engine/reflect/type.h"
#include "engine/reflect/value.h"

namespace engine {
class Scene;
class SceneObject;
class Transform;
} // namespace engine

// Literals are in the format of docs/content.md, and may use the templates, constants and assets of assets/. Starter
// assets are built straight from their sources, each once per process. Any fault throws.
namespace test {

/// A live object in the active scene, or under `parent`.
Ref<engine::SceneObject> BuildObject(std::string_view source, const Ref<engine::Transform>& parent = nullptr);
/// A dormant template, as a bundle would hand it out.
Ref<engine::SceneObject> BuildTemplate(std::string_view source, std::string_view name = "Template");
/// Opens a scene beside the others.
Ref<engine::Scene> BuildScene(std::string_view source, std::string_view name = "Test");
/// From `{ ClassName: { fields } }`.
Ref<Object> BuildAsset(std::string_view source, std::string_view name = "Asset");

Ref<Object> LoadStarterAsset(std::string_view name, const engine::Type& type);
/// A live copy of a template.
Ref<engine::SceneObject> InstantiateStarter(std::string_view name, const Ref<engine::Transform>& parent = nullptr);
/// Opens the scene beside the others.
Ref<engine::Scene> LoadStarterScene(std::string_view name);
/// Compiles a starter asset or scene, and what it names, without loading or opening it: later loads build it without
/// compiling, in this process and in those forked from it.
void CompileStarter(std::string_view name);

/// Sets a registered field of an object, as content would, to something the test made, such as a live template.
template <class T>
void SetField(Object& object, std::string_view name, T value) {
    object.GetType().FindField(name)->Of(engine::Value::Of(object)).As<T>() = std::move(value);
}

/// A registered field of an object, to look at or change in place.
template <class T>
T& GetField(Object& object, std::string_view name) {
    return object.GetType().FindField(name)->Of(engine::Value::Of(object)).As<T>();
}

/// Reads JSON into a value of a registered field type, as content writes it; every asset that it names is `asset`.
void ReadAuthored(std::string_view text, const engine::Value& target, const Ref<Object>& asset = nullptr);
template <class T>
T ReadAuthored(std::string_view text, const Ref<Object>& asset = nullptr) {
    T value{};
    ReadAuthored(text, engine::Value::Of(value), asset);
    return value;
}

template <class T>
Ref<T> LoadStarterAsset(std::string_view name) {
    return Cast<T>(LoadStarterAsset(name, TypeOf<T>()));
}

} // namespace test
