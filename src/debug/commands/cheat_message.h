#pragma once

#include <string>

#include "core/messaging/messaging.h"

/// Grants items and sets progress, on the device and on the server at once. Only development builds handle it.
struct CheatMessage : Messaging<CheatMessage> {
    /// The record of the transaction kinds is an `InventoryTransaction`. Nothing routes or handles `TransactionZone`.
    enum class Type { Transaction = 0, TransactionBattle = 1, SetChapter = 2, TransactionZone = 3 };

    struct SetChapter : IMessageData {
        SetChapter() = default;
        SetChapter(std::string id, int32_t roomIndex) : ID(std::move(id)), RoomIndex(roomIndex) {}

        std::string ID;
        int32_t RoomIndex = 0;
    };
};
