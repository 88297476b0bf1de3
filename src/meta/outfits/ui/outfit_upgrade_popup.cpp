/*
 * Runs the popup in which an outfit is unlocked, levelled up and ranked up. The popup wraps an
 * outfit instance and its unlocked state in a display context and hands that to the selected page,
 * which fills its stats, perk list and purchase container. A purchase goes from the cost button to
 * the account's outfits with a callback, and on success the new instance travels back up through
 * events. Instances are replaced rather than edited here, so each layer that keeps one must take
 * over the new one. A page must have had its view updated before its buttons have anything to act
 * on.
 */
#include "meta/outfits/ui/outfit_upgrade_popup.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "combat/stats/applied_stats.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/exchange/cost_button.h"
#include "items/exchange/exchange_item_data.h"
#include "items/exchange/exchange_items_view.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/sets/item_set.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "meta/level/account_level_service.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_upgrade_data.h"
#include "meta/outfits/ui/outfit_perk_views.h"
#include "meta/progression/progression_stat_widget.h"
#include "meta/progression/stat_upgrade_burst.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_manager.h"

QUOR_ENUM(OutfitUpgradePopupTab, Upgrade, RankUp);

// Abstract because the page's UpdateView is pure virtual, so the type cannot be created by itself.
QUOR_REGISTER(OutfitTabPageView) {
    type.Abstract();
}

QUOR_REGISTER(OutfitTabControl) {}

// Only the button is registered; the instance is run-time state that UpdateView sets.
QUOR_REGISTER(OutfitUnlockContainer) {
    QUOR_FIELDS(m_UnlockButton);
}

QUOR_REGISTER(OutfitUpgradeContainer) {
    QUOR_FIELDS(m_BelowMaxLevelContainer, m_AtMaxLevelContainer, m_NextLevelRequiredText, m_UpgradeButton,
                m_BreadcrumbBehaviour);
}

QUOR_REGISTER(OutfitUpgradePageView) {
    QUOR_FIELDS(m_PerksListView, m_OutfitName, m_InfoButton, m_ProgressionStatsContainer, m_UpgradeContainer,
                m_StatUpgradeBurst, m_OnUpgrade);
}

QUOR_REGISTER(OutfitRanksPerksListView) {
    QUOR_FIELDS(m_RankPerkEntry, m_ScrollViewContent, m_LayoutGroup, m_FooterMargin);
}

QUOR_REGISTER(OutfitRankUpContainer) {
    QUOR_FIELDS(m_BelowMaxRankContainer, m_RequiredLevelNotMetContainer, m_AtMaxRankContainer, m_RankUpButton,
                m_RankInfo, m_NextLevelRequiredText);
    // Marked as a localization key, since the string is passed to Localize with the required level
    // and is not shown as it stands.
    QUOR_FIELD(m_RequiredOutfitLevelLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_BreadcrumbBehaviour, m_OutfitIcon, m_ConversionPresenter);
}

QUOR_REGISTER(OutfitRankUpPageView) {
    QUOR_FIELDS(m_PerksListView, m_OutfitName, m_InfoButton, m_ProgressionStatsContainer, m_StatUpgradeBurst,
                m_OnUpgrade, m_RankUpContainer);
}

QUOR_REGISTER(OutfitUpgradePopup) {
    QUOR_FIELDS(m_TabControl, m_OutfitUnlockContainer, m_UIBreadcrumbBehaviours);
}

namespace {

Ref<AccountOutfits> Outfits() {
    return QuorAccount::Outfits();
}

/// The stat table of an outfit with a preview, when one is given.
void ShowStats(ProgressionStatsContainer* container, const OutfitInstance& outfit, const Ref<AppliedStats>& preview,
               bool useNewValue) {
    // Without a container, a stat row or final stats nothing is drawn, and the container keeps
    // what it showed before. A null preview is allowed and is passed on as a null pointer.
    const Ref<OutfitStatData> row = outfit.Data()->ProgressionStatData();
    const Ref<AppliedStats> stats = outfit.FinalStats();
    if (container && row && stats) container->Init(*row, *stats, preview.Get(), useNewValue);
}

// Null when there is no result or no transaction. The purchase calls take that, since a direct
// press passes null as well.
Ref<IResourceAnalyticsSpecialContext> ContextOf(const Ref<ItemExchangeResult>& result) {
    return result && result->Transaction ? result->Transaction->ResourceAnalyticsContext : nullptr;
}

Ref<CostButton::ExchangeContext> ExchangeFor(const Ref<ItemSourceData>& source,
                                             CostButton::ExchangeContext::Callback onExchange) {
    return New<CostButton::ExchangeContext>(source, std::move(onExchange));
}

} // namespace

