/*
 * Reveals rewards in three steps: a presentation with an optional model, a one-by-one reveal and a
 * summary list, ending with an offer to buy again where one is available. OpenHandling prepares
 * the screen and may start a server task. Rewards come with the opening data or later through
 * Reopen or Resume, and the paths meet in RevealRewards, which builds two lists, sets the step
 * callbacks and restarts the runner. The callbacks read members when they run, so lists and flags
 * must be ready before that. CloseHandling takes the presentation down on closing and before a
 * fresh reopening.
 */
#include "items/rewards/reward_sequence_menu.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_contexts.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/tasks/task_manager.h"
#include "data/authoring/validate_attributes.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/exception.h"
#include "engine/base/guid.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "fx/models/anvil_model_viewer_context.h"
#include "fx/models/model_viewer.h"
#include "fx/music/music_manager.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/display/widget_item_list.h"
#include "items/display/widget_item_reward.h"
#include "items/display/widget_item_stat.h"
#include "items/exchange/cost_button.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/base_sequence.h"
#include "items/rewards/currency_sequence_menu.h"
#include "items/sets/item_set.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "network/network_overlays.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "store/purchases/store_service.h"
#include "store/sales/store_sale_data.h"
#include "tutorial/game/tutorial_token_db.h"
#include "ui/animation/rizev_controller.h"
#include "ui/lists/scroll_item_cache.h"
#include "ui/menus/menu_manager.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(RewardSequenceMenu) {
    // Blanks are allowed for sounds and templates, so code that uses these names has to cope with
    // an empty one, as SetItemFusionData does for the anvil.
    const auto sound = Data::Validate::String::AssetExists<engine::AudioClip>(Data::Blanks::Allowed);
    const auto templateName = Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed);
    QUOR_FIELDS(m_BaseSequence, presentationForRewardType, m_SingleRewardItem, m_ItemNameText, m_ItemTypeText,
                m_ItemDescText, m_ItemCount, m_CloseText, m_RewardSequenceHeaderS1, m_RewardSequenceHeaderS2,
                m_RarityGraphics, m_SkipAllButton, m_SkipSingleButton, m_ScrollItemCache, m_RawImage, m_GearRays,
                m_AnvilRawImage, m_WidgetItemList, m_ItemStatExample, m_ItemAbilityExample, m_ItemAbilityPlusExample,
                m_BuyAgainContainer, m_BuyAgainButton, m_BuyAgainAdButton, m_BuyAgainBackButton, m_CloseMenuOnRebuy);
    QUOR_FIELD(m_AllowBuyAgainTutorialToken)
        .Mark(Data::Validate::String::ForeignKey<TutorialTokenDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_NetworkDelayTimer, m_RawImageFade, m_GearCommonFXRizevController, m_GearRareFXRizevController,
                m_GearEpicFXRizevController, m_GearLegendaryFXRizevController, m_GearRareFXLoop, m_GearEpicFXLoop,
                m_GearLegendaryFXLoop, m_GearFXLoopEnd, m_ItemIntroTimeGap, m_ItemOutroTimeGap, m_ItemOutroFinalDelay);
    QUOR_FIELD(m_FusionCommonSFXName).Mark(sound);
    QUOR_FIELD(m_FusionRareSFXName).Mark(sound);
    QUOR_FIELD(m_FusionEpicSFXName).Mark(sound);
    QUOR_FIELD(m_FusionLegendarySFXName).Mark(sound);
    QUOR_FIELD(m_StoreChestSFXName).Mark(sound);
    QUOR_FIELD(m_AnvilModelViewer).Mark(templateName);
    QUOR_FIELD(m_AnvilStage).Mark(templateName);
    QUOR_FIELD(m_RewardsSequenceHeaderS1).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_RewardsSquenceCraftingHeaderS1).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_RewardsSequenceHeaderS2).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_RewardsSquenceCraftingHeaderS2).Mark(LocUtil::LocKeyAttribute{});
}

using UIUtil::SetShown;

namespace {

// The values are indices into the steps of m_BaseSequence, so their order has to match the order
// of the steps there.
enum Step { Presentation = 0, SingleReveal = 1, Summary = 2 };

/// A price before is one in the offer's own currency: a key chest's one key said over the gem chest's sixty gems
/// reads as a second price of the offer, and no discount can be measured across currencies.
bool IsPriceBefore(const Ref<ISaleCostProvider>& reference, const IItemSet& cost) {
    if (!reference) return false;
    Inventory items;
    cost.GetItems(items);
    Inventory::Entry first;
    // Only the first entry of the cost is compared. A cost without a first entry or a reference
    // with an empty key fails the test, and SetUpBuyAgain then passes no price before.
    return items.TryGetFirst(first) && !reference->GetCostKey().empty() && reference->GetCostKey() == first.first;
}

constexpr const char* NO_BUY_AGAIN = "Clicked the BuyAgain but that shouldn't be possible";

void SetNextInteractable(const SequenceInfo& step, bool interactable) {
    if (step.nextButton) step.nextButton->SetInteractable(interactable);
}

} // namespace

