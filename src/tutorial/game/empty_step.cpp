/*
 * Registers EmptyStep for reflection, with no fields of its own.
 */
#include "tutorial/game/empty_step.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(EmptyStep) {}
