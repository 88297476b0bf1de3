#include <algorithm>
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

namespace server {

namespace {

constexpr std::string_view OutfitUnlockSuffix = "UnlkDsp";
constexpr std::string_view OutfitRankKeySuffix = "_rankKey";

/// The outfit's level as the inventory says it: 0 while locked, else 1 or that of its highest level item.
int OutfitLevel(const Call& call, std::string_view outfitID) {
    if (call.GetAccount().Count(outfitID) <= 0) return 0;
    int level = 1;
    for (const engine::Json& upgrade : call.GetTables().Rows("OutfitUpgradeData")) {
        if (upgrade.At("OutfitID").AsString() != outfitID || call.GetAccount().Count(upgrade.At("ID").AsString()) <= 0)
            continue;
        level = std::max(level, static_cast<int>(upgrade.At("Level").AsInt64()));
    }
    return level;
}

/// The rank row of an outfit's rank-up dispenser, "{outfit}_RankUp{rank:00}_Dsp".
const engine::Json* FindRankUp(const Call& call, const std::string& id, std::string& outfitID) {
    for (const engine::Json& outfit : call.GetTables().Rows("OutfitData")) {
        const std::string& outfitRow = outfit.At("ID").AsString();
        if (!id.starts_with(outfitRow)) continue;
        for (const engine::Json& rank : call.GetTables().Rows("OutfitRankSetData")) {
            if (rank.At("GroupID").AsString() != outfit.At("OutfitRankDataGroupID").AsString()) continue;
            if (Format("{0}_RankUp{1:00}_Dsp", outfitRow, rank.At("Level").AsInt64()) != id) continue;
            outfitID = outfitRow;
            return &rank;
        }
    }
    return nullptr;
}

} // namespace

// An outfit is unlocked once: a second unlock would take its price again for nothing.
QUOR_DISPENSER_GUARD("outfit.unlock") {
    if (!id.ends_with(OutfitUnlockSuffix)) return;
    const std::string outfitID = id.substr(0, id.size() - OutfitUnlockSuffix.size());
    if (!call.GetTables().Find("OutfitData", outfitID)) return;
    if (call.GetAccount().Count(outfitID) > 0) throw Refusal(Concat("The outfit '", outfitID, "' is unlocked already"));
}

// An upgrade to level L raises an outfit held at L - 1, so that a repeated or reordered request cannot skip a level.
QUOR_DISPENSER_GUARD("outfit.upgrade") {
    for (const engine::Json& upgrade : call.GetTables().Rows("OutfitUpgradeData")) {
        if (upgrade.At("UpgradeDispenserID").AsString() != id) continue;
        const std::string& outfitID = upgrade.At("OutfitID").AsString();
        const int level = static_cast<int>(upgrade.At("Level").AsInt64());
        const int held = OutfitLevel(call, outfitID);
        if (held != level - 1) {
            throw Refusal(Concat("The upgrade '", id, "' needs '", outfitID, "' at level ", level - 1, ", not ", held));
        }
        return;
    }
}

// A rank-up to rank r needs the outfit at rank r - 1, which is its count of rank keys, and at the rank's level.
QUOR_DISPENSER_GUARD("outfit.rank_up") {
    std::string outfitID;
    const engine::Json* rank = FindRankUp(call, id, outfitID);
    if (!rank) return;
    const int target = static_cast<int>(rank->At("Level").AsInt64());
    const int32_t keys = call.GetAccount().Count(Concat(outfitID, OutfitRankKeySuffix));
    if (keys != target - 1) {
        throw Refusal(Concat("The rank-up '", id, "' needs '", outfitID, "' at rank ", target - 1, ", not ", keys));
    }
    const int level = OutfitLevel(call, outfitID);
    const int required = static_cast<int>(rank->At("RequiredOutfitLevel").AsInt64());
    if (level < required) {
        throw Refusal(Concat("The rank-up '", id, "' needs '", outfitID, "' at level ", required, ", not ", level));
    }
}

} // namespace server