void RewardSequenceMenu::Awake() {
    PopupMenuT::Awake();
    if (!m_BaseSequence) m_BaseSequence = GetComponentInChildren<BaseSequence>(true);
    // The runner stays disabled because enabling it starts the steps; RevealRewards does that once
    // the lists and callbacks are in place.
    m_BaseSequence->SetEnabled(false);
    for (const Ref<BaseSequenceElement>& element : presentationForRewardType) {
        if (!element) continue;
        element->SetActive(false);
        element->SetModelViewer(false, {}, {}, m_RawImage);
    }
    // These animations are played and stopped without a null check, and StopAllRarityFX already
    // uses some of them when the menu opens, so each must be set and bound by then.
    for (const auto& animation :
         {m_RawImageFade, m_GearCommonFXRizevController, m_GearRareFXRizevController, m_GearEpicFXRizevController,
          m_GearLegendaryFXRizevController, m_GearRareFXLoop, m_GearEpicFXLoop, m_GearLegendaryFXLoop, m_GearFXLoopEnd})
        animation->Initialize(GetSceneObject());
    // An active press buys at once and may close this menu. An inactive press sends along a
    // callback, so that the purchase can be taken up again after a sub-menu has sold something.
    if (m_BuyAgainButton) {
        m_BuyAgainButton->RegisterOnActivePressed(Bind(this, &RewardSequenceMenu::OnBuyAgainButtonClickedActive));
        m_BuyAgainButton->RegisterOnInactivePressed(Bind(this, &RewardSequenceMenu::OnBuyAgainButtonClickedInactive));
    }
    if (m_BuyAgainBackButton)
        m_BuyAgainBackButton->RegisterOnActivePressed(Bind(this, &RewardSequenceMenu::OnBuyAgainBackButtonClicked));
    if (m_SkipSingleButton)
        UIUtil::SetOnClick(*m_SkipSingleButton, Bind(this, &RewardSequenceMenu::OnSkipSingle), true);
}

void RewardSequenceMenu::OnOpen(const Ref<RewardSequenceMenuData>& data) {
    if (MenuManager::Instance()->IsMenuOpen<NetworkOverlayMenu>())
        MenuManager::Instance()->CloseMenu<NetworkOverlayMenu>();
    // Only an unfinished task starts the timer. RevealRewards ends it when rewards come, and
    // OnClosed ends it when the menu closes without them.
    if (data->ServerTask && !data->ServerTask->Complete()) {
        m_AwaitingPendingRewardResponse = true;
        if (m_NetworkDelayTimer) m_NetworkDelayTimer->Begin(kPENDING_REWARD_TIME_LIMIT);
    }
    StopAllRarityFX();
    OpenHandling(data);
}

// Shared by OnOpen and Reopen. It hides what an earlier reveal may have left on screen, picks the
// presentation element, starts an unfinished server task, and reveals at once if the data already
// holds rewards.
void RewardSequenceMenu::OpenHandling(const Ref<RewardSequenceMenuData>& data) {
    m_ShowReadout = false;
    SetShown(m_GearRays, false);
    MenuManager::Instance()->TryGetMenu(m_TopOverlayMenu);
    if (m_TopOverlayMenu) m_TopOverlayMenu->ForceUpdate(*this);
    // Without the token the last purchase is kept, which is harmless: the offer needs the token too.
    if (HoldsBuyAgainToken()) m_PurchasedStoreItem = Cast<StoreItemData>(data->Context);
    SetShown(m_BuyAgainContainer, false);
    SetShown(m_SingleRewardItem, false);
    SetShown(m_ScrollItemCache, false);
    SetShown(m_ItemDescText, false);
    SetShown(m_RawImage, false);

    SequenceInfo& presentation = (*m_BaseSequence)[Presentation];
    const auto type = static_cast<size_t>(data->RewardType);
    // The reward type's number is the index into this list, and a type past its end gets no
    // element. With three entries, type 2 takes the last one and type 3 takes none, so the
    // presentation step runs without an element.
    presentation.element = type < presentationForRewardType.size() ? presentationForRewardType[type] : nullptr;
    if (presentation.element && data->RewardSequenceModelData) {
        presentation.element->SetActive(true);
        presentation.element->SetModelViewer(true, data->RewardSequenceModelData->ModelAsset(),
                                             data->RewardSequenceModelData->StageAsset(), m_RawImage);
    }
    if (data->ServerTask && !data->ServerTask->Complete()) {
        // The flag goes up before Start, so that a Reopen made by the task already finds it set
        // and goes on to RevealRewards instead of opening afresh.
        m_IsRewardPendingServerResponse = true;
        data->ServerTask->Start(Bind(this, &RewardSequenceMenu::OnServerTaskComplete));
    }
    if (!data->Inventory.empty()) {
        // With the flag down, OnServerTaskComplete returns early, so a task that ends later can't
        // close a reveal that is under way.
        m_IsRewardPendingServerResponse = false;
        RevealRewards(data);
    }
}

