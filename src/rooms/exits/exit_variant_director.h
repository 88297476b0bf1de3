#pragma once

#include "core/services/director.h"
#include "engine/base/containers.h"
#include "rooms/exits/room_endcap.h"

/// The variant that each kind of endcap showed last in this run.
class ExitVariantDirector : public IDirector {
    QUOR_TYPE(ExitVariantDirector);

public:
    /// None when the kind has shown no variant yet.
    Ref<SORoomEndcapVariant> Get(const Ref<SORoomEndcap>& cap) const;
    void Set(const Ref<SORoomEndcap>& cap, const Ref<SORoomEndcapVariant>& variant);

private:
    OrderedMap<Ref<SORoomEndcap>, Ref<SORoomEndcapVariant>> m_Variants;
};
