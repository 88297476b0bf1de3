#pragma once

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "meta/outfits/outfit_instance.h"
#include "ui/animation/rizev_controller.h"
#include "ui/lists/data_to_entry_factory.h"
#include "ui/menus/menu_kinds.h"
#include "ui/tabs/tab_control.h"

class CostButton;
class ExchangeItemsPresenter;
class IResourceAnalyticsSpecialContext;
class ItemExchangeResult;
class OutfitPerksListView;
class ProgressionStatsContainer;
class RankPerkEntry;
class RizevController;
class StatUpgradeBurst;
class UIBreadcrumbBehaviour;
class UberButton;

namespace engine {
class Image;
class LinearLayoutGroup;
class RectTransform;
class Text;
} // namespace engine

/// Opens the outfit perks popup.
void OpenOutfitPerksPopup();

enum class OutfitUpgradePopupTab { Upgrade = 0, RankUp = 1 };

/// What the outfit upgrade popup opens on.
class OutfitUpgradePopupData : public IMenuData {
public:
    OutfitUpgradePopupData(const Ref<OutfitInstance>& instance, OutfitUpgradePopupTab tab)
        : Instance(instance), Tab(tab) {}

    const Ref<OutfitInstance> Instance;
    const OutfitUpgradePopupTab Tab;
};

/// A page of the outfit upgrade popup. Its animations take part in the linking of alphas and betas.
class OutfitTabPageView : public TabPageView, public IRizevControllerSource {
    QUOR_TYPE(OutfitTabPageView);

public:
    virtual void UpdateView(const Ref<OutfitDisplayContext>& context) = 0;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override {}
};

class OutfitTabControl : public StaticTabControlHorizontalView<OutfitTabPageView> {
    QUOR_TYPE(OutfitTabControl);
};

/// The unlock of a locked outfit, for its price.
class OutfitUnlockContainer : public engine::Behaviour {
    QUOR_TYPE(OutfitUnlockContainer);

public:
    void UpdateView(const Ref<OutfitInstance>& instance);

    Event<Ref<OutfitInstance>> UnlockedSucceeded;
    Event<Ref<OutfitUnlockResult>> UnlockFailed;

private:
    void Awake() override;
    void OnUnlockPressed();
    void OnUnlockInactivePressed();
    void OnExchanged(const Ref<ItemExchangeResult>& result);
    void Unlock(const Ref<IResourceAnalyticsSpecialContext>& context);
    void OnUnlocked(const Ref<OutfitUnlockResult>& result);

    Ref<CostButton> m_UnlockButton;
    Ref<OutfitInstance> m_Instance;
};

/// The next level for its price, up to the account level and the outfit's last level.
class OutfitUpgradeContainer : public engine::Behaviour {
    QUOR_TYPE(OutfitUpgradeContainer);

public:
    void UpdateView(const Ref<OutfitDisplayContext>& context);

    Event<Ref<OutfitInstance>> UpgradeCompleted;

private:
    void Awake() override;
    void OnUpgradePressed();
    void OnUpgradeInactivePressed();
    void OnExchanged(const Ref<ItemExchangeResult>& result);
    void Upgrade(const Ref<IResourceAnalyticsSpecialContext>& context);
    void OnUpgraded(const Ref<OutfitUpgradeResult>& result);

    Ref<engine::SceneObject> m_BelowMaxLevelContainer;
    Ref<engine::SceneObject> m_AtMaxLevelContainer;
    Ref<engine::Text> m_NextLevelRequiredText;
    Ref<CostButton> m_UpgradeButton;
    Ref<UIBreadcrumbBehaviour> m_BreadcrumbBehaviour;
    Ref<OutfitInstance> m_Instance;
};

/// The level page: the first rank's perks, the stats with the next level's, and the upgrade.
class OutfitUpgradePageView : public OutfitTabPageView {
    QUOR_TYPE(OutfitUpgradePageView);

public:
    void UpdateView(const Ref<OutfitDisplayContext>& context) override;
    void SetupStats(const OutfitInstance& outfit, bool useNewValue);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    Event<Ref<OutfitInstance>> UpgradeCompleted;

private:
    void Awake() override;
    void OnUpgradeCompleted(const Ref<OutfitInstance>& instance);
    void OnInfoClicked() { OpenOutfitPerksPopup(); }

    Ref<OutfitPerksListView> m_PerksListView;
    Ref<engine::Text> m_OutfitName;
    Ref<UberButton> m_InfoButton;
    Ref<ProgressionStatsContainer> m_ProgressionStatsContainer;
    Ref<OutfitUpgradeContainer> m_UpgradeContainer;
    Ref<StatUpgradeBurst> m_StatUpgradeBurst;
    Ref<RizevController> m_OnUpgrade = New<RizevController>();
};

