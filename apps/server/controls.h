#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "items/inventory.h"

namespace server {

/// What the operator has asked for in "control.json". docs/protocol.md describes the keys.
struct Controls {
    /// Accounts are spread over the variants, and the first variant is group 1.
    struct ABTest {
        std::string Name;
        std::string Audience;
        std::vector<std::string> Variants;
    };

    /// Throws for an unknown key and for a value of the wrong kind.
    static Controls Parse(const engine::Json& json);

    bool IsBanned(std::string_view accountID) const;

    bool Maintenance = false;
    bool VersionExpired = false;
    int64_t TermsVersion = 1;
    std::filesystem::path Content;
    std::optional<int64_t> ContentVersion;
    bool EveryoneBanned = false;
    std::vector<std::string> Banned;
    int64_t Conflicts = 0;
    bool LinkConflict = false;
    int64_t ClockOffset = 0;
    std::optional<ABTest> Test;
    /// Given to each account that is made, beside the starting rows of the tables.
    Inventory NewAccountItems;
    /// The best room index of each chapter that each account made starts with, as if it had played them.
    Inventory NewAccountProgress;
    /// Store items on sale whatever their sale schedule says, for those that have a sale dispenser.
    std::vector<std::string> StoreOnSale;
    /// What the test store does with the next purchase sheet's Buy: "pay", "cancel" or "fail".
    std::string TestStore = "pay";
    /// The messages in every account's inbox, each an object of docs/protocol.md's mail form.
    engine::Json Mail = engine::Json::Array();
    /// The update notes that "mail.getNote" gives, or null for none.
    engine::Json BuildNotes;
};

/// The control file, which may change at any time.
class ControlFile {
public:
    explicit ControlFile(std::filesystem::path file) : m_File(std::move(file)) {}

    const std::filesystem::path& Path() const { return m_File; }
    /// No file means the defaults. A faulty one is reported once, and the last good one stays in force.
    const Controls& Read();

private:
    std::filesystem::path m_File;
    std::string m_Text;
    Controls m_Controls;
};

} // namespace server