void OpenOutfitPerksPopup() {
    MenuManager::Instance()->OpenMenu<OutfitPerksPopup>();
}

// The unlock.

void OutfitUnlockContainer::Awake() {
    m_UnlockButton->RegisterOnActivePressed(Bind(this, &OutfitUnlockContainer::OnUnlockPressed));
    m_UnlockButton->RegisterOnInactivePressed(Bind(this, &OutfitUnlockContainer::OnUnlockInactivePressed));
}

// The instance is kept because the purchase starts later, from a press or an exchange. Both routes
// end in Unlock: the press with no analytics context, the exchange with that of its transaction.
void OutfitUnlockContainer::UpdateView(const Ref<OutfitInstance>& instance) {
    m_Instance = instance;
    m_UnlockButton->Initialize(
        instance->Data()->UnlockCost(),
        ExchangeFor(ItemSourceData::OutfitUnlock(), Bind(this, &OutfitUnlockContainer::OnExchanged)));
}

void OutfitUnlockContainer::OnUnlockPressed() {
    Unlock(nullptr);
}

void OutfitUnlockContainer::OnUnlockInactivePressed() {
    OpenOutfitTooltip(m_UnlockButton->GetTransform(), "OutfitUnlockLocked");
}

void OutfitUnlockContainer::OnExchanged(const Ref<ItemExchangeResult>& result) {
    Unlock(ContextOf(result));
}

// Does nothing until UpdateView has given an instance. The outcome arrives in OnUnlocked, so
// nothing on screen changes here.
void OutfitUnlockContainer::Unlock(const Ref<IResourceAnalyticsSpecialContext>& context) {
    if (m_Instance)
        Outfits()->UnlockOutfit(m_Instance->Data(), context, Bind(this, &OutfitUnlockContainer::OnUnlocked));
}

void OutfitUnlockContainer::OnUnlocked(const Ref<OutfitUnlockResult>& result) {
    if (result->Success()) {
        UnlockedSucceeded(result->Instance());
    } else {
        UnlockFailed(result);
    }
}

// The level.

void OutfitUpgradeContainer::Awake() {
    m_UpgradeButton->RegisterOnActivePressed(Bind(this, &OutfitUpgradeContainer::OnUpgradePressed));
    m_UpgradeButton->RegisterOnInactivePressed(Bind(this, &OutfitUpgradeContainer::OnUpgradeInactivePressed));
}

void OutfitUpgradeContainer::UpdateView(const Ref<OutfitDisplayContext>& context) {
    // The object is switched on while its parts are filled and takes its real state from the lock
    // at the end, so a locked outfit leaves this container hidden but already set up.
    GetSceneObject()->SetActive(true);
    m_Instance = context->Instance;
    if (m_BreadcrumbBehaviour) m_BreadcrumbBehaviour->SetBreadcrumbId(m_Instance->Data()->ID());
    // The service counts levels from zero while outfit levels are compared as shown: index 9 is
    // account level 10.
    const int accountLevel = AccountLevelService::GetCurrentLevelIndex() + 1;
    const int level = m_Instance->Level();
    const int max = AccountOutfits::GetMaxOutfitLevel(*m_Instance->Data());
    // Both limits are strict, because the question is whether one more level fits. With account
    // level 10 and a maximum of 20, an outfit at 9 can go to 10, but one at 10 has to wait for the
    // account.
    const bool below = level < max && level < accountLevel;
    if (m_BelowMaxLevelContainer) m_BelowMaxLevelContainer->SetActive(below);
    // Despite its name, this one is shown when the account level holds the outfit back, not when
    // the outfit is at its own maximum. At level 10 of 20 with account level 10 it is on; at 20 of
    // 20 both containers are off.
    if (m_AtMaxLevelContainer) m_AtMaxLevelContainer->SetActive(level >= accountLevel && level < max);
    const Ref<IOutfitUpgradeData> next = m_Instance->NextUpgrade();
    // The extra test of the next upgrade guards the cost lookup, as the level limits alone do not
    // prove that a further row exists.
    if (below && next) {
        m_UpgradeButton->Initialize(
            next->GetNextUpgradeCost(),
            ExchangeFor(ItemSourceData::OutfitUpgrade(), Bind(this, &OutfitUpgradeContainer::OnExchanged)));
    } else {
        if (m_NextLevelRequiredText) m_NextLevelRequiredText->SetText(LocUtil::Localize("Common_Level", level + 1));
        // Not merely inactive: a cost that it showed before would come back to life with the next change of funds.
        m_UpgradeButton->Clear();
    }
    GetSceneObject()->SetActive(context->IsOutfitUnlocked);
}

