/*
 * Maps an endcap kind to a single variant: Set overwrites the earlier entry, and Get returns null
 * for an absent kind.
 */
#include "rooms/exits/exit_variant_director.h"

#include "engine/reflect/register.h"

Ref<SORoomEndcapVariant> ExitVariantDirector::Get(const Ref<SORoomEndcap>& cap) const {
    const auto found = m_Variants.find(cap);
    return found == m_Variants.end() ? nullptr : found->second;
}

void ExitVariantDirector::Set(const Ref<SORoomEndcap>& cap, const Ref<SORoomEndcapVariant>& variant) {
    m_Variants[cap] = variant;
}

QUOR_REGISTER(ExitVariantDirector) {}
