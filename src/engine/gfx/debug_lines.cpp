/*
 * Holds timed lines in one list shared by the whole program and drops the expired ones at the
 * first Draw or Current of each frame. Visibility is just a flag kept for whoever shows the lines:
 * Draw records them whether or not it is set.
 */
#include "engine/gfx/debug_lines.h"

#include <vector>

#include "engine/scene/time.h"

namespace engine {
namespace {

std::vector<DebugLines::Line> s_Lines;
// The frame of the last pruning; -1 lets the first call prune in whatever frame it comes.
int64_t s_PrunedFrame = -1;
bool s_Visible = false;

// Prunes once a frame at most. The comparison includes equality, so a line of duration 0 goes in
// the next frame even if the scaled time stands still, while longer ones stay until time moves on.
void DropExpired() {
    if (std::exchange(s_PrunedFrame, Time::FrameCount()) == Time::FrameCount()) return;
    std::erase_if(s_Lines, [](const DebugLines::Line& line) { return line.Expiry <= Time::Elapsed(); });
}

} // namespace

void DebugLines::Draw(Vector3 from, Vector3 to, Color color, float duration) {
    // Must come before the line is added: a later pruning in the same frame would otherwise remove
    // a line of duration 0 before it was seen. Drawn at 2.0 with a duration of 0.5, a line expires
    // at 2.5.
    DropExpired();
    s_Lines.push_back({from, to, color, Time::Elapsed() + duration});
}

// The span looks into the list itself, so it is good only until the next Draw, which may move the
// lines, or a pruning in a later frame.
std::span<const DebugLines::Line> DebugLines::Current() {
    DropExpired();
    return s_Lines;
}

bool DebugLines::IsVisible() {
    return s_Visible;
}

void DebugLines::SetVisible(bool visible) {
    s_Visible = visible;
}

} // namespace engine
