#include "rooms/spawners/so_spawner_mob_role.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(SOSpawnerMobRole) {
    type.Abstract();
    QUOR_FIELDS(m_Order);
}
