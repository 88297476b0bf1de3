#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class Account;

/// The tokens that count an account's runs, in total and by chapter, which requirements read: a client may add to
/// them only as many as the runs that the server has taken. Each taken run owes the account one of each, and a claim
/// takes what is owed.
class RunTokens {
public:
    static constexpr std::string_view TotalRunsID = "TK_TotalRuns";
    static constexpr std::string_view ChapterRunsPrefix = "TK_Rn_";

    static bool IsRunToken(std::string_view tokenID);
    /// Once the server has taken a run of the chapter.
    static void Owe(Account& account, const std::string& chapterID);
    /// How much of a claim of `count` the account is owed, which is then no longer owed.
    static int64_t Take(Account& account, const std::string& tokenID, int64_t count);
};

} // namespace server
