#include "rooms/exits/exit_pointer.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;

// The battle HUD's exit area on a phone of the reference width, a taller one and a narrow one, with the HUD's pointer
// (150 by 170, bobbing 14) and banner (640 by 150, resting 200 below the top, 16 clear).
TEST(ExitPointerTest, TheBannerNeverOverlapsThePointerWhereverTheDoorShows) {
    const Vector2 pointer{150, 170};
    const Vector2 banner{640, 150};
    constexpr float Bob = 14;
    for (const Rect area : {Rect(-500, -715, 1000, 1430), Rect(-500, -1100, 1000, 2200), Rect(-330, -715, 660, 1430)}) {
        SCOPED_TRACE(testing::Message() << area.width << "x" << area.height);
        int moved = 0;
        for (float y = area.YMin() - 300; y <= area.YMax() + 300; y += 7) {
            for (float x = area.XMin() - 100; x <= area.XMax() + 100; x += 50) {
                for (const bool behind : {false, true}) {
                    const Vector2 centre = ExitPointer::PointerCentre(area, pointer, {x, y}, behind);
                    const Rect reach(centre.x - pointer.x / 2, centre.y - pointer.y / 2 - Bob, pointer.x,
                                     pointer.y + Bob);
                    const Rect placed = ExitPointer::PlaceBanner(area, reach, banner, 200, 16);
                    ASSERT_FALSE(placed.Overlaps(reach)) << "door at " << x << ", " << y;
                    ASSERT_GE(placed.YMin(), area.YMin()) << "door at " << x << ", " << y;
                    ASSERT_LE(placed.YMax(), area.YMax()) << "door at " << x << ", " << y;
                    moved += placed.YMax() != area.YMax() - 200;
                }
            }
        }
        EXPECT_GT(moved, 0) << "a door in the banner's band moves it";
    }
    // Resting at the top, the pointer leaves the banner at its rest.
    const Rect area(-500, -715, 1000, 1430);
    const Vector2 top = ExitPointer::PointerCentre(area, pointer, {0, 0}, true);
    const Rect reach(top.x - 75, top.y - 85 - Bob, 150, 170 + Bob);
    EXPECT_EQ(ExitPointer::PlaceBanner(area, reach, banner, 200, 16).YMax(), area.YMax() - 200);
}

} // namespace