void RewardSequenceMenu::OnServerTaskComplete() {
    // A task that delivered its rewards has reopened this menu with them by now. One that did not has failed, and
    // its feature reports that: the player is not left waiting.
    if (!m_IsRewardPendingServerResponse || !IsOpen()) return;
    Core::DebugUtil::Warning("[RewardSequenceMenu] The server task ended without rewards to show");
    CloseMenu();
}

// Data that arrives while a reply is pending continues the current opening and keeps the
// presentation element already chosen. At other times the old run is taken down and the menu opens
// anew. Data of another type is ignored.
void RewardSequenceMenu::Reopen(const Ref<IMenuData>& data) {
    const Ref<RewardSequenceMenuData> typed = Cast<RewardSequenceMenuData>(data);
    if (!typed) return;
    m_MenuData = typed;
    if (m_IsRewardPendingServerResponse) return RevealRewards(typed);
    CloseHandling();
    OpenHandling(typed);
}

// Goes straight to the reveal, without CloseHandling or OpenHandling, so the presentation element
// chosen at opening stays in use.
void RewardSequenceMenu::Resume(const Ref<RewardSequenceMenuData>& data) {
    m_MenuData = data;
    RevealRewards(data);
}

// The data is taken by value so that the coroutine's frame keeps it alive through the ten-second
// wait.
Routine RewardSequenceMenu::DelayedRevealReward(Ref<RewardSequenceMenuData> data) {
    co_await WaitSeconds(10);
    Resume(data);
}

void RewardSequenceMenu::OnSkipSingle() {
    (*m_BaseSequence)[Presentation].forceSkip = true;
}

// The order of the steps matters. The fusion flag steers BuildRewardLists, the lists give the two
// multi-item flags, and the step callbacks read all of these once the runner starts, which is why
// it is enabled near the end.
void RewardSequenceMenu::RevealRewards(const Ref<RewardSequenceMenuData>& data) {
    if (m_AwaitingPendingRewardResponse) {
        m_AwaitingPendingRewardResponse = false;
        if (m_NetworkDelayTimer) m_NetworkDelayTimer->End();
    }
    MenuManager::Instance()->TryGetMenu(m_TopOverlayMenu);
    SetUpBuyAgain();
    IsFusionItem = data->RewardType == ::RewardType::GearFusion;
    BuildRewardLists(*data);
    isMultiItemS1 = m_RewardListS1.size() > 1;
    // A fusion's second list holds only what is not gear, so a single entry is already something
    // new to sum up. Otherwise the second list repeats the first, and one entry would only show
    // the same reward again. A fusion that yields one gear piece and one material gives false for
    // the first flag and true for this one.
    isMultiItemS2 = IsFusionItem ? !m_RewardListS2.empty() : m_RewardListS2.size() > 1;
    if (m_WidgetItemList) m_WidgetItemList->CleanUp();

    ConfigurePresentation((*m_BaseSequence)[Presentation]);
    ConfigureSingleReveal((*m_BaseSequence)[SingleReveal]);
    ConfigureSummary((*m_BaseSequence)[Summary]);
    (*m_BaseSequence)[SingleReveal].skiptoDisplay = IsSkipSingleSequence(data->RewardType);

    // Enabling the runner starts it from the first step, also when it already ran.
    m_BaseSequence->SetEnabled(false);
    m_BaseSequence->SetEnabled(true);
    // From here on, a Reopen starts over instead of feeding this reveal.
    m_IsRewardPendingServerResponse = false;
}

// Fills the first list for the one-by-one reveal and the second for the summary. Take two of one
// gear piece and 50 coins: a normal reward puts the piece twice, each with count 1, and one entry
// of 50 coins into both lists. A fusion puts the two pieces into the first list and the coins into
// the second. Clearing comes first because the menu is reused between reveals.
void RewardSequenceMenu::BuildRewardLists(const RewardSequenceMenuData& data) {
    m_RewardListS1.clear();
    m_RewardListS2.clear();
    for (const auto& [id, count] : data.Inventory) {
        Ref<GearData> gear;
        // Currencies, materials and tokens are items that are no gear: only an ID that is neither is worth a word.
        if (Ref<ItemData> item; !GearDB::TryGet(id, gear) && !KeyCatalog::TryGetFromCatalog(id, item))
            Core::DebugUtil::Warning("Can't find GearData with id ", id);
        if (gear && count > 1) {
            // Each piece is revealed on its own, and a fusion sums up only what is not gear.
            for (int32_t piece = 0; piece < count; ++piece) {
                m_RewardListS1.emplace_back(id, 1);
                if (!IsFusionItem) m_RewardListS2.emplace_back(id, 1);
            }
        } else if (IsFusionItem) {
            (gear ? m_RewardListS1 : m_RewardListS2).emplace_back(id, count);
        } else {
            m_RewardListS1.emplace_back(id, count);
            m_RewardListS2.emplace_back(id, count);
        }
    }
}

