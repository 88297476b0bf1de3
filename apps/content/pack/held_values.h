#pragma once

#include <functional>
#include <string>

#include "engine/base/ref.h"

namespace engine {
class Field;
class Value;
} // namespace engine

namespace packer {

/// A text, or a value with a form of its own (such as a `LocString`), that a built object holds at any depth.
struct HeldValue {
    /// From the object on: "Class.Field", "Class.Field[2].Inner", "Class.Map[key]" or "Class.Tracks[0].Track.Var" for
    /// a field of an inline object.
    const std::string& Path;
    /// The registered field that holds it, or that holds the list, map or optional that it is an item of.
    const engine::Field& Field;
    const engine::Value& Value;
};

/// Visits every text of an object and the structs, lists, maps, optionals and inline objects in its fields, map keys
/// too, and every value of a type that reads and writes itself. Blank texts are left out. The assets that it refers
/// to, scene objects and components are not entered: each is walked as itself.
void ForEachHeldValue(const Object& object, const std::function<void(const HeldValue&)>& visit);

} // namespace packer
