/*
 * Caches the hash of an asset's name and compares assets by exact class and name.
 */
#include "core/util/assets/so_cache_name.h"

#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(Core::SOCacheName) {}

namespace Core {

int32_t SOCacheName::NameHash() const {
    // Zero means "not computed", so a name that hashes to zero is merely hashed again on each
    // call.
    if (m_SONameHash == 0) m_SONameHash = engine::NameHash(Name());
    return m_SONameHash;
}

void SOCacheName::SetName(std::string name) {
    DataAsset::SetName(std::move(name));
    m_SONameHash = 0;
}

bool SOCacheName::Equals(const Ref<Object>& other) const {
    const auto* asset = dynamic_cast<const SOCacheName*>(other.Get());
    return asset && typeid(*asset) == typeid(*this) && asset->Name() == Name();
}

} // namespace Core