void RewardSequenceMenu::ConfigurePresentation(SequenceInfo& step) {
    // The callbacks look the step up again when they run instead of capturing the reference passed
    // in, so they depend only on m_BaseSequence.
    step.actionStart = Bind(this, [this] {
        SequenceInfo& presentation = (*m_BaseSequence)[Presentation];
        presentation.contentsCount = 1;
        if (presentation.element) {
            presentation.element->SetActive(true);
            presentation.element->PlayAnimation("Open");
        }
        SetShown(m_CloseText, false);
    });
    step.actionNext = nullptr;
    step.actionEnd = Bind(this, [this] {
        const SequenceInfo& presentation = (*m_BaseSequence)[Presentation];
        // An element marked IsModelStay keeps its model on screen into the next steps;
        // CloseHandling switches it off later.
        if (presentation.element && !presentation.element->IsModelStay) {
            presentation.element->SetModelViewer(false, {}, {}, m_RawImage);
        }
    });
}

void RewardSequenceMenu::ConfigureSingleReveal(SequenceInfo& step) {
    step.actionStart = Bind(this, [this] {
        SequenceInfo& single = (*m_BaseSequence)[SingleReveal];
        // SetItem works out which reward to show from this count, so it has to be set before the
        // first SetItem call below.
        single.contentsCount = static_cast<int>(m_RewardListS1.size());
        SetShown(m_SingleRewardItem, true);
        LocUtil::LocalizeAndAssignText(m_RewardSequenceHeaderS1,
                                       IsFusionItem ? m_RewardsSquenceCraftingHeaderS1 : m_RewardsSequenceHeaderS1);
        SetItem(single, m_RewardListS1);
        SetItemFusionData();
        m_RawImageFade->Play();
        SetShown(m_ItemCount, isMultiItemS1);
        SetShown(m_SkipAllButton, isMultiItemS1);
        SetShown(m_CloseText, !isMultiItemS1);
        // With no more than one reward this may be the last screen, so the offer and the next
        // button are settled here and not left to the summary.
        if (!isMultiItemS1) OfferAtEndOfReveal(single);
    });
    step.actionNext = Bind(this, [this] {
        // While there are more rewards or a summary to come, the next reward is set; once the list
        // is used up, SetItem changes nothing. With a single reward and no summary worth showing,
        // the menu closes here.
        if (isMultiItemS1 || isMultiItemS2) return SetItem((*m_BaseSequence)[SingleReveal], m_RewardListS1);
        CloseMenu();
    });
    step.actionEnd = Bind(this, [this] { SetShown(m_SingleRewardItem, false); });
}

void RewardSequenceMenu::ConfigureSummary(SequenceInfo& step) {
    step.actionStart = Bind(this, [this] { ShowSummary((*m_BaseSequence)[Summary]); });
    // The step is handed over as a Ref, so it stays alive while the closing coroutine waits.
    step.actionNext = Bind(this, [this] { StartRoutine(CloseMenuCrt(m_BaseSequence->SequenceInfoList.at(Summary))); });
    step.actionEnd = Bind(this, [this] { SetShown(m_ScrollItemCache, false); });
}

void RewardSequenceMenu::ShowSummary(SequenceInfo& step) {
    m_GearFXLoopEnd->Play();
    step.contentsCount = 1;
    SetShown(m_ScrollItemCache, true);
    m_ScrollItemCache->SetItems<WidgetItemReward>(
        m_RewardListS2, [this](WidgetItemReward& widget, const Reward& reward, int index) {
            widget.Setup(New<WidgetItemRewardData>(reward.first, reward.second));
            // The index times the gap is passed as the delay, so the rows come in one after
            // another: with a gap of 0.1 seconds, index 2 gets a delay of 0.2 seconds.
            widget.StartRoutine(widget.PlayAnimation(WidgetItemReward::AnimationType::Intro,
                                                     m_ItemIntroTimeGap * static_cast<float>(index)));
        });
    LocUtil::LocalizeAndAssignText(m_RewardSequenceHeaderS2,
                                   IsFusionItem ? m_RewardsSquenceCraftingHeaderS2 : m_RewardsSequenceHeaderS2);
    SetShown(m_CloseText, true);
    OfferAtEndOfReveal(step);
}

// Settles how the reveal can be left. Without an offer the next button is unlocked. With one, the
// offer takes the place of the close text and the next button is locked, which leaves the choice
// to the offer's own buttons.
void RewardSequenceMenu::OfferAtEndOfReveal(SequenceInfo& step) {
    // CanBuyAgain is asked again because SetUpBuyAgain ran before the reveal, and the offer may
    // have stopped being purchasable since then.
    if (!m_BuyAgainPriced || !CanBuyAgain()) return SetNextInteractable(step, true);
    // Set before ForceUpdate, so that the overlay is handed this menu in its new state.
    m_ShowReadout = true;
    SetShown(m_BuyAgainContainer, true);
    if (m_TopOverlayMenu) m_TopOverlayMenu->ForceUpdate(*this);
    SetShown(m_CloseText, false);
    SetNextInteractable(step, false);
}