/// The ranks above the first, each shown by its first perk, and which are reached.
class OutfitRanksPerksListView : public engine::Behaviour {
    QUOR_TYPE(OutfitRanksPerksListView);

public:
    void UpdateView(const OutfitInstance& instance);

private:
    void Awake() override;

    Ref<RankPerkEntry> m_RankPerkEntry;
    Ref<engine::RectTransform> m_ScrollViewContent;
    Ref<engine::LinearLayoutGroup> m_LayoutGroup;
    float m_FooterMargin = 0;
    Ref<DataToEntryFactory<RankPerkEntry>> m_PerkFactory;
};

/// The rank-up for its price, or the level that the next rank needs, or at the last rank the outfit's exchange.
class OutfitRankUpContainer : public engine::Behaviour {
    QUOR_TYPE(OutfitRankUpContainer);

public:
    void UpdateView(const Ref<OutfitDisplayContext>& context);

    Event<Ref<OutfitInstance>> RankUpCompleted;

private:
    void Awake() override;
    void SetupDisplay();
    void OnRankUpPressed();
    void OnExchanged(const Ref<ItemExchangeResult>& result);
    void RankUp(const Ref<IResourceAnalyticsSpecialContext>& context);
    void OnRankedUp(const Ref<OutfitRankUpResult>& result);

    Ref<engine::SceneObject> m_BelowMaxRankContainer;
    Ref<engine::SceneObject> m_RequiredLevelNotMetContainer;
    Ref<engine::SceneObject> m_AtMaxRankContainer;
    Ref<CostButton> m_RankUpButton;
    Ref<engine::Text> m_RankInfo;
    Ref<engine::Text> m_NextLevelRequiredText;
    std::string m_RequiredOutfitLevelLoc = "Outfit_RequiredLevel";
    Ref<UIBreadcrumbBehaviour> m_BreadcrumbBehaviour;
    Ref<engine::Image> m_OutfitIcon;
    Ref<ExchangeItemsPresenter> m_ConversionPresenter;
    Ref<OutfitInstance> m_Instance;
};

/// The rank page: the ranks' perks, the stats with what the next rank adds, and the rank-up.
class OutfitRankUpPageView : public OutfitTabPageView {
    QUOR_TYPE(OutfitRankUpPageView);

public:
    void UpdateView(const Ref<OutfitDisplayContext>& context) override;
    void SetupStats(const OutfitInstance& outfit, bool useNewValue);
    /// None at the last rank.
    static Ref<AppliedStats> GetNextRankStats(const OutfitInstance& outfit);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnRankUpCompleted(const Ref<OutfitInstance>& instance);
    void OnInfoClicked() { OpenOutfitPerksPopup(); }

    Ref<OutfitRanksPerksListView> m_PerksListView;
    Ref<engine::Text> m_OutfitName;
    Ref<UberButton> m_InfoButton;
    Ref<ProgressionStatsContainer> m_ProgressionStatsContainer;
    Ref<StatUpgradeBurst> m_StatUpgradeBurst;
    Ref<RizevController> m_OnUpgrade = New<RizevController>();
    Ref<OutfitRankUpContainer> m_RankUpContainer;
    Ref<OutfitInstance> m_Outfit;
};

/// Where an outfit is unlocked, levelled and ranked up: the unlock above the tabs while it is locked, then the level
/// and rank pages on the account's instance.
class OutfitUpgradePopup : public PopupMenuT<OutfitUpgradePopupData> {
    QUOR_TYPE(OutfitUpgradePopup);

public:
    SortOrder GetSortOrder() const override { return SortOrder::PopupStack; }
    bool CloseOnBackgroundClicked() const override { return true; }
    const Ref<OutfitDisplayContext>& CurrentContext() const { return m_CurrentContext; }

private:
    void Awake() override;
    void OnOpen(const Ref<OutfitUpgradePopupData>& data) override;
    void OnClosed() override;
    void OnTabChanged(const Ref<OutfitTabPageView>& page);
    void OnUnlocked(const Ref<OutfitInstance>& instance);
    void OnOutfitChanged(const Ref<OutfitInstance>& instance);

    Ref<OutfitTabControl> m_TabControl;
    Ref<OutfitUnlockContainer> m_OutfitUnlockContainer;
    std::vector<Ref<UIBreadcrumbBehaviour>> m_UIBreadcrumbBehaviours;
    Ref<OutfitDisplayContext> m_CurrentContext;
};
