#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/asset.h"

namespace Core {

/// The base of data assets that are known by their name: two of one class and one name are equal.
class SOCacheName : public engine::DataAsset {
public:
    /// Computed on first use.
    int32_t NameHash() const;
    /// Rename through this class: the asset's own `SetName` would leave the old hash.
    void SetName(std::string name);

    /// A subclass never equals its base.
    virtual bool Equals(const Ref<Object>& other) const;
    virtual int32_t GetHashCode() const { return NameHash(); }
    /// For an authoring tool that has edited the asset. Overrides call this first.
    virtual void OnValidate() { m_SONameHash = 0; }

private:
    mutable int32_t m_SONameHash = 0;
};

} // namespace Core