void RewardSequenceMenu::SetItem(SequenceInfo& step, const std::vector<Reward>& list) {
    const int entries = static_cast<int>(list.size());
    // The index is the list size less the step's count. With five rewards, a count of 5 gives
    // index 0 and a count of 1 gives index 4. A count of 0 gives 5, which the range check below
    // turns away, as it does for an empty list.
    const int index = entries - step.contentsCount;
    if (index < 0 || index >= entries) return;
    const auto& [id, count] = list[static_cast<size_t>(index)];
    m_SingleRewardItem->Setup(New<WidgetItemRewardData>(id, count));

    Ref<ItemData> item;
    // An unknown ID only logs a warning. The name and description are then set to empty text, so
    // those of the previous reward don't stay on screen.
    if (!KeyCatalog::TryGetFromCatalog(id, item)) Core::DebugUtil::Warning("Can't find ItemData with id ", id);
    if (m_ItemNameText) m_ItemNameText->SetText(item ? item->LocalizedName() : std::string());
    // A fusion hides the description and shows the comparison rows of AddFusionRows instead.
    const bool describe = MenuData()->RewardType != ::RewardType::GearFusion;
    SetShown(m_ItemDescText, describe);
    if (describe && m_ItemDescText) m_ItemDescText->SetText(item ? item->LocalizedDescription() : std::string());
    // Only this reward type plays the chest sound and the rarity loops here; a fusion gets its
    // effects from SetItemFusionData. The loops need an actual gear row, while the rarity label
    // further down also takes other items that carry a rarity.
    if (MenuData()->RewardType == ::RewardType::CurrencyOrFullScreen) {
        if (const auto music = Director::Get<MusicManager>()) music->PlayOneShot(m_StoreChestSFXName);
        if (const Ref<GearData> gear = Cast<GearData>(item); gear && gear->Rarity())
            PlayRewardFXByRarity(*gear->Rarity());
    }
    // A gear row or a gear kit names its rarity.
    Ref<GearRarityData> rarity;
    if (const Ref<IGearWithRarity> gear = Cast<IGearWithRarity>(item)) rarity = gear->Rarity();
    SetShown(m_ItemTypeText, static_cast<bool>(rarity));
    if (rarity && m_ItemTypeText) m_ItemTypeText->SetText(rarity->LocalizedName());
    const Ref<SOGraphicFilter> filter = ItemData::GetPrimaryOrDefaultGraphicFilter(id);
    for (const Ref<UIGraphicFilterController>& graphic : m_RarityGraphics) {
        if (graphic) graphic->ChangeFilter(filter);
    }
    // The index counts from zero, so the second of five rewards reads 2/5.
    if (m_ItemCount) m_ItemCount->SetText(Format("{0}/{1}", index + 1, entries));
    SetShown(m_ItemCount, entries > 1);
    if (step.element) step.element->Play();
}

// Runs at the start of each single reveal, whatever the reward type. For anything but a fusion it
// hides the anvil and the list, so that an earlier fusion leaves neither behind.
void RewardSequenceMenu::SetItemFusionData() {
    const Ref<RewardSequenceMenuData>& data = MenuData();
    if (!data || data->RewardType != ::RewardType::GearFusion) {
        SetShown(m_AnvilRawImage, false);
        SetShown(m_WidgetItemList, false);
        return;
    }
    // Either name may be blank, and the fusion then goes on without the anvil. The image is shown
    // only from the callback given to Push, not right away.
    if (!m_AnvilModelViewer.empty() && !m_AnvilStage.empty()) {
        if (const auto viewer = Director::Get<ModelViewer>()) {
            m_AnvilContext = New<AnvilModelViewerContext>(m_AnvilModelViewer, m_AnvilStage, m_AnvilRawImage);
            viewer->Push(m_AnvilContext, Bind(this, [this] { SetShown(m_AnvilRawImage, true); }));
        }
    }
    if (data->NewGearData && data->NewGearData->Rarity()) PlayFusionFX(*data->NewGearData->Rarity());
    // AddFusionRows passes these examples to SetupListItem for its rows; the examples themselves
    // are hidden before the list is shown.
    for (const auto& example : {m_ItemStatExample, m_ItemAbilityExample, m_ItemAbilityPlusExample}) {
        SetShown(example, false);
    }
    SetShown(m_WidgetItemList, true);
    AddFusionRows();
}