void OutfitUpgradeContainer::OnUpgradePressed() {
    // At the outfit's last level a press explains itself with a tooltip and no upgrade is
    // requested.
    if (m_Instance && m_Instance->IsMaxLevel())
        return OpenOutfitTooltip(m_UpgradeButton->GetTransform(), "Outfit_Upgrade_MaxLevel");
    Upgrade(nullptr);
}

void OutfitUpgradeContainer::OnUpgradeInactivePressed() {
    // Tells an outfit that is finished from one that merely cannot be upgraded now; without an
    // instance the second text is used.
    const bool atMax = m_Instance && m_Instance->IsMaxLevel();
    OpenOutfitTooltip(m_UpgradeButton->GetTransform(), atMax ? "Outfit_Upgrade_MaxLevel" : "Outfit_Upgrade_Inactive");
}

void OutfitUpgradeContainer::OnExchanged(const Ref<ItemExchangeResult>& result) {
    Upgrade(ContextOf(result));
}

// The account is given the outfit's data, not this instance; the levelled instance comes back in
// the result.
void OutfitUpgradeContainer::Upgrade(const Ref<IResourceAnalyticsSpecialContext>& context) {
    if (m_Instance)
        Outfits()->UpgradeOutfit(m_Instance->Data(), context, Bind(this, &OutfitUpgradeContainer::OnUpgraded));
}

void OutfitUpgradeContainer::OnUpgraded(const Ref<OutfitUpgradeResult>& result) {
    // Only success is announced. After a failure the container keeps its present instance and
    // cost.
    if (result->Success()) UpgradeCompleted(result->Instance());
}

void OutfitUpgradePageView::Awake() {
    // The animation is tied to the page's object here, ahead of the first Play in
    // OnUpgradeCompleted.
    m_OnUpgrade->Initialize(GetSceneObject());
    if (m_InfoButton) m_InfoButton->RegisterOnActivePressed(Bind(this, &OutfitUpgradePageView::OnInfoClicked));
    m_UpgradeContainer->UpgradeCompleted += Bind(this, &OutfitUpgradePageView::OnUpgradeCompleted);
}

void OutfitUpgradePageView::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OnUpgrade);
}

void OutfitUpgradePageView::UpdateView(const Ref<OutfitDisplayContext>& context) {
    if (m_PerksListView) m_PerksListView->UpdateView(*context->Instance);
    if (m_OutfitName) m_OutfitName->SetText(context->Instance->Data()->LocalizedName());
    // Clears what is left of an earlier burst, so that it does not linger over the stats of a
    // newly shown outfit.
    if (m_StatUpgradeBurst) m_StatUpgradeBurst->CleanUp();
    m_UpgradeContainer->UpdateView(context);
    SetupStats(*context->Instance, false);
}

void OutfitUpgradePageView::SetupStats(const OutfitInstance& outfit, bool useNewValue) {
    // The account level plays no part here: an outfit at level 10 of 20 under account level 10 has
    // no upgrade on offer but still previews its next level. At the last level the preview is
    // null.
    const bool preview = outfit.NextUpgrade() && outfit.Level() < AccountOutfits::GetMaxOutfitLevel(*outfit.Data());
    ShowStats(m_ProgressionStatsContainer.Get(), outfit, preview ? outfit.UpgradeStats() : nullptr, useNewValue);
}

