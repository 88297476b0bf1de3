#include "meta/progression/progression_stat_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ProgressionStatData) {}