// Adds the rows in a fixed order: maximum level, the stats that AccountGear compares, then the new
// piece's abilities. It needs both the old and the new piece and adds no rows when either is
// absent.
void RewardSequenceMenu::AddFusionRows() {
    const Ref<RewardSequenceMenuData>& data = MenuData();
    if (!m_WidgetItemList || !data->NewGearData || !data->OldGearData) return;
    const GearInstance& newGear = *data->NewGearData;
    const GearInstance& oldGear = *data->OldGearData;
    // A piece without a rarity is shown with a maximum level of 0.
    const auto maxLevel = [](const GearInstance& piece) {
        return engine::ToString(piece.Rarity() ? piece.Rarity()->MaxGearLevel() : 0);
    };
    // In the upper case of the stat rows below it, so that the labels read as one list.
    m_WidgetItemList->SetupListItem(
        m_ItemStatExample, New<WidgetItemStatData>(engine::ToUpper(LocUtil::Localize("Menu_RewardSequence_MaxLevel")),
                                                   maxLevel(oldGear), maxLevel(newGear)));
    if (const auto gear = Director::Get<AccountGear>()) {
        std::vector<Ref<WidgetItemStatData>> stats;
        // The new piece goes first here, while the maximum level row above takes the old value
        // first. Mixing up the two orders would turn the comparison round.
        gear->GetFusionStats(newGear, oldGear, stats);
        for (const Ref<WidgetItemStatData>& stat : stats) m_WidgetItemList->SetupListItem(m_ItemStatExample, stat);
    }
    const Ref<ProgressionStatData> gearStats = newGear.GearData() ? newGear.GearData()->Stats() : nullptr;
    bool first = true;
    for (const Ref<BaseAbilityData>& ability : newGear.GetAbilities()) {
        // The first ability uses the plain example and each later one the plus example, so three
        // abilities give one plain row and two plus rows.
        m_WidgetItemList->SetupListItem(first ? m_ItemAbilityExample : m_ItemAbilityPlusExample,
                                        New<WidgetItemAbilityData>(ability, gearStats));
        first = false;
    }
}

// The loop end is played first so that a loop from the previous reward gives way to the new one. A
// rarity other than the three named here shows the rays but starts no loop.
void RewardSequenceMenu::PlayRewardFXByRarity(const GearRarityData& rarity) {
    m_GearFXLoopEnd->Play();
    SetShown(m_GearRays, true);
    const std::string& id = rarity.ID();
    if (id == "Rare") m_GearRareFXLoop->Play();
    if (id == "Epic") m_GearEpicFXLoop->Play();
    if (id == "Legendary") m_GearLegendaryFXLoop->Play();
}

// Finds the rarity's effect and sound by its ID in a small table; an ID that is not in the table
// plays nothing. The fields named Common serve the ID Uncommon.
void RewardSequenceMenu::PlayFusionFX(const GearRarityData& rarity) {
    struct Look {
        const char* Rarity;
        Ref<RizevController> Effect;
        // Points at the menu's own string, which outlives the table, so no copy is made.
        const std::string* Sound;
    };
    const std::array<Look, 4> looks{{{"Uncommon", m_GearCommonFXRizevController, &m_FusionCommonSFXName},
                                     {"Rare", m_GearRareFXRizevController, &m_FusionRareSFXName},
                                     {"Epic", m_GearEpicFXRizevController, &m_FusionEpicSFXName},
                                     {"Legendary", m_GearLegendaryFXRizevController, &m_FusionLegendarySFXName}}};
    for (const Look& look : looks) {
        if (rarity.ID() != look.Rarity) continue;
        look.Effect->Play();
        if (const auto music = Director::Get<MusicManager>()) music->PlayOneShot(*look.Sound);
    }
}

// The four fusion effects are stopped directly. For the looping ones, the loop-end animation is
// played instead of a Stop on each.
void RewardSequenceMenu::StopAllRarityFX() {
    m_GearFXLoopEnd->Play();
    for (const auto& effect : {m_GearCommonFXRizevController, m_GearRareFXRizevController, m_GearEpicFXRizevController,
                               m_GearLegendaryFXRizevController}) {
        effect->Stop();
    }
}

Routine RewardSequenceMenu::CloseMenuCrt(Ref<SequenceInfo> step) {
    step->waitForEnd = true;
    int shown = 0;
    for (const Ref<WidgetItemReward>& widget : m_ScrollItemCache->GetList<WidgetItemReward>()) {
        // Inactive widgets in the list are passed over and take no place in the stagger, so the
        // delays leave no gaps.
        if (!widget->GetSceneObject()->ActiveSelf()) continue;
        widget->StartRoutine(widget->PlayAnimation(WidgetItemReward::AnimationType::Outro,
                                                   m_ItemOutroTimeGap * static_cast<float>(shown)));
        ++shown;
    }
    // Waits one gap for each visible row and then the final delay. Four rows with a gap of 0.1 and
    // a final delay of 0.5 wait 0.9 seconds, by which time the last outro, delayed by 0.3, has
    // begun.
    co_await WaitSeconds(m_ItemOutroTimeGap * static_cast<float>(shown) + m_ItemOutroFinalDelay);
    // The step is used again by the next reveal, so the flag must not stay up after this one.
    step->waitForEnd = false;
    CloseMenu();
}

// Disables the runner before taking down the elements that its steps use. The timer and the
// pending flags are left alone, because Reopen calls this as well; OnClosed resets them.
void RewardSequenceMenu::CloseHandling() {
    m_BaseSequence->SetEnabled(false);
    for (const Ref<BaseSequenceElement>& element : presentationForRewardType) {
        if (!element) continue;
        element->SetActive(false);
        element->SetModelViewer(false, {}, {}, m_RawImage);
    }
    StopAllRarityFX();
}

