#pragma once

#include <string>
#include <vector>

#include "engine/base/curve.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "ui/animation/dererev.h"

// What the kinds of step share. Content reaches a kind by its name, so most are private to their source file.

/// The components on the object, and with `recursive` those on its active descendants too.
template <class T>
std::vector<Ref<T>> GatherComponents(engine::SceneObject& target, bool recursive) {
    return recursive ? target.GetComponentsInChildren<T>() : target.GetComponents<T>();
}

/// An authoring message when the object has no such component, else nothing.
template <class T>
std::string CheckComponent(engine::SceneObject& target, bool recursive = false) {
    if (!GatherComponents<T>(target, recursive).empty()) return {};
    return target.Name() + " has no " + TypeOf<T>().Name();
}

/// An authoring message when a curve does not end at time 1, else nothing.
std::string CheckCurves(std::initializer_list<const engine::Curve*> curves);

inline engine::Curve EasedRise() {
    return engine::Curve::EaseInOut(0, 0, 1, 1);
}

inline engine::Curve FlatCurve(float value) {
    return engine::Curve::Constant(0, 1, value);
}
