#pragma once

#include <optional>
#include <string>
#include <vector>

#include "debug/cheatmenu/cheat_menu_page.h"
#include "engine/base/math.h"
#include "store/offers/personal_offer_providers.h"

class AccountPersonalOffers;
class StoreItemData;
struct StorePurchaseResult;

/// Finds the store items that can be bought now by parts of their IDs, and buys one through the store's own path.
class CheatMenuStore : public CheatMenuPage {
    QUOR_TYPE(CheatMenuStore);

public:
    std::string Name() const override { return "Store"; }
    int Priority() const override { return CheatMenuPriority::Store; }
    bool IsAvailable() const override;
    void OnInitialize(Tabs tabs) override;
    void OnBecameActive() override { m_Buy = false; }
    void DrawGUI() override;

    /// The lower-case terms of a search, split at blanks.
    static std::vector<std::string> SearchTerms(std::string_view search);
    /// Every item whose lower-case ID holds one of the terms, once, in the items' order; all of them for no terms.
    static std::vector<Ref<StoreItemData>> Matching(const std::vector<Ref<StoreItemData>>& items,
                                                    const std::vector<std::string>& terms);

private:
    void DrawItem(const Ref<StoreItemData>& item);
    void OnPurchaseComplete(const Ref<StorePurchaseResult>& result);

    std::string m_Search;
    bool m_Buy = false;
    std::vector<Ref<StoreItemData>> m_Items;
};

namespace Quor::Store::Offers {

/// Shows the cycles of the cyclic personal offers: where each offer of a chosen cycle stands, with two bars each, a
/// time scale for the offers' clock, and a way past an offer's store requirements.
class CyclicPersonalOfferAnalyzerGUI : public virtual Object {
public:
    static constexpr const char* InfiniteSymbol = "∞";
    static constexpr const char* DownSymbol = "↓";
    static constexpr float ProgressBarHeight = 18.0f;
    static constexpr Vector4 ProgressBarRoundness{5, 5, 5, 5};
    static constexpr Color ProgressBarCompleitionColor{0.007f, 0.55f, 0.007f, 1.0f};
    static constexpr Color ProgressBarDelayColor{0.0f, 0.45490196f, 1.0f, 1.0f};

    void DrawGUI();
    /// Red for an offer that is not available, green for one whose display time is over, white otherwise.
    static Color GetNodeStateColor(const OfferCycleNodeState& node);

private:
    void FetchState();
    void DrawTimeScale();
    void DrawCycleSelectionBox();
    void DrawSelectedCycleInfo() const;
    void DrawOffers();
    static void Label(std::string_view text, Color color);
    static void DrawProgressBar(const Rect& rect, float completion, Vector4 roundness, std::string_view label,
                                Color backgroundColor, Color foregroundColor, Color labelColor);

    std::optional<std::vector<Ref<IOfferCycle>>> m_Cycles;
    std::optional<OfferCycleState> m_SelectedCycleState;
    Ref<IOfferCycle> m_SelectedCycle;
    std::string m_Error;
    Vector2 m_NodeScrollPos;
    Vector2 m_CycleSelectionScrollPos;
    Ref<AccountPersonalOffers> m_account;
};

} // namespace Quor::Store::Offers

/// The offer-cycle analyzer, while the account has personal offers.
class CheatMenuOffers : public CheatMenuPage {
    QUOR_TYPE(CheatMenuOffers);

public:
    std::string Name() const override { return "Offers"; }
    int Priority() const override { return CheatMenuPriority::Offers; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    Ref<Quor::Store::Offers::CyclicPersonalOfferAnalyzerGUI> m_analyzer;
};

/// Opens the trade popup of any exchange, and makes an open one fail its conversion.
class CheatMenuExchangesPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuExchangesPage);

public:
    std::string Name() const override { return "Exchanges"; }
    void DrawGUI() override;
};
