/*
 * Joins chapter, room index and room ID with slashes, so chapter "c1", room 3 and an empty room ID
 * give "c1/3/na".
 */
#include "items/resource_analytics_context.h"

#include "engine/base/format.h"

TransactionContextBattle::TransactionContextBattle(std::string uuid, std::string_view chapterID, int roomIndex,
                                                   std::string_view roomID)
    : m_UUID(std::move(uuid)), m_SubContext(Concat(chapterID, "/", roomIndex, "/", roomID.empty() ? "na" : roomID)) {}
