/*
 * Probes the numbered keys with the text itself as the default, so a free key and one already
 * holding it both match.
 */
#include "account/unreadable_text.h"

#include "core/player_prefs.h"
#include "engine/base/format.h"

void KeepUnreadableText(std::string_view key, std::string_view text) {
    for (int number = 1;; ++number) {
        const std::string sideKey = Concat(key, ".unreadable-", number);
        if (PlayerPrefs::GetGlobalString(sideKey, text) == text) return PlayerPrefs::SetGlobalString(sideKey, text);
    }
}
