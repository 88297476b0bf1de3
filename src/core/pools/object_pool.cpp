/*
 * Keeps returned objects for reuse, last in, first out, and ties each handle to one use of a
 * record. A record draws a fresh id from a counter shared by its class when it is made and
 * whenever a use ends. A handle copies that id as it is built, so a later mismatch tells it that
 * its use is over.
 */
#include "core/pools/object_pool.h"

#include "core/build_config.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/reflect/type.h"

Ref<Object> ObjectPoolBase::Take() {
    if (m_Pooled.empty()) return nullptr;
    Ref<Object> object = std::move(m_Pooled.back());
    m_Pooled.pop_back();
    return object;
}

void ObjectPoolBase::Put(Ref<Object> object) {
    if (!object) throw engine::ArgumentNullException("object");
    // An object that is already waiting is not added again, as a second entry would hand it to two
    // requests.
    if (!ContainsItem(m_Pooled, object)) m_Pooled.push_back(std::move(object));
}

std::string PooledObjectBase::ToString() const {
    return Format("{0}({1})", TypeName(), m_ID);
}

void PooledObjectBase::RenewID(int32_t& lastID) {
    // The counter can wrap onto the invalid id, which is stepped over: from -1 it goes to 0, then
    // to 1.
    do {
        lastID = engine::WrapAdd(lastID, 1);
    } while (lastID == PooledHandleBase::INVALID_ID);
    m_ID = lastID;
}

PooledHandleBase::PooledHandleBase(Ref<IPooledObject> instance, const std::type_info& type)
    : m_Instance(std::move(instance)) {
    const auto problem = [&](const char* text) {
        return Concat("PooledHandle() Handle ", engine::TypeTable::Of(type).Name(), text);
    };
    if (!m_Instance) throw engine::ArgumentNullException(problem(" cannot be constructed with null instance"));

    m_ID = m_Instance->PoolID();
    // Release builds skip this check and keep the invalid id.
    if (m_ID == INVALID_ID && !Core::BuildConfig::Current().IsRelease) {
        throw engine::InvalidOperationException(problem(" instance has invalid ID, is it set up to pool properly?"));
    }
}

void PooledHandleBase::Dispose() {
    // A record whose id has moved on may already serve another use, so a stale handle only lets go
    // of it.
    if (IsValid()) m_Instance->Dispose();
    m_Instance = nullptr;
    m_ID = INVALID_ID;
}

void PooledHandleBase::ThrowMissingInstance(const std::type_info& type) {
    throw engine::InvalidOperationException(Concat("PooledHandle.Instance Handle ", engine::TypeTable::Of(type).Name(),
                                                   " is null it might be assigned first"));
}

void PooledHandleBase::ThrowAssignedNull() {
    throw engine::ArgumentNullException("Cannot assign a null object to a PooledHandle");
}
