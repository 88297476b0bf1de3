/*
 * Each DrawGUI call rebuilds its page from live state and acts on a button in the same call that
 * draws it, so early returns and the order of draws decide what a click affects. The store page
 * filters the purchasable items by search terms and hides its controls behind m_Buy until a
 * purchase reports back. The offers page passes each draw to an analyzer it keeps, which fetches
 * the cycles and the chosen cycle's state first and then draws from those copies. The exchanges
 * page opens a trade popup, or makes one that is already open fail.
 */
#include "debug/cheatmenu/pages/cheat_menu_store_pages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/util/gui_util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "items/exchange/exchange_item_data.h"
#include "items/exchange/exchange_trade_item_popup.h"
#include "items/inventory_transaction.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "store/offers/account_personal_offers.h"
#include "store/offers/personal_offer_data.h"
#include "store/purchases/account_store.h"
#include "store/purchases/store_purchase.h"
#include "store/tables/store_item_data.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(CheatMenuStore) {}
QUOR_REGISTER(CheatMenuOffers) {}
QUOR_REGISTER(CheatMenuExchangesPage) {}

using Core::GUIUtil::UsableHorizontal;
using Core::GUIUtil::UsableScrollRect;
using Core::GUIUtil::UsableVertical;
using engine::Gui;