// Refreshes the parts one by one instead of calling the page's UpdateView, which would clean up
// the burst just started and draw the stats again without the new-value flag.
void OutfitUpgradePageView::OnUpgradeCompleted(const Ref<OutfitInstance>& instance) {
    SetupStats(*instance, true);
    if (m_StatUpgradeBurst) {
        m_StatUpgradeBurst->CleanUp();
        if (const Ref<OutfitStatData> row = instance->Data()->ProgressionStatData())
            m_StatUpgradeBurst->PlayStatUpgradeBurst(instance->FinalStats(), instance->UpgradeStats(), *row, true);
    }
    m_OnUpgrade->Play();
    // Gives the container the new instance, so that its cost and limits are those of the following
    // level. The outfit has just been upgraded, hence unlocked is simply true.
    m_UpgradeContainer->UpdateView(New<OutfitDisplayContext>(instance, true));
    UpgradeCompleted(instance);
}

// The ranks.

void OutfitRanksPerksListView::Awake() {
    // The entry serves as the template for the lines, so it is hidden itself. The factory made
    // next must exist before UpdateView, which uses it unchecked.
    if (m_RankPerkEntry) m_RankPerkEntry->GetSceneObject()->SetActive(false);
    m_PerkFactory = New<DataToEntryFactory<RankPerkEntry>>(m_RankPerkEntry, m_ScrollViewContent);
}

void OutfitRanksPerksListView::UpdateView(const OutfitInstance& instance) {
    std::vector<DataToEntryInfo> lines;
    // Starts at 2 because the first rank's perks have their own list on the level page. With a
    // maximum of 4 and the outfit at rank 2, the lines are 2, 3 and 4, and only the first carries
    // the unlocked argument. A maximum of 1 gives an empty list.
    for (int rank = 2; rank <= instance.Data()->MaxRank(); ++rank) {
        const RankPerkEntryData line(instance.Data()->GetRank(rank), instance.Rank() >= rank);
        DataToEntryInfo info{line.Rank()};
        if (line.Unlocked()) info.m_Args.push_back(RankPerkEntry::UnlockedArgument());
        lines.push_back(std::move(info));
    }
    m_PerkFactory->Build(lines);
    if (!m_ScrollViewContent || !m_RankPerkEntry) return;
    // The template's height stands for every line, so the content height follows from the number
    // of lines just built.
    SetupScrollView(*m_ScrollViewContent, Cast<engine::RectTransform>(m_RankPerkEntry->GetTransform())->Size().y,
                    static_cast<int>(lines.size()), m_LayoutGroup ? m_LayoutGroup->Spacing() : 0, m_FooterMargin);
}

void OutfitRankUpContainer::Awake() {
    m_RankUpButton->RegisterOnActivePressed(Bind(this, &OutfitRankUpContainer::OnRankUpPressed));
}

void OutfitRankUpContainer::UpdateView(const Ref<OutfitDisplayContext>& context) {
    GetSceneObject()->SetActive(true);
    m_Instance = context->Instance;
    const BaseOutfitData& outfit = *m_Instance->Data();
    if (m_BreadcrumbBehaviour) m_BreadcrumbBehaviour->SetBreadcrumbId(outfit.ID());
    if (m_RankInfo) m_RankInfo->SetText(Format("{0}/{1}", m_Instance->Rank(), outfit.MaxRank()));
    if (m_OutfitIcon) SpriteUtil::SetImageSprite(m_OutfitIcon, outfit.VisData()->PrimaryImageRaw());
    SetupDisplay();
    GetSceneObject()->SetActive(context->IsOutfitUnlocked);
}

