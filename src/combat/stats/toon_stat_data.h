/*
 * Gives the hero's progression row a distinct type and a database class.
 */
#pragma once

#include "meta/progression/progression_stat_data.h"

/// The hero's stat row.
class ToonStatData : public ProgressionStatData {
    QUOR_TYPE(ToonStatData);
};

class ToonStatDB : public BaseStatDB<ToonStatDB, ToonStatData> {};