namespace {

constexpr float ItemSpace = 20;
constexpr float ItemLabelWidth = 180;
constexpr float SelectionBoxHeight = 75;
constexpr float InfoSpace = 10;
constexpr float ExchangeSpace = 10;
constexpr float BarInset = 3;
constexpr float BarGap = 5;
/// From one bar to the next: a bar and a gap.
constexpr float BarStep = 24;
// Room kept under a node for its two bars, which are placed by explicit rectangles. They end 5 +
// 24 + 18 = 47 below the node's last control, so this must stay above 47 or the arrow would run
// into the second bar.
constexpr float NodeSpace = 59;
constexpr float NodeGap = 5;
constexpr float MinShownCompletion = 0.01f;
constexpr const char* CheatContext = "CHEAT";
const Color BarBackground{0.5f, 0.5f, 0.5f, 1.0f};

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

// ---- Store -------------------------------------------------------------------------------------------------------

bool CheatMenuStore::IsAvailable() const {
    return GameStateManager::GetGameState() == GameState::MainMenu;
}

void CheatMenuStore::OnInitialize(Tabs tabs) {
    CheatMenuPage::OnInitialize(std::move(tabs));
    m_Search.clear();
    m_Items.clear();
}

// Blank runs must not yield empty terms, because an empty string is found in every ID and would
// match the whole store. "Gold  PACK" gives "gold" and "pack".
std::vector<std::string> CheatMenuStore::SearchTerms(std::string_view search) {
    return engine::Split(engine::ToLower(search), ' ', engine::SplitOptions::RemoveEmpty);
}

// Terms are alternatives: "gold" and "pack" keep both "gold_01" and "Starter_Pack". Only the ID is
// lowered here, so the terms must arrive in lower case, as SearchTerms returns them.
std::vector<Ref<StoreItemData>> CheatMenuStore::Matching(const std::vector<Ref<StoreItemData>>& items,
                                                         const std::vector<std::string>& terms) {
    std::vector<Ref<StoreItemData>> matching;
    for (const Ref<StoreItemData>& item : items) {
        const std::string id = engine::ToLower(item->ID());
        if (terms.empty() ||
            std::ranges::any_of(terms, [&](const std::string& term) { return id.find(term) != std::string::npos; }))
            matching.push_back(item);
    }
    return matching;
}

void CheatMenuStore::DrawGUI() {
    // Nothing else is drawn while a purchase runs, so a second one can't be started from here.
    // OnPurchaseComplete lifts the block, and so does OnBecameActive when the page is shown again.
    if (m_Buy) return Gui::Label("Purchase in progress...");
    const Ref<AccountStore> store = QuorAccount::Store();
    {
        const auto row = UsableHorizontal::Use();
        // These three buttons end the pass, so the items are next read from the store in a later
        // draw. The two buttons in the row below let the pass go on, and the list then shows the
        // store as they left it.
        if (Gui::Button("Refresh")) return store->DebugForceRefresh(0);
        if (Gui::Button("Refresh in 5")) return store->DebugForceRefresh(5);
        if (Gui::Button("Reset")) return store->DebugReset();
    }
    {
        const auto row = UsableHorizontal::Use();
        if (Gui::Button("Clear items")) store->DebugClearItems();
        if (Gui::Button("Log State")) store->LogState();
    }
    Gui::Label("Search For a Store Item by ID");
    m_Search = engine::ToLower(Gui::TextField(m_Search));
    m_Items = Matching(store->GetPurchaseableItems(), SearchTerms(m_Search));
    Gui::Space(ItemSpace);
    Gui::Label(Format("Result: {0} Store Items found", m_Items.size()));
    // Iterating over a copy keeps the loop valid even if a click inside DrawItem leads to m_Items
    // being cleared or replaced.
    for (const Ref<StoreItemData>& item : std::vector(m_Items)) DrawItem(item);
}

void CheatMenuStore::DrawItem(const Ref<StoreItemData>& item) {
    const Ref<AccountStore> store = QuorAccount::Store();
    {
        const auto row = UsableHorizontal::Use();
        Gui::Label(item->ID(), nullptr, {.Width = ItemLabelWidth});
        // The enabled state lasts until it is set again, so it is switched back right after the
        // button. The click is kept in a variable so that this happens before the purchase starts.
        Gui::SetEnabled(store->IsItemPurchasable(*item));
        const bool buy = Gui::Button("Buy");
        Gui::SetEnabled(true);
        if (buy) {
            // Set before the call: if the store reports back at once, OnPurchaseComplete clears
            // the flag, and setting it afterwards would leave the page blocked.
            m_Buy = true;
            store->PurchaseItem(item, New<StorePurchaseContext>(CheatContext),
                                engine::Bind(this, &CheatMenuStore::OnPurchaseComplete));
        }
    }
    const Ref<AccountBreadcrumbs> breadcrumbs = Director::Get<AccountBreadcrumbs>();
    // False also appears when there are no breadcrumbs to ask.
    Gui::Label(Format("Is New: {0}", TrueFalse(breadcrumbs && breadcrumbs->IsNew(item->ID()))));
    Gui::Label(Format("Is Available: {0}", TrueFalse(store->IsItemAvailable(*item))));
    Gui::Space(ItemSpace);
}

// The flag is cleared before the result is looked at, so success and failure both free the page. A
// success may carry no transaction, and then the message ends after the colon.
void CheatMenuStore::OnPurchaseComplete(const Ref<StorePurchaseResult>& result) {
    m_Buy = false;
    if (result->ErrorReason == StorePurchaseFailureReason::None) {
        engine::Log::Info(Concat("Cheat Menu Purchase succeeded: ",
                                 result->Transaction ? result->Transaction->ToString() : std::string()));
        return;
    }
    engine::Log::Error(Format("Cheat Menu Purchase failed: {0}", result->ErrorReason));
}

// ---- Offers ------------------------------------------------------------------------------------------------------

namespace Quor::Store::Offers {

// FetchState has to run first, as the other steps read what it stores. Without a value in m_Cycles
// no fetch has succeeded yet, while an empty list means that the provider has no cycles. If the
// provider goes away later, the error is shown above the cycles of the last good fetch.
void CyclicPersonalOfferAnalyzerGUI::DrawGUI() {
    FetchState();
    if (!m_Error.empty()) Gui::Label(m_Error);
    if (!m_Cycles) return;
    if (m_Cycles->empty()) return Gui::Label("no cycles has been found!");
    DrawTimeScale();
    DrawCycleSelectionBox();
    DrawSelectedCycleInfo();
    DrawOffers();
}

void CyclicPersonalOfferAnalyzerGUI::FetchState() {
    m_Error.clear();
    const Ref<AccountPersonalOffers> account = Director::Get<AccountPersonalOffers>();
    const Ref<CyclicPersonalOfferProvider> provider =
        account ? account->GetPolicy<CyclicPersonalOfferProvider>() : nullptr;
    if (!provider) {
        m_Error = "Offer system is not available at the moment, has the game booted correctly?";
        return;
    }
    m_account = account;
    m_Cycles = provider->GetCycles();
    if (m_SelectedCycle) m_SelectedCycleState = provider->GetCycleState(m_SelectedCycle);
}

// The field is filled from the account on each draw. Text that is no int32, or that equals the
// current scale, changes nothing: entering 60 over 1 calls SetTimeScale(60), and once the account
// reports 60 the calls stop.
void CyclicPersonalOfferAnalyzerGUI::DrawTimeScale() {
    if (!m_account) return;
    Gui::Label("Time scale");
    // Below 1 the offers refuse it, and the page lets that be seen.
    if (int32_t scale = 0; engine::TryParse(Gui::TextField(Concat(m_account->TimeScale())), scale))
        if (scale != m_account->TimeScale()) m_account->SetTimeScale(scale);
}

void CyclicPersonalOfferAnalyzerGUI::DrawCycleSelectionBox() {
    Gui::Label("Select offer cycle");
    const auto box = UsableVertical::Use(engine::GuiLayout{.Height = SelectionBoxHeight});
    // A scroll view without a height fills the rest of the page, which would push the cycle's offers out of sight.
    const auto scroll = UsableScrollRect::Use(m_CycleSelectionScrollPos, {}, {.Height = SelectionBoxHeight});
    for (const Ref<IOfferCycle>& cycle : *m_Cycles) {
        // A click changes the selection alone. The details below follow at the next draw, when
        // FetchState asks for the new cycle's state.
        if (Gui::Button(cycle->DebugName())) m_SelectedCycle = cycle;
    }
}

void CyclicPersonalOfferAnalyzerGUI::DrawSelectedCycleInfo() const {
    if (!m_SelectedCycleState) return;
    // The cycle is taken from the state and not from m_SelectedCycle, so the name and the numbers
    // belong together even in the pass where another cycle is clicked.
    const IOfferCycle& cycle = *m_SelectedCycleState->Data;
    Gui::Label(Concat("selected cycle: ", cycle.DebugName()));
    Gui::Label(Format("stop requirement met: {0}", TrueFalse(m_SelectedCycleState->IsRequirementMet)));
    // A repetition of -1 means no limit: three completed rounds read "3/∞", against "3/5" for a
    // limit of five.
    const std::string repetition = cycle.Repetition() == -1 ? InfiniteSymbol : Concat(cycle.Repetition());
    Gui::Label(Format("completed reps: {0}/{1}", m_SelectedCycleState->CompletionCount, repetition));
    Gui::Space(InfoSpace);
}

Color CyclicPersonalOfferAnalyzerGUI::GetNodeStateColor(const OfferCycleNodeState& node) {
    if (!node.IsAvailable) return Color::Red;
    // No positive float is smaller than denorm_min, so this holds for exactly 1.0f; 0.999f stays
    // white. Availability is tested earlier, so an unavailable node is red even at full
    // completion.
    if (std::abs(node.Completion - 1.0f) < std::numeric_limits<float>::denorm_min()) return Color::Green;
    return Color::White;
}

void CyclicPersonalOfferAnalyzerGUI::Label(std::string_view text, Color color) {
    const Color tint = Gui::Tint();
    Gui::SetTint(color);
    Gui::Label(text);
    Gui::SetTint(tint);
}

void CyclicPersonalOfferAnalyzerGUI::DrawOffers() {
    if (!m_SelectedCycleState) return;
    const auto scroll = UsableScrollRect::Use(m_NodeScrollPos);
    const std::vector<OfferCycleNodeState>& nodes = m_SelectedCycleState->Nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const OfferCycleNodeState& node = nodes[i];
        const Color color = GetNodeStateColor(node);
        const std::string id = node.Data ? node.Data->ID() : std::string();
        Label(Concat(node.Name, " (", id, node.IsAvailable ? ")" : ") (not available)"), color);
        // The button is drawn for unavailable nodes alone, and a click without item data does
        // nothing. A bypass shows at the next draw, since the nodes here are the copy that
        // FetchState made.
        if (!node.IsAvailable && Gui::Button("Make Available") && node.Data) {
            if (const Ref<AccountStore> store = Director::Get<AccountStore>())
                store->ByPassRequirement(node.Data->StoreItemData());
        }
        // Must be read before anything else is drawn: it is the button's rectangle if there is
        // one, else the label's. With y = 100 and height 20, the delay bar starts at 125 and the
        // display bar at 149, ending at 167.
        const Rect r = Gui::LastRect();
        const Rect wait{r.x + BarInset, r.y + r.height + BarGap, r.width - BarInset, ProgressBarHeight};
        DrawProgressBar(wait, node.DelayCompletion, ProgressBarRoundness, node.TimeTillDelayCompletion.ToString(),
                        BarBackground, ProgressBarDelayColor, Color::White);
        const Rect display{wait.x, wait.y + BarStep, wait.width, wait.height};
        DrawProgressBar(display, node.Completion, ProgressBarRoundness, node.TimeTillCompletion.ToString(),
                        BarBackground, ProgressBarCompleitionColor, Color::White);
        Gui::Space(NodeSpace);
        // The last node has no successor to point to, so blank space takes the place of the arrow.
        if (i + 1 == nodes.size()) {
            Gui::Space(ProgressBarHeight);
        } else {
            Label(DownSymbol, color);
        }
        Gui::Space(NodeGap);
    }
}

void CyclicPersonalOfferAnalyzerGUI::DrawProgressBar(const Rect& rect, float completion, Vector4,
                                                     std::string_view label, Color backgroundColor,
                                                     Color foregroundColor, Color labelColor) {
    // The engine's GUI draws square corners, so the radii are not drawn.
    static constexpr engine::GuiStyle Fill{.Background = Color::White};
    const Color tint = Gui::Tint();
    Gui::SetTint(backgroundColor);
    // An area opened and closed at once paints just its background. The fill is white so that the
    // tint alone sets the colour.
    Gui::BeginArea(rect, &Fill);
    Gui::EndArea();
    if (completion > MinShownCompletion) {
        Gui::SetTint(foregroundColor);
        // The fill is inset by 3 on both sides: a bar 200 wide at 0.5 gets 100 - 6 = 94, and a
        // full one 194. At zero the width would be -6, which the threshold above keeps out.
        Gui::BeginArea({rect.x + BarInset, rect.y + 1, rect.width * completion - 2 * BarInset, rect.height - 2}, &Fill);
        Gui::EndArea();
    }
    Gui::SetTint(tint);
    if (label.empty()) return;
    Gui::SetTint(labelColor);
    // The text starts at a fixed offset from the bar's centre, whatever its length: a 200 by 18
    // bar at 0, 0 puts it at 80, -1.
    Gui::BeginArea({rect.x + rect.width * 0.5f - 20, rect.y + rect.height * 0.5f - 10, rect.width, rect.height});
    Gui::Label(label);
    Gui::EndArea();
    Gui::SetTint(tint);
}

} // namespace Quor::Store::Offers