// Exactly one of three states holds: last rank reached, level too low for the next rank, or
// rank-up on offer. If rank 3 needs level 10, an outfit of rank 2 shows the requirement at level 9
// and the price at level 10.
void OutfitRankUpContainer::SetupDisplay() {
    const BaseOutfitData& outfit = *m_Instance->Data();
    const bool below = m_Instance->Rank() < outfit.MaxRank();
    // Null at the last rank. The test of `below` must come first in the next line, as it keeps
    // that null from being dereferenced.
    const Ref<OutfitRankSetData> next = below ? outfit.GetRank(m_Instance->Rank() + 1) : nullptr;
    const bool levelMet = below && m_Instance->Level() >= next->RequiredOutfitLevel();
    if (m_AtMaxRankContainer) m_AtMaxRankContainer->SetActive(!below);
    if (m_RequiredLevelNotMetContainer) m_RequiredLevelNotMetContainer->SetActive(below && !levelMet);
    if (m_BelowMaxRankContainer) m_BelowMaxRankContainer->SetActive(levelMet);
    if (levelMet) {
        m_RankUpButton->Initialize(
            next->Cost(), ExchangeFor(ItemSourceData::OutfitRankUp(), Bind(this, &OutfitRankUpContainer::OnExchanged)));
    } else {
        // Drops the earlier cost, for the same reason as in the level container.
        m_RankUpButton->Clear();
    }
    if (below && !levelMet && m_NextLevelRequiredText)
        m_NextLevelRequiredText->SetText(LocUtil::Localize(m_RequiredOutfitLevelLoc, next->RequiredOutfitLevel()));
    if (!below && m_ConversionPresenter) {
        if (const Ref<ExchangeItemData> exchange = outfit.ExchangeItemData()) {
            const int32_t held = QuorAccount::Inventory()->GetKeyQuantity(exchange->InItemID());
            // Shows the conversion of the whole amount held, but of at least one: holding 7 gives
            // 7, holding 0 gives 1, so the rate can be read with nothing to exchange.
            m_ConversionPresenter->SetConversion(ExchangeItemsContext(exchange, std::max(1, held)));
        }
    }
}

void OutfitRankUpContainer::OnRankUpPressed() {
    RankUp(nullptr);
}

void OutfitRankUpContainer::OnExchanged(const Ref<ItemExchangeResult>& result) {
    RankUp(ContextOf(result));
}

void OutfitRankUpContainer::RankUp(const Ref<IResourceAnalyticsSpecialContext>& context) {
    if (m_Instance)
        Outfits()->RankUpOutfit(m_Instance->Data(), context, Bind(this, &OutfitRankUpContainer::OnRankedUp));
}

void OutfitRankUpContainer::OnRankedUp(const Ref<OutfitRankUpResult>& result) {
    // As with levels, a failed rank-up raises no event and the display stays.
    if (result->Success()) RankUpCompleted(result->Instance());
}

void OutfitRankUpPageView::Awake() {
    m_OnUpgrade->Initialize(GetSceneObject());
    if (m_InfoButton) m_InfoButton->RegisterOnActivePressed(Bind(this, &OutfitRankUpPageView::OnInfoClicked));
    m_RankUpContainer->RankUpCompleted += Bind(this, &OutfitRankUpPageView::OnRankUpCompleted);
}

void OutfitRankUpPageView::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OnUpgrade);
}

void OutfitRankUpPageView::UpdateView(const Ref<OutfitDisplayContext>& context) {
    // Kept as the state before a rank-up; OnRankUpCompleted compares its stats with those of the
    // new instance.
    m_Outfit = context->Instance;
    if (m_PerksListView) m_PerksListView->UpdateView(*m_Outfit);
    if (m_OutfitName) m_OutfitName->SetText(m_Outfit->Data()->LocalizedName());
    if (m_StatUpgradeBurst) m_StatUpgradeBurst->CleanUp();
    m_RankUpContainer->UpdateView(context);
    SetupStats(*m_Outfit, false);
}

Ref<AppliedStats> OutfitRankUpPageView::GetNextRankStats(const OutfitInstance& outfit) {
    if (outfit.Rank() >= outfit.Data()->MaxRank()) return nullptr;
    // A temporary instance with the same data and level but the next rank's row, so its final
    // stats are those after a rank-up alone. It is not stored and the account's outfit is
    // untouched.
    const auto next =
        New<OutfitInstance>(outfit.Data(), outfit.UpgradeData(), outfit.Data()->GetRank(outfit.Rank() + 1));
    return next->FinalStats();
}

void OutfitRankUpPageView::SetupStats(const OutfitInstance& outfit, bool useNewValue) {
    ShowStats(m_ProgressionStatsContainer.Get(), outfit, GetNextRankStats(outfit), useNewValue);
}

void OutfitRankUpPageView::OnRankUpCompleted(const Ref<OutfitInstance>& instance) {
    SetupStats(*instance, true);
    if (m_StatUpgradeBurst) {
        m_StatUpgradeBurst->CleanUp();
        const Ref<OutfitStatData> row = instance->Data()->ProgressionStatData();
        // The burst runs from the old instance's stats to the new one's, so m_Outfit may be
        // replaced only after this call; replaced earlier, both sides would be equal.
        if (row && m_Outfit)
            m_StatUpgradeBurst->PlayStatUpgradeBurst(m_Outfit->FinalStats(), instance->FinalStats(), *row, true);
    }
    m_OnUpgrade->Play();
    m_RankUpContainer->UpdateView(New<OutfitDisplayContext>(instance, true));
    m_Outfit = instance;
    // The list shows the rank just reached as reached; left as it was, it would still show it locked.
    if (m_PerksListView) m_PerksListView->UpdateView(*instance);
}

