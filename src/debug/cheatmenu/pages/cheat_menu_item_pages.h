#pragma once

#include <string>

#include "debug/cheatmenu/cheat_menu_page.h"
#include "network/rpc/error.h"

class IInventoryQuery;
class ItemDispenserData;
class ItemDispenserDataTable;
class ItemDispenserResult;

/// How full every timed item generator is, and when it next generates.
class CheatMenuInventoryItemGenerator : public CheatMenuPage {
    QUOR_TYPE(CheatMenuInventoryItemGenerator);

public:
    std::string Name() const override { return "ItemGenerator"; }
    void OnInitialize(Tabs tabs) override;
    void DrawGUI() override;

private:
    Ref<IInventoryQuery> m_Query;
};

/// Adds consumables, switches them on through their activation dispensers and changes how long they last.
class CheatMenuConsumablesPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuConsumablesPage);

public:
    std::string Name() const override { return "Consumables"; }
    void DrawGUI() override;

private:
    void OnDispenserSuccess(const Ref<ItemDispenserResult>&) { m_WaitForServer = false; }
    void OnDispenserError(RPC::ErrorType, int) { m_WaitForServer = false; }

    bool m_WaitForServer = false;
};

/// Looks into one dispenser, pulls it on the device or through the server, and plays the reveal of a pull.
class CheatMenuDispenser : public CheatMenuPage {
    QUOR_TYPE(CheatMenuDispenser);

public:
    std::string Name() const override { return "Dispenser"; }
    int Priority() const override { return CheatMenuPriority::Dispenser; }
    bool IsAvailable() const override;
    void OnBecameActive() override;
    void DrawGUI() override;

private:
    /// False for a kind that the page cannot show.
    bool DrawKind();
    void DrawTable(const ItemDispenserDataTable& table);
    void DrawCost();
    void PullThroughServer();
    void OnDispenserSuccess(const Ref<ItemDispenserResult>& result) { m_Result = result; }
    void OnDispenserError(RPC::ErrorType errorType, int errorCode);

    std::string m_DispenserID;
    std::string m_ModelID;
    Ref<ItemDispenserData> m_Dispenser;
    Ref<ItemDispenserResult> m_Result;
};
