#pragma once

#include "engine/base/object.h"

namespace engine {

/// On a class: fields refer to its instances, and never own them inline. Inherited.
struct ByReference {};

/// On a field: cloned, but neither written nor read.
struct NotWritten {};

/// On a field: left out of JSON while it is an empty text, container, optional or reference.
struct OmitWhenEmpty {};

/// On a field: reading fails without it, even where absent members are tolerated.
struct Required {};

/// On a field that holds an enumeration: always written by name.
struct WrittenByName {};

/// On a value type (a struct): what it keeps beside its registered fields is made by `Call`, once the reader or the
/// cloner has filled those fields, as `ISerializationCallbacks::OnAfterDeserialize` does for an object. Inherited.
struct AfterFill {
    void (*Call)(void* value);
};

/// For an object that keeps something beside its registered fields.
class ISerializationCallbacks : public virtual Object {
public:
    /// Before its fields are written or cloned.
    virtual void OnBeforeSerialize() {}
    /// After its fields were read or cloned. Scene objects and assets that it refers to may not be filled in yet.
    virtual void OnAfterDeserialize() {}
};

} // namespace engine
