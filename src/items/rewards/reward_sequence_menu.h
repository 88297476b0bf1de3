#pragma once

#include "hub/top_overlay_menu.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Button;
class RawImage;
class Text;
} // namespace engine

class AdButtonToggleWidget;
class AnvilModelViewerContext;
class GearRarityData;
class BaseSequence;
class BaseSequenceElement;
class CostButton;
class StoreItemData;
struct StorePurchaseResult;
class UberButton;
class RizevController;
class ScrollItemCache;
class TimeDelayedNetworkOverlay;
class UIGraphicFilterController;
class WidgetItemList;
class WidgetItemReward;
struct SequenceInfo;

/// Reveals rewards in three steps: a presentation, with a chest if the record names one; the rewards one at a time;
/// and a grid of them all, which animates out when the player closes it.
class RewardSequenceMenu : public PopupMenuT<RewardSequenceMenuData>, public IReadoutMenu {
    QUOR_TYPE(RewardSequenceMenu);

public:
    using Reward = std::pair<std::string, int32_t>;

    static constexpr float kPENDING_REWARD_TIME_LIMIT = 3.0f;

    static bool IsSkipSingleSequence(::RewardType type) { return type == ::RewardType::FullscreenGrid; }

    bool CloseOnBackgroundClicked() const override { return false; }
    bool ShowReadout() const override { return m_ShowReadout; }

    void Reopen(const Ref<IMenuData>& data) override;
    /// Reveals the record's rewards.
    void Resume(const Ref<RewardSequenceMenuData>& data);
    Routine DelayedRevealReward(Ref<RewardSequenceMenuData> data);
    /// Ends the presentation.
    void OnSkipSingle();

    /// The store item that can be bought again from here, and whether the account's store sells it now.
    static bool CanBuyAgain(const Ref<StoreItemData>& storeItem, Ref<StoreItemData>& buyAgainItem);
    /// Of the purchased item's group, the item with the highest group priority that can be bought again.
    static Ref<StoreItemData> GetBuyAgainItemFromGroup(const Ref<StoreItemData>& purchased);
    static bool CompareStoreItemsByPriority(const Ref<StoreItemData>& x, const Ref<StoreItemData>& y);
    /// The buy-again offer of this reveal, when it has one.
    bool TryGetBuyAgainStoreItemData(Ref<StoreItemData>& item) const;
    bool CanBuyAgain() const;

    const std::vector<Reward>& RewardListS1() const { return m_RewardListS1; }
    const std::vector<Reward>& RewardListS2() const { return m_RewardListS2; }
    BaseSequence& Steps() const { return *m_BaseSequence; }
    /// The anvil of the last fusion reveal, which this menu leaves in the model viewer when it closes: the fusion
    /// menu under it takes it out as it comes back to the front.
    const Ref<AnvilModelViewerContext>& AnvilContext() const { return m_AnvilContext; }

private:
    void Awake() override;
    void OnOpen(const Ref<RewardSequenceMenuData>& data) override;
    void OnClosed() override;

    void OpenHandling(const Ref<RewardSequenceMenuData>& data);
    void CloseHandling();
    void RevealRewards(const Ref<RewardSequenceMenuData>& data);
    void BuildRewardLists(const RewardSequenceMenuData& data);
    void ConfigurePresentation(SequenceInfo& step);
    void ConfigureSingleReveal(SequenceInfo& step);
    void ConfigureSummary(SequenceInfo& step);
    void ShowSummary(SequenceInfo& step);
    void OfferAtEndOfReveal(SequenceInfo& step);
    void SetItem(SequenceInfo& step, const std::vector<Reward>& list);
    void SetItemFusionData();
    void PlayRewardFXByRarity(const GearRarityData& rarity);
    void PlayFusionFX(const GearRarityData& rarity);
    void AddFusionRows();
    void StopAllRarityFX();
    void OnServerTaskComplete();
    Routine CloseMenuCrt(Ref<SequenceInfo> step);

    bool HoldsBuyAgainToken() const;
    void SetUpBuyAgain();
    Ref<StoreItemData> RequireBuyAgainItem() const;
    void OnBuyAgainButtonClickedActive();
    void OnBuyAgainButtonClickedInactive();
    void OnBuyAgainBackButtonClicked();
    void OnAdSuccess(const Inventory&);
    void OnAdFailure();
    void OnSubMenuPurchase(const Ref<StorePurchaseResult>& result);
    Routine BuyAgainAfterSubMenu(Ref<StorePurchaseResult> result);
    void OnBuyAgainSuccess(const Ref<StorePurchaseResult>&) {}