void RewardSequenceMenu::OnClosed() {
    CloseHandling();
    if (m_NetworkDelayTimer) m_NetworkDelayTimer->End();
    m_IsRewardPendingServerResponse = m_AwaitingPendingRewardResponse = false;
    if (const Ref<StoreService> store = StoreService::Instance()) store->RefreshStoreMenuIfOnTop();
    // Comes last, so that a callback that opens another reveal finds the timer and flags already
    // reset.
    if (MenuData() && MenuData()->OnComplete) MenuData()->OnComplete();
}

// A blank token name means that nothing is offered, not that the offer is open to everyone. An
// absent inventory counts as not holding the token.
bool RewardSequenceMenu::HoldsBuyAgainToken() const {
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    return inventory && !m_AllowBuyAgainTutorialToken.empty() && inventory->HasKey(m_AllowBuyAgainTutorialToken);
}

// The offer may be another item than the one bought, and it is handed back in buyAgainItem. That
// can be filled even when the store refuses the purchase, so callers must go by the return value.
bool RewardSequenceMenu::CanBuyAgain(const Ref<StoreItemData>& storeItem, Ref<StoreItemData>& buyAgainItem) {
    buyAgainItem = nullptr;
    if (!storeItem || !storeItem->ShowBuyAgainButton(buyAgainItem)) return false;
    const Ref<StoreService> store = StoreServiceOrAnnounce("nothing can be bought again from a reveal");
    return store && store->IsItemPurchasable(*buyAgainItem);
}

bool RewardSequenceMenu::CompareStoreItemsByPriority(const Ref<StoreItemData>& x, const Ref<StoreItemData>& y) {
    return x->ItemGroupPriority() > y->ItemGroupPriority();
}

// The fallback for when the purchased item's own offer can't be bought: it searches the item's
// whole group. The purchased item must not be null and must itself allow buying again, but the
// item it names in rule is not used.
Ref<StoreItemData> RewardSequenceMenu::GetBuyAgainItemFromGroup(const Ref<StoreItemData>& purchased) {
    Ref<StoreItemData> rule;
    const Ref<StoreService> store = StoreService::Instance();
    if (!store || !purchased->ShowBuyAgainButton(rule)) return nullptr;
    std::vector<Ref<StoreItemData>> offered;
    for (const Ref<StoreItemData>& member : store->GetAllItemsInItemGroup(*purchased)) {
        if (Ref<StoreItemData> item; CanBuyAgain(member, item)) offered.push_back(item);
    }
    // The highest priority comes first, and the stable sort keeps the group's order among equals.
    // With priorities 1, 3 and 3, the first of the two threes is chosen.
    std::ranges::stable_sort(offered, &RewardSequenceMenu::CompareStoreItemsByPriority);
    return offered.empty() ? nullptr : offered.front();
}

// Tries the purchased item's own offer first and its group second. When it returns false, item is
// null.
bool RewardSequenceMenu::TryGetBuyAgainStoreItemData(Ref<StoreItemData>& item) const {
    item = nullptr;
    if (!HoldsBuyAgainToken() || !m_PurchasedStoreItem) return false;
    if (CanBuyAgain(m_PurchasedStoreItem, item)) return true;
    item = GetBuyAgainItemFromGroup(m_PurchasedStoreItem);
    return static_cast<bool>(item);
}

bool RewardSequenceMenu::CanBuyAgain() const {
    Ref<StoreItemData> item;
    return TryGetBuyAgainStoreItemData(item);
}

// Prepares the offer ahead of the reveal and leaves its container hidden. m_BuyAgainPriced tells
// OfferAtEndOfReveal that a button is ready. An ad is tried first, then a store product, then a
// cost in items.
void RewardSequenceMenu::SetUpBuyAgain() {
    m_BuyAgainPriced = false;
    Ref<StoreItemData> item;
    if (!TryGetBuyAgainStoreItemData(item)) return;
    const Ref<StoreService> store = StoreService::Instance();
    const Ref<ItemDispenserData> dispenser = store->GetDispenser(*item);
    // Buttons are set up while shown; the offer shows at the end of the reveal.
    SetShown(m_BuyAgainContainer, true);
    // The ad button takes the place of the price button. A watched ad comes back through
    // OnAdSuccess and goes on as an active press would.
    if (store->IsAd(*item)) {
        SetShown(m_BuyAgainButton, false);
        SetShown(m_BuyAgainAdButton, true);
        if (m_BuyAgainAdButton) {
            m_BuyAgainAdButton->Initialize(AdTransactionRequest::CreateAdTransactionRequest(
                dispenser, New<AdAnalyticsSpecialContext>(), Bind(this, &RewardSequenceMenu::OnAdSuccess),
                Bind(this, &RewardSequenceMenu::OnAdFailure), nullptr));
        }
        m_BuyAgainPriced = true;
        return SetShown(m_BuyAgainContainer, false);
    }
    SetShown(m_BuyAgainButton, true);
    SetShown(m_BuyAgainAdButton, false);
    Ref<IItemSet> cost;
    // The price before is that of the item first bought, when the offer is another item.
    Ref<StoreItemData> root;
    const Ref<ISaleCostProvider> reference = StoreItemDB::TryGetBuyAgainRootItem(item->ID(), root) && root != item
                                                 ? SaleCostProvider::Create(*root)
                                                 : nullptr;
    // A product ID takes precedence over a cost in items. The product gets the price before as it
    // is, while a cost in items gets it only when IsPriceBefore finds the same currency.
    if (std::string iapID; store->TryGetIAPID(*item, iapID)) {
        m_BuyAgainButton->InitializeProduct(iapID, reference);
        m_BuyAgainPriced = true;
    } else if (dispenser && dispenser->TryGetCostItemSet(cost)) {
        m_BuyAgainButton->Initialize(cost, IsPriceBefore(reference, *cost) ? reference : nullptr, nullptr);
        m_BuyAgainPriced = true;
    } else {
        // The container was shown for the setup, so it has to be hidden before the throw or an
        // offer without a price would stay on screen.
        SetShown(m_BuyAgainContainer, false);
        throw engine::InvalidOperationException("RewardSequenceMenu.HandleOpen() Trying to buy " + item->ID() +
                                                " again, but it has no cost");
    }
    SetShown(m_BuyAgainContainer, false);
}

