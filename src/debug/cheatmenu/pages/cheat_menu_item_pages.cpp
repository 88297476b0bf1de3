/*
 * Builds three cheat pages around keys in the account: the fill of timed generators, the state of
 * consumables, and the content, cost and outcome of one dispenser. Held counts are read again on
 * each pass, so a routed transaction needs no refresh step here. The consumables page and the
 * dispenser page send their server pulls through ItemService and go on drawing; the bound
 * callbacks change m_WaitForServer or m_Result, which a later pass shows.
 */
#include "debug/cheatmenu/pages/cheat_menu_item_pages.h"

#include "account/account_inventory.h"
#include "app/states/game_state_manager.h"
#include "core/util/gui_util.h"
#include "data/tables/db_manager.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "items/consumables/consumable_data.h"
#include "items/dispensers/async_dispenser_context.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_probability_summary.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/generators/account_item_generator.h"
#include "items/generators/item_generator_data.h"
#include "items/item_service.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "items/sets/item_set.h"
#include "ui/util/core_ui_util.h"

QUOR_REGISTER(CheatMenuInventoryItemGenerator) {}
QUOR_REGISTER(CheatMenuConsumablesPage) {}
QUOR_REGISTER(CheatMenuDispenser) {}

using Core::GUIUtil::UsableHorizontal;
using Core::GUIUtil::UsableVertical;
using engine::Gui;

namespace {

constexpr float SectionSpace = 10;
constexpr float ConsumableSpace = 2;
constexpr float StepButtonWidth = 24;
constexpr float ChanceLabelWidth = 180;

// A missing inventory counts as holding nothing, so the consumables still draw, as inactive.
int32_t Held(std::string_view id) {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    return inventory ? inventory->GetKeyQuantity(id) : 0;
}

} // namespace

// ---- Item generators -----------------------------------------------------------------------------------------

void CheatMenuInventoryItemGenerator::OnInitialize(Tabs tabs) {
    CheatMenuPage::OnInitialize(std::move(tabs));
    // DrawGUI uses the query without a test, so it has to exist before the first pass.
    m_Query = New<AccountInventoryQuery>();
}

void CheatMenuInventoryItemGenerator::DrawGUI() {
    CheatMenuPage::DrawGUI();
    const Ref<AccountItemGenerator> generators = Director::Get<AccountItemGenerator>();
    if (!generators) return;
    for (const Ref<ItemGeneratorData>& generator : ItemGeneratorDB::GetValues()) {
        int64_t seconds = 0;
        // A generator that gives no remaining time is left out of the page.
        if (!generators->TryGetRemainingTime(generator->ID(), seconds)) continue;
        // A generator with 3 items held and a limit of 5 reads as its ID followed by 3/5.
        Gui::Label(
            Format("{0} {1}/{2}", generator->ID(), m_Query->GetCurrentQuantity(generator->ItemID()), generator->Max()),
            &Gui::Skin().Box);
        Gui::Label(Concat("Next generate: ", Core::UIUtil::SecondsToString(static_cast<float>(seconds))));
        Gui::Space(SectionSpace);
    }
}

// ---- Consumables ---------------------------------------------------------------------------------------------

void CheatMenuConsumablesPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    for (const Ref<ConsumableData>& consumable : ConsumableDB::GetValues()) {
        {
            const auto box = UsableVertical::Use(&Gui::Skin().Box);
            {
                const auto row = UsableHorizontal::Use();
                Gui::Label(Format("{0} x{1}", consumable->ID(), Held(consumable->ID())));
                if (Gui::Button("Add")) RouteTransaction({{consumable->ID(), 1}});
            }
            const std::string& active = consumable->ActiveID();
            // The held count of the active key is the duration left, so the buttons below
            // lengthen, shorten or end the effect with plain transactions on that key.
            const int32_t remaining = Held(active);
            const auto row = UsableHorizontal::Use();
            Gui::Label(remaining < 1 ? std::string("Inactive") : Format("Active duration: {0}", remaining));
            if (remaining > 0) {
                if (Gui::Button("+", nullptr, {.Width = StepButtonWidth})) RouteTransaction({{active, 1}});
                if (Gui::Button("-", nullptr, {.Width = StepButtonWidth})) RouteTransaction({{active, -1}});
                // Takes away the whole count read above: with 7 left it routes -7, which leaves 0.
                if (Gui::Button("x", nullptr, {.Width = StepButtonWidth})) RouteTransaction({{active, -remaining}});
            } else if (!m_WaitForServer && Gui::Button("Activate")) {
                // Set before the request goes out, so a callback that answers at once still has
                // the last word. The flag is shared by the whole page: while it is set, no
                // consumable offers Activate, and either callback clears it.
                m_WaitForServer = true;
                Director::GetOrCreate<ItemService>()->UseDispenserAsync(
                    AsyncDispenserContext(consumable->ActivateDispenserID()),
                    engine::Bind(this, &CheatMenuConsumablesPage::OnDispenserSuccess),
                    engine::Bind(this, &CheatMenuConsumablesPage::OnDispenserError));
            }
        }
        Gui::Space(ConsumableSpace);
    }
}

// ---- Dispenser -----------------------------------------------------------------------------------------------

bool CheatMenuDispenser::IsAvailable() const {
    return GameStateManager::GetGameState() == GameState::MainMenu;
}

// Starts without a dispenser or an old result; the typed model ID is kept from the last visit.
void CheatMenuDispenser::OnBecameActive() {
    m_DispenserID.clear();
    m_Dispenser = nullptr;
    m_Result = nullptr;
}

