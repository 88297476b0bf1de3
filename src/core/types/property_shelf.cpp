/*
 * Compares the requested type with the entry's before running the getter, and turns a thrown
 * std::exception into a logged failure.
 */
#include "core/types/property_shelf.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/type.h"

const engine::Type& ShelvedProperty::GetDataType() const {
    return engine::TypeTable::Of(*m_DataType);
}

bool ShelvedProperty::TryGetValue(const std::type_info& dataType, void* data) const {
    // The getter writes through an untyped pointer, so a mismatch must stop here, before it writes
    // into storage of another type.
    if (dataType != *m_DataType) {
        Core::DebugUtil::Error(Format("Mismatched value types. Expected {0}, received {1}", GetDataType().Name(),
                                      engine::TypeTable::Of(dataType).Name()));
        return false;
    }
    try {
        m_Getter(data);
        return true;
    } catch (const std::exception& error) {
        Core::DebugUtil::Error(
            Format("Caught exception while getting Property value: {0}", Core::DebugUtil::ExceptionToString(error)));
        return false;
    }
}
