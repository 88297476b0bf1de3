/*
 * Keeps returned collections as untyped shared pointers and hands out the latest one first. The
 * type information passed in serves only to name the collection in error reports.
 */
#include "core/pools/collection_pool.h"

#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/type.h"

std::shared_ptr<void> CollectionStack::Pop() {
    // Null means that the pool has nothing to reuse.
    if (m_Pool.empty()) return nullptr;
    std::shared_ptr<void> collection = std::move(m_Pool.back());
    m_Pool.pop_back();
    return collection;
}

void CollectionStack::Push(std::shared_ptr<void> collection, const std::type_info& type) {
    // Stored twice, one collection would be handed to two users by two later calls of Pop.
    if (ContainsItem(m_Pool, collection)) {
        Core::DebugUtil::DevException(
            "CollectionPool.Return() {0} {1} has already been returned. "
            "Requests and Returns must be 1 to 1 or pool instances can get leaked",
            engine::TypeTable::Of(type).Name(), reinterpret_cast<uintptr_t>(collection.get()));
        // Drops only this extra reference; the pool keeps the one it already holds.
        return;
    }
    m_Pool.push_back(std::move(collection));
}

void CollectionStack::ReportModified(const void* collection, const std::type_info& type) {
    Core::DebugUtil::DevException(
        "CollectionPool.Request() {0} {1} is not empty, "
        "this means someone has been modifying the collection after calling Return()",
        engine::TypeTable::Of(type).Name(), reinterpret_cast<uintptr_t>(collection));
}

void CollectionStack::ThrowMissing() {
    throw engine::ArgumentNullException("collection");
}
