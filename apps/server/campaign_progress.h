#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace server {

class Account;
class Tables;

/// How far one account has come through the chapters, by the best room of each that its runs have reported. The rules
/// are those of the client's account progress, so that both sides agree on what is complete and which chapter is next.
class CampaignProgress {
public:
    explicit CampaignProgress(const Account& account);

    /// Keeps the better of the stored room and this one.
    static void RecordRun(Account& account, const std::string& chapterID, int64_t roomIndex);

    /// The best room reached in the chapter, -1 when it was never played.
    int64_t RoomIndex(std::string_view chapterID) const;
    /// Whether the best room is the chapter's last. A chapter that the tables lack is a `Refusal`.
    bool IsChapterComplete(std::string_view chapterID) const;
    /// The campaign after the last one whose chapter is complete, but at most the last; -1 when there are none.
    int CurrentCampaignIndex() const;
    /// The row of that campaign, or null.
    const engine::Json* CurrentCampaign() const;

private:
    const Tables& m_Tables;
    const engine::Json* m_Rooms;
};

} // namespace server
