#pragma once

/// The side that a unit fights on.
enum class Team { None, TeamA, TeamB };