bool CheatMenuOffers::IsAvailable() const {
    return Director::Exists<AccountPersonalOffers>();
}

void CheatMenuOffers::DrawGUI() {
    // Created on the first draw and then kept, because the chosen cycle and both scroll positions
    // live in the analyzer.
    if (!m_analyzer) m_analyzer = New<Quor::Store::Offers::CyclicPersonalOfferAnalyzerGUI>();
    m_analyzer->DrawGUI();
}

// ---- Exchanges ---------------------------------------------------------------------------------------------------

void CheatMenuExchangesPage::DrawGUI() {
    const std::vector<Ref<ExchangeItemData>>& exchanges = ExchangeItemDB::GetValues();
    if (exchanges.empty()) return Gui::Label("No exchange items found");
    const Ref<MenuManager> menus = MenuManager::Instance();
    Ref<GameMenu> popup;
    // The lookup is by type, which is what makes the cast below valid.
    if (menus->TryGetOpenMenu(TypeOf<ExchangeTradeItemPopup>(), popup)) {
        if (Gui::Button("Force Fail Conversion")) {
            Cast<ExchangeTradeItemPopup>(popup)->ForceFail();
            Close();
        }
    } else {
        Gui::Label("Open an exchange popup first to test fail conversion");
    }
    Gui::Space(ExchangeSpace);
    for (const Ref<ExchangeItemData>& exchange : exchanges) {
        if (!Gui::Button(exchange->ID())) continue;
        menus->OpenMenu(TypeOf<ExchangeTradeItemPopup>(),
                        New<ExchangeTradeItemPopUpData>(exchange, 1, nullptr, nullptr, std::string()));
        Close();
    }
}
