/*
 * Lists the enumerators of the four text enums for reflection; a new enumerator must be added here
 * too.
 */
#include "engine/text/text_settings.h"

#include "engine/reflect/register.h"

QUOR_ENUM(engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
          LowerCenter, LowerRight);
QUOR_ENUM(engine::FontStyle, Normal, Bold, Italic, BoldAndItalic);
QUOR_ENUM(engine::HorizontalWrapMode, Wrap, Overflow);
QUOR_ENUM(engine::VerticalWrapMode, Truncate, Overflow);
