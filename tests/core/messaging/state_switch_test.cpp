/*
 * Checks when a state switch built from several elements flips and tells its listeners.
 */
#include "core/messaging/state_switch.h"

#include <gmock/gmock.h>

#include "engine/base/strings.h"

namespace {

using testing::ElementsAre;

TEST(StateSwitchTest, ListenersHearOnlyTheWholeSwitchFlip) {
    Core::InverseStateSwitch<int> quorum(2);
    std::vector<bool> heard;
    quorum.OnStateChanged += [&](bool state) { heard.push_back(state); };

    EXPECT_FALSE(quorum.SwitchOn(1));
    EXPECT_TRUE(quorum.SwitchOn(2));
    EXPECT_FALSE(quorum.SwitchOn(2));
    EXPECT_FALSE(quorum.SwitchOn(3));
    // Elements 2 and 3 still meet the quorum of two, so nothing flips; removing 2 then leaves one
    // element and does.
    EXPECT_FALSE(quorum.SwitchOff(1));
    EXPECT_TRUE(quorum.State());
    EXPECT_TRUE(quorum.SwitchOff(2));
    EXPECT_FALSE(quorum.SwitchOff(2));
    EXPECT_FALSE(quorum.SwitchOff(3));
    EXPECT_THAT(heard, ElementsAre(true, false));
}

TEST(StateSwitchTest, TheResultTellsTheStateAfterTheListeners) {
    Core::StateSwitchT<std::string> paused(
        [](const std::string& a, const std::string& b) { return engine::EqualsIgnoreCase(a, b); });
    paused.OnStateChanged += [&](bool) { paused.SwitchOn("b"); };
    EXPECT_FALSE(paused.SwitchOn("a"));
    // Equal to `a` under the given comparison, so it adds no third element.
    paused.SwitchOn("A");
    EXPECT_THAT(paused.Elements(), ElementsAre("a", "b"));
}

} // namespace