// Looks the offer up anew for the click handlers. If it has lapsed since the button was shown,
// this throws, so a handler never goes on with a null item.
Ref<StoreItemData> RewardSequenceMenu::RequireBuyAgainItem() const {
    Ref<StoreItemData> item;
    if (!TryGetBuyAgainStoreItemData(item)) throw engine::InvalidOperationException(NO_BUY_AGAIN);
    return item;
}

void RewardSequenceMenu::OnBuyAgainButtonClickedActive() {
    // The item is fetched before the menu may close, so the purchase below doesn't depend on what
    // closing changes.
    const Ref<StoreItemData> item = RequireBuyAgainItem();
    if (m_CloseMenuOnRebuy) CloseMenu();
    StoreService::Instance()->HandlePurchaseButtonClick(item, New<StorePurchaseContext>(),
                                                        Bind(this, &RewardSequenceMenu::OnBuyAgainSuccess), false);
}

void RewardSequenceMenu::OnBuyAgainButtonClickedInactive() {
    const Ref<StoreItemData> item = RequireBuyAgainItem();
    // Each inactive press gets its own new GUID. The callback leads to OnSubMenuPurchase, which
    // tries the purchase again, and the menu is not closed here even when m_CloseMenuOnRebuy is
    // set.
    const auto context = New<StorePurchaseContext>(engine::Guid::NewGuid().ToString(),
                                                   Bind(this, &RewardSequenceMenu::OnSubMenuPurchase));
    StoreService::Instance()->HandlePurchaseButtonClick(item, context,
                                                        Bind(this, &RewardSequenceMenu::OnBuyAgainSuccess), false);
}

void RewardSequenceMenu::OnBuyAgainBackButtonClicked() {
    if (CanBuyAgain()) CloseMenu();
}

// The ad's inventory is not used. The purchase then runs as for an active press, including the
// optional closing of the menu.
void RewardSequenceMenu::OnAdSuccess(const Inventory&) {
    OnBuyAgainButtonClickedActive();
}

void RewardSequenceMenu::OnAdFailure() {
    Core::DebugUtil::Warning("Failed to watch Ad for Store");
}

void RewardSequenceMenu::OnSubMenuPurchase(const Ref<StorePurchaseResult>& result) {
    // It outlives this menu, which may close before the purchase is made.
    Core::TaskManager::Instance()->CreateTask(BuyAgainAfterSubMenu(result))->Start();
}

Routine RewardSequenceMenu::BuyAgainAfterSubMenu(Ref<StorePurchaseResult> result) {
    // The item is settled before the first wait, so a change of the offer during the waits doesn't
    // alter what is bought.
    const Ref<StoreItemData> item = RequireBuyAgainItem();
    co_await EndOfFrame();
    const auto menus = MenuManager::Instance();
    // The currency that the sub-menu sold is shown first.
    co_await WaitWhile(
        [menus] { return menus->IsMenuOpen<RewardSequenceMenu>() || menus->IsMenuOpen<CurrencySequenceMenu>(); });
    const Ref<StoreService> store = StoreService::Instance();
    if (store->IsSubMenuShown()) store->CloseSubMenu();
    // The purchase must not start while the sub-menu is still up, so its state is polled until it
    // is gone.
    co_await WaitWhile([store] { return store->IsSubMenuShown(); });
    if (m_CloseMenuOnRebuy) CloseMenu();
    // The purchase goes on under the context of the sub-menu's result, or with none when there is
    // no result.
    store->HandlePurchaseButtonClick(item, result ? result->Context : nullptr,
                                     Bind(this, &RewardSequenceMenu::OnBuyAgainSuccess), false);
}
