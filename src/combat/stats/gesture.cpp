/*
 * Lists the gesture members by name for the reflection system.
 */
#include "combat/stats/gesture.h"

#include "engine/reflect/register.h"

QUOR_ENUM(Gesture, None, Swipe, Tap, HoldStart, HoldEnd, Flick, Button1Hold, Button1Release, Execute, MoveDown, MoveUp,
          Ultimate);
