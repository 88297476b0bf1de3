/*
 * Checks that `PlayerPrefs` joins the current prefix to each key, while the global calls use keys
 * as given.
 */
#include "core/player_prefs.h"

#include <gmock/gmock.h>

TEST(PlayerPrefs, EachPrefixHasItsOwnValuesBesideTheGlobalOnes) {
    // The listener stays on the static event after the test, so it shares ownership of the counter
    // and refers to no local.
    const auto changes = std::make_shared<int>(0);
    PlayerPrefs::OnPrefixChanged += [changes] { ++*changes; };
    PlayerPrefs::SetInt("A", 5);
    PlayerPrefs::SetKeyPrefix("p1");
    PlayerPrefs::SetKeyPrefix("p1");
    EXPECT_EQ(*changes, 1);

    int value = 0;
    EXPECT_FALSE(PlayerPrefs::TryGetInt("A", 9, value));
    EXPECT_EQ(value, 9);
    PlayerPrefs::SetInt("A", 6);
    EXPECT_TRUE(PlayerPrefs::TryGetInt("A", value));
    EXPECT_EQ(value, 6);
    EXPECT_EQ(PlayerPrefs::GetGlobalInt("A"), 5);
    EXPECT_EQ(PlayerPrefs::GetGlobalInt("p1A"), 6);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::ClearKeyPrefix();
    EXPECT_FALSE(PlayerPrefs::HasKey("A") || PlayerPrefs::HasGlobalKey("p1A"));
}
