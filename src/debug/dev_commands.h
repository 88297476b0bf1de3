#pragma once

#include <string_view>

#include "network/quor_command.h"

class InventoryTransaction;

namespace QuorRPC::DevCommand {

/// An offline command that only a development build may queue.
class OfflineDevCommand : public Command::Offline {
public:
    using Offline::Offline;

    bool IsEnabled() const override;
};

class Transaction : public OfflineDevCommand {
public:
    explicit Transaction(const InventoryTransaction& transaction);
};

class SetChapter : public OfflineDevCommand {
public:
    SetChapter(std::string_view chapterID, int32_t roomIndex);
};

} // namespace QuorRPC::DevCommand