void CheatMenuDispenser::DrawGUI() {
    CheatMenuPage::DrawGUI();
    {
        const auto row = UsableHorizontal::Use();
        Gui::Label("Dispenser ID");
        m_DispenserID = Gui::TextField(m_DispenserID);
    }
    {
        const auto row = UsableHorizontal::Use();
        Gui::Label("Model Data ID");
        m_ModelID = Gui::TextField(m_ModelID);
    }
    if (!DBManager::IsDataAvailable()) return Gui::Label("Data is not available");
    // The ID is looked up again on each pass, so a half-typed one just shows this message. All
    // that follows relies on m_Dispenser being set here.
    if (!ItemDispenserDB::TryGet(m_DispenserID, m_Dispenser))
        return Gui::Label(Concat("Can't find Item Dispenser with ID: ", m_DispenserID));
    // A kind that cannot be shown ends the page here, before its cost and its pull buttons.
    if (!DrawKind()) return;
    DrawCost();
    {
        const auto row = UsableHorizontal::Use();
        // This pull hands back its result at once, while the one below fills m_Result from a
        // callback. The list at the end of the page shows whichever came last.
        if (Gui::Button("Pull")) m_Result = Director::GetOrCreate<ItemService>()->UseDispenser(m_Dispenser);
        if (Gui::Button("Pull and Add")) PullThroughServer();
    }
    {
        const auto row = UsableHorizontal::Use();
        if (Gui::Button("Display Reward Sequence")) {
            // The reveal gets a pull of its own, so what it shows need not match the result listed
            // on the page.
            const Ref<ItemDispenserResult> pull = Director::GetOrCreate<ItemService>()->UseDispenser(m_DispenserID);
            Ref<RewardSequenceModelData> model;
            RewardSequenceModelDB::TryGet(m_ModelID, model);
            const std::vector<Inventory::Entry> deltas(pull->GetRewards().begin(), pull->GetRewards().end());
            RewardSequenceUtil::SelectAndPlaySequenceMenu(
                RewardSequenceMenuData::CreateCurrencyOrFullScreen(deltas, model, nullptr, nullptr, nullptr));
            Close();
        }
    }
    if (!m_Result) return Gui::Label("No Result to display");
    int index = 0;
    for (const auto& [id, count] : m_Result->GetRewards())
        Gui::Label(Format("Result[{0}] {1}: {2}", index++, id, count));
}

// Tries the known kinds in turn and draws the fields of the first one that fits; a table also
// lists its chances.
bool CheatMenuDispenser::DrawKind() {
    if (const auto item = Cast<ItemDispenserDataItem>(m_Dispenser)) {
        Gui::Label(Concat("ItemID: ", item->ItemID()));
        Gui::Label(Format("Quantity: {0}", item->Quantity()));
    } else if (const auto set = Cast<ItemDispenserDataSet>(m_Dispenser)) {
        Gui::Label(Concat("SetID: ", set->SetID()));
        Gui::Label(Format("Quantity: {0}", set->Quantity()));
    } else if (const auto table = Cast<ItemDispenserDataTable>(m_Dispenser)) {
        DrawTable(*table);
    } else {
        Gui::Label(Concat("Dispenser is not a supported type: ", m_Dispenser->TypeName()));
        return false;
    }
    return true;
}

void CheatMenuDispenser::DrawTable(const ItemDispenserDataTable& table) {
    Gui::Label(Concat("TableID: ", table.TableID()));
    Gui::Label(Format("Rolls: {0}", table.Rolls()));
    Gui::Label(Format("Slots: {0}", table.Slots()));
    Gui::Space(SectionSpace);
    Gui::Label("Item Pull Chances");
    const Ref<ItemDispenserProbabilitySummary> chances = table.GetSummary(true)->CreateProbabilitySummary();
    for (const auto& [id, probability] : chances->GetProbabilities()) {
        const auto row = UsableHorizontal::Use();
        Gui::Label(id, nullptr, {.Width = ChanceLabelWidth});
        // Probabilities are fractions of 1, scaled here to percent: 0.125 shows as 12.50%.
        Gui::Label(Format("{0:F2}%", probability * 100.0f));
        // It pulls the whole dispenser, not the listed item.
        if (Gui::Button("Pull")) PullThroughServer();
    }
}

void CheatMenuDispenser::DrawCost() {
    Gui::Space(SectionSpace);
    Ref<IItemSet> costs;
    // A dispenser without a cost set is no error: the page says so, and the pull buttons still
    // follow.
    if (!m_Dispenser->TryGetCostItemSet(costs)) return Gui::Label("No Costs");
    Gui::Label("Costs");
    Inventory items;
    costs->GetItems(items);
    int index = 0;
    for (const auto& [id, count] : items) Gui::Label(Format("Cost[{0}] {1} x{2}", index++, id, count));
}

void CheatMenuDispenser::PullThroughServer() {
    // Sends the typed ID, not m_Dispenser. The buttons that lead here are drawn only after DrawGUI
    // has found a row for that ID in the same pass.
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(AsyncDispenserContext(m_DispenserID),
                                                            engine::Bind(this, &CheatMenuDispenser::OnDispenserSuccess),
                                                            engine::Bind(this, &CheatMenuDispenser::OnDispenserError));
}

void CheatMenuDispenser::OnDispenserError(RPC::ErrorType errorType, int errorCode) {
    // Drops the earlier result, so that a failed pull is not taken for a repeat of the last one;
    // the page then says that there is none.
    m_Result = nullptr;
    engine::Log::Warning(Format("Dispenser error: {0}: {1}", errorType, errorCode));
}
