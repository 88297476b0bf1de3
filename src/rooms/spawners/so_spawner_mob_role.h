#pragma once

#include <cstdint>

#include "core/util/assets/so_cache_name.h"

// TODO(rooms/spawners): the four kinds of role and `CanSpawn`, which score mob rows for spawners.
/// A named kind of spawner that decides which mobs fit it. Roles sort by their order, then by name.
class SOSpawnerMobRole : public Core::SOCacheName {
    QUOR_TYPE(SOSpawnerMobRole);

public:
    int32_t Order() const { return m_Order; }

private:
    int32_t m_Order = 0;
};
