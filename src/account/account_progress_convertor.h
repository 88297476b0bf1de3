#pragma once

#include "account/account_progress.h"

struct ChapterProgress;

/// Turns the server's progress by campaign, which names only the current chapter of each, into progress by chapter.
namespace AccountProgressConvertor {

inline constexpr std::string_view MAIN_CAMPAIGN = "MainCampaign";

/// Every chapter before the current one is complete. A chapter that comes up twice gets the larger index.
ChapterRoomIndices ConvertToOldFormat(const OrderedMap<std::string, ChapterProgress>& newFormatData);

} // namespace AccountProgressConvertor