// The popup.

void OutfitUpgradePopup::Awake() {
    PopupMenuT::Awake();
    m_TabControl->TabSelectionChanged += Bind(this, &OutfitUpgradePopup::OnTabChanged);
    m_OutfitUnlockContainer->UnlockedSucceeded += Bind(this, &OutfitUpgradePopup::OnUnlocked);
}

void OutfitUpgradePopup::OnOpen(const Ref<OutfitUpgradePopupData>& data) {
    const Ref<OutfitInstance>& instance = data->Instance;
    const bool unlocked = Outfits()->IsOutfitUnlocked(*instance->Data());
    // Must be set before the tab is chosen below, because OnTabChanged ignores a page while there
    // is no context.
    m_CurrentContext = New<OutfitDisplayContext>(instance, unlocked);
    for (const Ref<UIBreadcrumbBehaviour>& marker : m_UIBreadcrumbBehaviours) {
        if (marker) marker->SetBreadcrumbId(instance->Data()->ID());
    }
    m_OutfitUnlockContainer->GetSceneObject()->SetActive(!unlocked);
    if (!unlocked) m_OutfitUnlockContainer->UpdateView(instance);
    // The indices must match the order of the pages in the tab control: level page first, rank
    // page second.
    const int tab = data->Tab == OutfitUpgradePopupTab::Upgrade ? 0 : 1;
    if (m_TabControl->SelectedTabIndex() == tab) {
        // With the wanted tab already selected there is no change of selection to rely on, so the
        // page is filled directly. Otherwise a reopened popup could keep showing the previous
        // outfit.
        OnTabChanged(m_TabControl->Selected());
    } else {
        m_TabControl->Select(tab);
    }
    OutfitMessage::RegisterAction(OutfitMessage::Type::Upgrade, Bind(this, &OutfitUpgradePopup::OnOutfitChanged));
    OutfitMessage::RegisterAction(OutfitMessage::Type::RankUp, Bind(this, &OutfitUpgradePopup::OnOutfitChanged));
}

void OutfitUpgradePopup::OnClosed() {
    // Closing counts as having seen the outfit, so its marker is no longer new. The context is the
    // latest one, but its outfit ID is what matters.
    if (m_CurrentContext) {
        if (const Ref<Breadcrumb> marker =
                AccountOutfits::GetOrCreateBreadcrumb(m_CurrentContext->Instance->Data()->ID()))
            marker->SetIsNew(false);
    }
    // Undoes the two registrations of OnOpen; they last only while the popup is open.
    OutfitMessage::DeregisterAction(OutfitMessage::Type::Upgrade, Bind(this, &OutfitUpgradePopup::OnOutfitChanged));
    OutfitMessage::DeregisterAction(OutfitMessage::Type::RankUp, Bind(this, &OutfitUpgradePopup::OnOutfitChanged));
}

void OutfitUpgradePopup::OnTabChanged(const Ref<OutfitTabPageView>& page) {
    if (page && m_CurrentContext) page->UpdateView(m_CurrentContext);
}

void OutfitUpgradePopup::OnUnlocked(const Ref<OutfitInstance>& instance) {
    // The context is replaced before the selected page is redrawn, since that redraw is what turns
    // on the purchase container hidden while the outfit was locked.
    m_CurrentContext = New<OutfitDisplayContext>(instance, true);
    m_OutfitUnlockContainer->GetSceneObject()->SetActive(false);
    OnTabChanged(m_TabControl->Selected());
}

// Only swaps the context and does not redraw. The page that made the purchase refreshes itself and
// plays its animation, while the other page gets the new instance when its tab is selected.
void OutfitUpgradePopup::OnOutfitChanged(const Ref<OutfitInstance>& instance) {
    m_CurrentContext = New<OutfitDisplayContext>(instance, Outfits()->IsOutfitUnlocked(*instance->Data()));
}
