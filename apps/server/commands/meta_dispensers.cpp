#include <charconv>

#include "apps/server/dispenser_guards.h"
#include "engine/base/format.h"

// The guards of the dispensers that the data build generates for the hero's long-term powers. The client checks the
// same rules before it asks, so a refusal here means a client that is out of step or not ours.

namespace server {

namespace {

constexpr std::string_view TalentUpgradeSuffix = "TalUpDsp";
constexpr std::string_view TalentSetCompletePrefix = "TalDspCmplt_";
constexpr std::string_view TalentSetCompleteUsedPrefix = "TalDspUsed_";

/// "{piece}{level:00}TalUpDsp": the level has two digits, the highest being 30.
bool TryParseTalentUpgrade(std::string_view id, std::string_view& piece, int& level) {
    if (!id.ends_with(TalentUpgradeSuffix) || id.size() < TalentUpgradeSuffix.size() + 3) return false;
    const std::string_view digits = id.substr(id.size() - TalentUpgradeSuffix.size() - 2, 2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    piece = id.substr(0, id.size() - TalentUpgradeSuffix.size() - 2);
    return true;
}

} // namespace

// An upgrade to level L raises a piece held at L - 1, so that a repeated or reordered request cannot skip a level.
QUOR_DISPENSER_GUARD("talent.upgrade") {
    std::string_view piece;
    int level = 0;
    if (!TryParseTalentUpgrade(id, piece, level)) return;
    const int32_t held = call.GetAccount().Count(piece);
    if (held != level - 1) {
        throw Refusal(Concat("The upgrade '", id, "' needs '", piece, "' at level ", level - 1, ", not ", held));
    }
}

// A relic's completion reward pays once, when every piece is held, and leaves its claim key in the same transaction.
QUOR_DISPENSER_GUARD("talent.set_complete") {
    if (!id.starts_with(TalentSetCompletePrefix)) return;
    const std::string set = id.substr(TalentSetCompletePrefix.size());
    const std::string used = Concat(TalentSetCompleteUsedPrefix, set);
    const Account& account = call.GetAccount();
    if (account.Count(used) > 0) throw Refusal(Concat("The reward of the relic '", set, "' was claimed already"));
    int pieces = 0;
    int held = 0;
    for (const engine::Json& talent : call.GetTables().Rows("TalentData")) {
        if (talent.At("TalentSetID").AsString() != set) continue;
        ++pieces;
        if (account.Count(talent.At("ID").AsString()) > 0) ++held;
    }
    if (pieces == 0 || held < pieces) {
        throw Refusal(Concat("The relic '", set, "' is not complete: ", held, " of ", pieces, " pieces"));
    }
    granted.Increase(used, 1);
}

} // namespace server
