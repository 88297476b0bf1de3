#pragma once

/// What the player did with a finger or a button, as the player's intention reads it.
enum class Gesture {
    None = 0,
    Swipe = 1,
    Tap = 2,
    HoldStart = 3,
    HoldEnd = 4,
    Flick = 5,
    Button1Hold = 6,
    Button1Release = 7,
    Execute = 8,
    MoveDown = 9,
    MoveUp = 10,
    Ultimate = 11,
};
