/*
 * Builds the offline development commands for an inventory transaction and a chapter change, and
 * reports them as enabled only outside release builds.
 */
#include "debug/dev_commands.h"

#include "core/util/util.h"
#include "items/inventory_transaction.h"

namespace QuorRPC::DevCommand {

bool OfflineDevCommand::IsEnabled() const {
    return !Core::Util::IsRelease();
}

Transaction::Transaction(const InventoryTransaction& transaction) : OfflineDevCommand("dev.transaction") {
    AddToPayload("transaction", transaction);
}

// The room index goes out as given, without a range check.
SetChapter::SetChapter(std::string_view chapterID, int32_t roomIndex) : OfflineDevCommand("dev.set_chapter") {
    AddToPayload("chapter_id", chapterID);
    AddToPayload("room_index", roomIndex);
}

} // namespace QuorRPC::DevCommand
