#pragma once

#include <string>
#include <string_view>

#include "engine/base/json.h"
#include "engine/reflect/value.h"
#include "network/rpc/error.h"

/// Marks a field that is stored on the device and read like any other, but never sent to the server.
struct JsonClientOnly {};

namespace RPC {

/// Whether a "$type" member may choose the class of an object.
enum class TypeNameHandling { None, Auto };

namespace Util {

/// The server's form of a value: no client-only fields and no type names.
engine::Json ToServerJson(const engine::Value& value);

template <class T>
engine::Json ToServerJson(const T& value) {
    if constexpr (std::is_convertible_v<const T&, engine::Json>) {
        return value;
    } else {
        return ToServerJson(engine::Value::Of(value));
    }
}

template <class T>
std::string BuildJson(const T& value) {
    return ToServerJson(value).Dump();
}

/// What a log line shows of a document: its size and its first characters, redacted, so that a large one costs the
/// log no more than a small one.
std::string DescribeDocument(std::string_view json);

/// Reads a record, passing over nulls and unknown keys. Gives an empty reference for an empty text, and, after
/// logging an error, for one that does not fit.
Ref<Object> SafeDeserialize(const engine::Type& type, std::string_view json, TypeNameHandling typeNames);

template <class T>
Ref<T> SafeDeserialize(std::string_view json, TypeNameHandling typeNames = TypeNameHandling::None) {
    return Cast<T>(SafeDeserialize(TypeOf<T>(), json, typeNames));
}

ErrorType GetMasterType(ErrorSubType subType);

/// A developer error that is logged where it would be raised, for places where other requests still await an outcome.
void ReportDevError(std::string_view text);

} // namespace Util
} // namespace RPC
