/*
 * Registers StageBound without fields: its stage and step links come only from Initialize.
 */
#include "tutorial/engine/stage_bound.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(TutSuite::StageBound) {}