    Ref<BaseSequence> m_BaseSequence;
    std::vector<Ref<BaseSequenceElement>> presentationForRewardType;
    Ref<WidgetItemReward> m_SingleRewardItem;
    Ref<engine::Text> m_ItemNameText;
    Ref<engine::Text> m_ItemTypeText;
    Ref<engine::Text> m_ItemDescText;
    Ref<engine::Text> m_ItemCount;
    Ref<engine::Text> m_CloseText;
    Ref<engine::Text> m_RewardSequenceHeaderS1;
    Ref<engine::Text> m_RewardSequenceHeaderS2;
    std::vector<Ref<UIGraphicFilterController>> m_RarityGraphics;
    Ref<engine::SceneObject> m_SkipAllButton;
    Ref<engine::Button> m_SkipSingleButton;
    Ref<ScrollItemCache> m_ScrollItemCache;
    Ref<engine::RawImage> m_RawImage;
    Ref<engine::SceneObject> m_GearRays;
    Ref<engine::RawImage> m_AnvilRawImage;
    Ref<WidgetItemList> m_WidgetItemList;
    Ref<engine::SceneObject> m_ItemStatExample;
    Ref<engine::SceneObject> m_ItemAbilityExample;
    Ref<engine::SceneObject> m_ItemAbilityPlusExample;
    Ref<engine::SceneObject> m_BuyAgainContainer;
    Ref<CostButton> m_BuyAgainButton;
    Ref<AdButtonToggleWidget> m_BuyAgainAdButton;
    Ref<UberButton> m_BuyAgainBackButton;
    bool m_CloseMenuOnRebuy = false;
    std::string m_AllowBuyAgainTutorialToken;
    Ref<TimeDelayedNetworkOverlay> m_NetworkDelayTimer;
    Ref<RizevController> m_RawImageFade = New<RizevController>();
    Ref<RizevController> m_GearCommonFXRizevController = New<RizevController>();
    Ref<RizevController> m_GearRareFXRizevController = New<RizevController>();
    Ref<RizevController> m_GearEpicFXRizevController = New<RizevController>();
    Ref<RizevController> m_GearLegendaryFXRizevController = New<RizevController>();
    Ref<RizevController> m_GearRareFXLoop = New<RizevController>();
    Ref<RizevController> m_GearEpicFXLoop = New<RizevController>();
    Ref<RizevController> m_GearLegendaryFXLoop = New<RizevController>();
    Ref<RizevController> m_GearFXLoopEnd = New<RizevController>();

    float m_ItemIntroTimeGap = 0.2f;
    float m_ItemOutroTimeGap = 0.2f;
    float m_ItemOutroFinalDelay = 0.5f;
    std::string m_FusionCommonSFXName = "UI_FUSION_SEQUENCE_COMMON";
    std::string m_FusionRareSFXName = "UI_FUSION_SEQUENCE_RARE";
    std::string m_FusionEpicSFXName = "UI_FUSION_SEQUENCE_EPIC";
    std::string m_FusionLegendarySFXName = "UI_FUSION_SEQUENCE_LEGENDARY";
    std::string m_StoreChestSFXName = "UI_LOOT_BOX_ITEM";
    /// No anvil is shown while either is empty.
    std::string m_AnvilModelViewer;
    std::string m_AnvilStage;
    std::string m_RewardsSequenceHeaderS1 = "Menu_RewardSequence_Header";
    std::string m_RewardsSquenceCraftingHeaderS1 = "Menu_RewardSequence_Header_Crafting";
    std::string m_RewardsSequenceHeaderS2 = "TXT_RewardsReceived";
    std::string m_RewardsSquenceCraftingHeaderS2 = "TXT_RewardsReceived_Crafting";

    bool m_AwaitingPendingRewardResponse = false;
    bool m_IsRewardPendingServerResponse = false;
    bool m_ShowReadout = false;
    Ref<StoreItemData> m_PurchasedStoreItem;
    /// The offer's button could be given the item's price.
    bool m_BuyAgainPriced = false;

    std::vector<Reward> m_RewardListS1;
    std::vector<Reward> m_RewardListS2;
    bool IsFusionItem = false;
    bool isMultiItemS1 = false;
    bool isMultiItemS2 = false;
    Ref<TopOverlayMenu> m_TopOverlayMenu;
    Ref<AnvilModelViewerContext> m_AnvilContext;
};
