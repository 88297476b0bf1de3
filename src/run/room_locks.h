#pragma once

#include "engine/base/object.h"

/// Holds a room back from completing while the chapter director keeps it as a completion lock.
class IRoomLock : public virtual Object {};

/// Holds a room's exit shut while the chapter director keeps it as a gate lock.
class IGateLock : public virtual IRoomLock {};
