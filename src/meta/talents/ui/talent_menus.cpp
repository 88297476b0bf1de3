/*
 * Fills and drives the list of one relic's pieces and the popup that upgrades a piece. The list
 * opens on a talent set, makes a row per piece and pushes the relic's model to the shared
 * `ModelViewer`; the arrows rerun that opening path for the neighbouring relic. Pressing a row's
 * button opens the popup if the next level is affordable, and otherwise goes to the tooltip path.
 * Levels, ownership and stats are read from `TalentManager` at each redraw, so calling
 * `Initialize` again is how rows and popup catch up after a change.
 */
#include "meta/talents/ui/talent_menus.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "act/hosts/act_tree_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/models/model_viewer.h"
#include "fx/models/model_viewer_behaviours.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/exchange/cost_button.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "meta/progression/stat_upgrade_burst.h"
#include "meta/talents/talent_manager.h"
#include "meta/talents/talent_message.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"
#include "ui/util/core_ui_util.h"

// Registers the members by name with the reflection system. The widget references are not assigned
// anywhere in this source, which is why the code below tests most of them for null before use.
QUOR_REGISTER(TalentAbilityWidget) {
    QUOR_FIELDS(m_Icon, m_Button, m_CheckIfClaimed, m_LockedState, m_TalentSetData);
}

QUOR_REGISTER(TalentsListItem) {
    QUOR_FIELDS(m_TalentPartImage, m_TalentPartCanvas, m_TalentTitle, m_TalentDescription, m_TalentStat,
                m_LevelLayoutContainer, m_LevelCounter, m_LevelMax, m_UpgradeButton, m_UpgradeStat, m_LayoutPanel,
                m_BottomInfoPanel, m_BottomTextPanel, m_NoRelicText, m_MaxLevelText, m_TalentData);
}

QUOR_REGISTER(TalentsListMenu) {
    QUOR_FIELDS(m_RelicContainer, m_RelicImage, m_ExitButton, m_RelicName, m_PartsFound, m_TalentsPanel, m_RowTemplate,
                m_TalentAbilityWidget, m_CompletionRewardWidgets, m_CompleteController, m_NotCompleteController,
                m_InfoButton, m_RightArrowButton, m_LeftArrowButton);
}

QUOR_REGISTER(TalentUpgradePopup) {
    QUOR_FIELDS(m_TitleText, m_RelicPieceImage, m_LevelText, m_TalentName, m_TalentDescription, m_CurrentStat,
                m_NewStat, m_StatIncrease, m_CoinIcon, m_CoinCost, m_ShardIcon, m_ShardCost, m_UpgradeButton,
                m_UpgradeButtonText, m_UpgradeBreadcrumb, m_ExitButton, m_BGExitButton, m_UpgradeAnimation,
                m_StatUpgradeBurst);
}

namespace {

constexpr Color AffordableColor{1, 0.98f, 0.88f, 1};
constexpr Color UnaffordableColor{1, 0, 0, 1};
constexpr Color OwnedColor{1, 1, 1, 1};
constexpr Color NotOwnedColor{0.5f, 0.5f, 0.5f, 1};

// Skips a missing text, so callers can fill a layout that lacks some of the fields without testing
// each one.
void SetText(const Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(const Ref<engine::Text>& text, bool shown) {
    if (text) text->GetSceneObject()->SetActive(shown);
}

// May return null, and callers test for it. Code that uses the manager without a test takes it
// from `Director::GetOrCreate` instead.
Ref<TalentManager> Talents() {
    return Director::Get<TalentManager>();
}

/// v(level): the first stat of the piece's row at that level; 0 without one.
float FirstStatValue(const TalentData& talent, int level) {
    const Ref<TalentStatData> row = talent.Stats();
    Ref<AppliedStats> stats;
    const Ref<TalentManager> talents = Talents();
    if (!row || row->Stats().empty() || !talents || !talents->TryGetAppliedTalentStats(talent.ID(), level, stats))
        return 0;
    // Pairs with `FirstDisplayType`: the first stat is formatted with the first display type, so
    // the row's two lists must agree on what comes first.
    return stats->GetFloat(*row->Stats().front().StatType);
}

/// The first display type of the piece's row, or none when it has no display types.
std::optional<StatDisplayType> FirstDisplayType(const TalentData& talent) {
    const Ref<TalentStatData> row = talent.Stats();
    if (!row || row->DisplayTypes().empty()) return std::nullopt;
    return row->DisplayTypes().front();
}

// `level` is the level being bought, not the one held: a piece at level 2 is priced with 3. Null
// means that the level has no dispenser or the dispenser has no cost set.
Ref<IItemSet> UpgradeCost(const TalentData& talent, int level) {
    const Ref<ItemDispenserData> dispenser = talent.GetUpgradeDispenser(level);
    Ref<IItemSet> cost;
    if (!dispenser || !dispenser->TryGetCostItemSet(cost)) return nullptr;
    return cost;
}

void OpenSimpleTooltip(const Ref<engine::Transform>& at, const std::string& key) {
    // A tooltip that is already open stays as it is, so repeated presses neither stack nor replace
    // it.
    if (MenuManager::Instance()->IsMenuOpen<TooltipOverlayMenu>()) return;
    TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(at, SimpleTooltip::CreateSimple({}, key), false));
}

} // namespace

// An Int value of 12.4 becomes "+12". Callers rely on the leading plus being a single character,
// and on an unhandled type giving an empty string.
std::string TalentStatText(StatDisplayType type, float value) {
    switch (type) {
        case StatDisplayType::Int: return Concat("+", engine::RoundToInt(value));
        case StatDisplayType::Float: return Concat("+", Format("{0:N1}", value));
        case StatDisplayType::Percent: return Concat("+", Format("{0:P1}", value));
        default: return {};
    }
}

// The relic model.

RelicModelViewerContext::RelicModelViewerContext(Ref<engine::RawImage> image)
    : ImageModelViewerContext(std::move(image), {}, TalentsListMenu::kModelStageName) {}

// The animation name is set before the context is pushed, when there is no model yet. Keeping the
// model and updating here is what applies that name.
void RelicModelViewerContext::OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                                            const Ref<ModelViewerStageBehaviour>&) {
    m_ModelView = model;
    UpdateAnimation();
}

void RelicModelViewerContext::UpdateAnimation() {
    if (!m_ModelView) return;
    const std::string name = AnimationOrNodeName();
    // A model may carry an act tree, animators or both, so the same name goes to each. For the
    // tree, an empty name means a reset instead of a node to play.
    if (const auto tree = m_ModelView->GetSceneObject()->GetComponent<ActTreeBehaviour>()) {
        name.empty() ? tree->Reset() : tree->PlayNode(name);
    }
    for (const Ref<engine::Animator>& animator : m_ModelView->GetComponentsInChildren<engine::Animator>(true)) {
        animator->SetTrigger(name);
    }
}

// Asks only the act tree. A model animated by animators alone reports false even while it moves.
bool RelicModelViewerContext::IsPlaying() const {
    const auto tree = m_ModelView ? m_ModelView->GetSceneObject()->GetComponent<ActTreeBehaviour>() : nullptr;
    return tree && tree->IsPlaying(AnimationOrNodeName());
}

// The completion ability.

void TalentAbilityWidget::Start() {
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &TalentAbilityWidget::OnButtonClick));
}

void TalentAbilityWidget::Setup(const Ref<TalentSetData>& set) {
    // Stored before the early return, so a press can still show the relic's tooltip when there is
    // no ability data to draw.
    m_TalentSetData = set;
    Ref<TalentAbilityData> ability;
    if (!set || !set->TryGetTalentAbilityData(ability)) return;
    if (m_Icon) SpriteUtil::SetImageSprite(m_Icon, ability->CompletionRewardImage());
    const Ref<TalentManager> talents = Talents();
    // Grey needs both the check switched on and the reward unclaimed; a missing manager counts as
    // unclaimed. With the check off, the icon keeps its colours and the locked object stays
    // hidden.
    const bool grey = m_CheckIfClaimed && !(talents && talents->HasTalentSetCompleteRewardBeenClaimed(set->ID()));
    if (m_Icon) Core::UIUtil::SetGreyscale(*m_Icon, grey);
    SetShown(m_LockedState, grey);
}

void TalentAbilityWidget::OnButtonClick() {
    if (!m_TalentSetData) return;
    // The tooltip's description already holds the values of the relic's stat row.
    const auto data = New<TooltipMenuData>(GetTransform(), m_TalentSetData->GetAbilityTooltip(), false);
    data->m_Pivot = TooltipOverlayMenu::PivotPoint::LowerLeft;
    TooltipOverlayMenu::TryOpen(data);
}

// A row of the list.

void TalentsListItem::Awake() {
    if (!m_UpgradeButton) return;
    m_UpgradeButton->RegisterOnActivePressed(Bind(this, &TalentsListItem::OnUpgradeClicked));
    // Both kinds of press lead to one handler, which chooses between popup and tooltip itself.
    // Without this second registration, a press on an inactive button would never explain what is
    // lacking.
    m_UpgradeButton->RegisterOnInactivePressed(Bind(this, &TalentsListItem::OnUpgradeClicked));
}

void TalentsListItem::OnEnable() {
    // Rows listen only while enabled. `OnDisable` has to name the same message type and method, or
    // the registration would outlive the row's active time.
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &TalentsListItem::OnInventoryUpdated));
}

void TalentsListItem::OnDisable() {
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &TalentsListItem::OnInventoryUpdated));
}

void TalentsListItem::OnInventoryUpdated(const Ref<InventoryTransaction>&) {
    // The transaction's contents don't matter here: the row is redrawn in full for the piece it
    // already holds.
    Initialize();
}

bool TalentsListItem::GetState(std::string_view stateName) const {
    const Ref<AccountBreadcrumbs> markers = Director::Get<AccountBreadcrumbs>();
    return m_TalentData && markers && markers->GetCustomState(m_TalentData->ID(), stateName);
}

void TalentsListItem::Initialize(const Ref<TalentData>& talent) {
    // A call without a piece keeps the current one, which is how `Refresh` and the inventory
    // message redraw a row.
    if (talent) m_TalentData = talent;
    const Ref<TalentManager> talents = Talents();
    if (!m_TalentData || !talents) return;
    const TalentData& piece = *m_TalentData;
    const bool owned = talents->OwnsTalent(piece.ID());
    const int level = talents->GetTalentLevel(piece.ID());
    SetText(m_TalentTitle, piece.LocalizedName());
    SetText(m_TalentDescription, piece.LocalizedDescription());
    // Cleared first because rows are redrawn in place: a piece that is not owned, or has no
    // display type, skips the block below and would keep old numbers.
    SetText(m_TalentStat, {});
    SetText(m_UpgradeStat, {});
    if (const auto type = FirstDisplayType(piece); owned && type) {
        TalentManager::MarkTalentSeen(piece);
        // The second text is the gain, not the next total. With 10 at this level and 12 at the
        // next, an Int stat shows "+10" and "+2".
        const float now = FirstStatValue(piece, level);
        SetText(m_TalentStat, TalentStatText(*type, now));
        SetText(m_UpgradeStat, TalentStatText(*type, FirstStatValue(piece, level + 1) - now));
    }
    if (m_TalentPartImage) {
        SpriteUtil::SetImageSprite(m_TalentPartImage, piece.PrimaryImageRaw());
        m_TalentPartImage->SetColor(owned ? OwnedColor : NotOwnedColor);
    }
    if (m_TalentPartCanvas) m_TalentPartCanvas->SetAlpha(owned ? 1.0f : 0.5f);

    SetShown(m_LayoutPanel, true);
    // Handles a piece that can still be upgraded: at level 2 of 5 it shows "2 / 5" and the price
    // of level 3, then returns. What follows is for pieces not owned or already at the top level.
    if (owned && level < piece.UpgradeLevelCount()) {
        SetShown(m_BottomInfoPanel, true);
        SetShown(m_LevelLayoutContainer, true);
        SetShown(m_BottomTextPanel, false);
        SetShown(m_LevelCounter, true);
        SetShown(m_LevelMax, true);
        SetText(m_LevelMax, Concat(level, " / ", piece.UpgradeLevelCount()));
        const Ref<IItemSet> cost = UpgradeCost(piece, level + 1);
        if (cost && m_UpgradeButton && Director::Get<AccountInventory>()) {
            // The exchange context leads to `OnUpgradeBypass`, so an exchange made through this
            // button can go straight to the upgrade without the popup.
            m_UpgradeButton->Initialize(
                cost, New<CostButton::ExchangeContext>(ItemSourceDB::Get("TalentUpgrade"),
                                                       Bind(this, &TalentsListItem::OnUpgradeBypass)));
        }
        return;
    }
    // Undoes the five switches of the branch above. A row can cross from one layout to the other
    // on a redraw, for example after its last upgrade, so both branches must set the same objects.
    SetShown(m_BottomInfoPanel, false);
    SetShown(m_LevelLayoutContainer, false);
    SetShown(m_LevelCounter, false);
    SetShown(m_LevelMax, false);
    SetShown(m_BottomTextPanel, true);
    SetShown(m_MaxLevelText, level >= piece.UpgradeLevelCount());
    SetShown(m_NoRelicText, !owned);
}

void TalentsListItem::OnUpgradeClicked() {
    const Ref<TalentManager> talents = Talents();
    if (!m_TalentData || !talents) return;
    // The level is read again at the press, so the check is for the piece's present level and not
    // for the one last drawn.
    if (talents->CanAffordTalentUpgrade(m_TalentData->ID(), talents->GetTalentLevel(m_TalentData->ID()) + 1)) {
        MenuManager::Instance()->OpenMenu<TalentUpgradePopup>(m_TalentData);
    } else {
        ShowResourceTooltip();
    }
}

void TalentsListItem::ShowResourceTooltip() {
    const Ref<TalentManager> talents = Talents();
    if (!m_TalentData || !talents) return;
    const Ref<IItemSet> cost = UpgradeCost(*m_TalentData, talents->GetTalentLevel(m_TalentData->ID()) + 1);
    Inventory items;
    if (cost) cost->GetItems(items);
    const auto shards = items.find(CurrencyData::TalentID);
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    // Enough shards: the cost button offers its own exchange for the coins.
    if (shards != items.end() && inventory && inventory->HasKeyQuantity(shards->first, shards->second)) return;
    ShowTooltip("TXT_OutofResource_Shards");
}

void TalentsListItem::ShowTooltip(const std::string& key) {
    OpenSimpleTooltip(m_UpgradeButton ? m_UpgradeButton->GetTransform() : GetTransform(), key);
}

void TalentsListItem::OnUpgradeBypass(const Ref<ItemExchangeResult>& result) {
    const Ref<TalentManager> talents = Talents();
    if (!m_TalentData || !talents) return;
    // Checked again after the exchange, since it may not have covered the whole cost. In that case
    // nothing is upgraded.
    if (!talents->CanAffordTalentUpgrade(m_TalentData->ID(), talents->GetTalentLevel(m_TalentData->ID()) + 1)) return;
    // No callbacks are passed; this row relies on `InventoryUpdated` for its redraw.
    talents->UpgradeTalent(m_TalentData->ID(),
                           result && result->Transaction ? result->Transaction->ResourceAnalyticsContext : nullptr,
                           nullptr, nullptr);
}

// The list.

void TalentsListMenu::Awake() {
    FullscreenMenuT::Awake();
    // Binds the controllers to this menu's object before `OnOpen` reaches `SetupCompletionBonus`,
    // which stops one and plays the other.
    m_CompleteController->Initialize(GetSceneObject());
    m_NotCompleteController->Initialize(GetSceneObject());
    if (m_InfoButton) m_InfoButton->RegisterOnActivePressed(Bind(this, &TalentsListMenu::OnInfoButtonClicked));
    if (m_RightArrowButton)
        m_RightArrowButton->RegisterOnActivePressed(Bind(this, &TalentsListMenu::OnRightArrowClicked));
    if (m_LeftArrowButton) m_LeftArrowButton->RegisterOnActivePressed(Bind(this, &TalentsListMenu::OnLeftArrowClicked));
    if (m_ExitButton) {
        m_ExitButton->RegisterOnActivePressed(Bind(this, &TalentsListMenu::OnExitClicked),
                                              UberButton::PressCallbackType::OnAnimEnd);
    }
}

Ref<IGameMenuDisplayHandler> TalentsListMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void TalentsListMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    FullscreenMenuT::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_CompleteController, m_NotCompleteController});
}

// Runs on the first opening and again for each arrow press, so it must clear what the previous
// relic left behind. `set` must not be null, as its ID is read at once.
void TalentsListMenu::OnOpen(const Ref<TalentSetData>& set) {
    m_CurrentRelic = set;
    if (!m_TalentsListItems.empty()) CleanUp();
    SetShown(m_RelicContainer, false);
    IndexRelics();
    RelicShelf::Shelf::Shelve<std::string>(RelicShelf::Type::SelectedID, set->ID());
    // The template stays hidden and only its copies are switched on, so it never shows as an extra
    // row.
    if (m_RowTemplate) m_RowTemplate->GetSceneObject()->SetActive(false);
    TalentManager::MarkTalentSetSeen(*set);

    std::string name = set->LocalizedName();
    // A name equal to the ID is treated like an empty one: it is logged, and the ID is shown so
    // that the heading is not blank.
    if (name.empty() || name == set->ID()) {
        engine::Log::Warning(Concat("[TalentsListMenu] Relic: ", set->ID(), " has no localized name."));
        name = set->ID();
    }
    SetText(m_RelicName, name);
    const Ref<TalentManager> talents = Director::GetOrCreate<TalentManager>();
    // Owned pieces over all pieces, so three found out of five reads "3/5".
    SetText(m_PartsFound, Concat(talents->GetOwnedSetCount(set->ID()), "/", talents->GetTotalSetCount(set->ID())));
    SetupCompletionBonus();
    for (const Ref<TalentData>& piece : talents->GetAllTalentsForSet(set->ID())) {
        if (!m_RowTemplate) break;
        const Ref<TalentsListItem> row = engine::Instantiate(m_RowTemplate, m_TalentsPanel, false);
        row->GetSceneObject()->SetActive(true);
        row->Initialize(piece);
        m_TalentsListItems.push_back(row);
    }
}

void TalentsListMenu::IndexRelics() {
    // Fetched once and then kept, so the arrows step through a stable order. A relic that is not
    // in the list is treated as the first.
    if (m_RelicList.empty()) m_RelicList = Director::GetOrCreate<TalentManager>()->GetAllTalentSets();
    m_CurrentRelicIndex = std::max(0, engine::IndexOf(m_RelicList, m_CurrentRelic));
}

void TalentsListMenu::OnFinishedOpening() {
    FullscreenMenuT::OnFinishedOpening();
    // The model waits until opening has finished. `ShowRelicAt` has no opening phase, so it makes
    // this call itself.
    SetUpModelViewer();
}

void TalentsListMenu::SetUpModelViewer() {
    SetShown(m_RelicContainer, false);
    if (!m_CurrentRelic || m_CurrentRelic->Relic3DModel().empty()) return;
    // Pop comes before the new context is stored: the member is the only handle kept here, and
    // overwriting it would leave the old context on the viewer with no way to pop it.
    PopModelContext();
    m_ModelContext = New<RelicModelViewerContext>(m_RelicImage);
    m_ModelContext->SetModelAssetName(m_CurrentRelic->Relic3DModel());
    m_ModelContext->SetAnimationOrNodeName("Idle");
    Director::GetOrCreate<ModelViewer>()->Push(m_ModelContext);
}

void TalentsListMenu::PopModelContext() {
    if (!m_ModelContext) return;
    // The exchange empties the member before `Pop` runs, so a second call finds nothing and does
    // nothing.
    Director::GetOrCreate<ModelViewer>()->Pop(std::exchange(m_ModelContext, nullptr));
}

void TalentsListMenu::SetupCompletionBonus() {
    if (m_TalentAbilityWidget) m_TalentAbilityWidget->Setup(m_CurrentRelic);
    const bool claimed =
        Director::GetOrCreate<TalentManager>()->HasTalentSetCompleteRewardBeenClaimed(m_CurrentRelic->ID());
    const Ref<ItemDispenserDisplaySummary> summary =
        m_CurrentRelic->ActualCompleteDispenser()->GetSummary(false)->CreateDisplaySummary();
    for (int i = 0; i < CountOf(m_CompletionRewardWidgets); ++i) {
        const Ref<ItemDispenserDisplayEntryWidget>& widget = m_CompletionRewardWidgets[i];
        if (!widget) continue;
        // With three widgets and two rewards, the third widget is hidden. Once the reward is
        // claimed, all of them are.
        const bool shown = i < summary->Count() && !claimed;
        widget->GetSceneObject()->SetActive(shown);
        if (shown) widget->Setup(summary->GetEntry(i), UberButton::PressCallbackType::OnAnimEnd);
    }
    (claimed ? m_NotCompleteController : m_CompleteController)->Stop();
    (claimed ? m_CompleteController : m_NotCompleteController)->Play();
}

void TalentsListMenu::OnInfoButtonClicked() {
    if (!m_CurrentRelic || !m_InfoButton) return;
    // The lore text goes in as the tooltip's title and the message is left empty. Its key is built
    // from the relic's ID, so each relic needs a text under that pattern.
    TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(
        m_InfoButton->GetTransform(),
        SimpleTooltip::CreateSimple(Concat("TXT_Desc_Relic_", m_CurrentRelic->ID(), "_Lore"), {}), false));
}

void TalentsListMenu::OnRightArrowClicked() {
    // Wraps at the end: from index 4 of 5, 5 mod 5 gives 0. The `max` keeps the divisor above zero
    // for an empty list, which `ShowRelicAt` then rejects.
    ShowRelicAt(engine::FloorMod(m_CurrentRelicIndex + 1, std::max(1, CountOf(m_RelicList))));
}

void TalentsListMenu::OnLeftArrowClicked() {
    // Needs the floored modulo: from index 0 of 5, -1 becomes 4, where the plain `%` operator
    // would give -1.
    ShowRelicAt(engine::FloorMod(m_CurrentRelicIndex - 1, std::max(1, CountOf(m_RelicList))));
}

void TalentsListMenu::ShowRelicAt(int index) {
    if (m_RelicList.empty()) return;
    m_CurrentRelicIndex = index;
    CleanUp();
    // The argument refers to an element of `m_RelicList`. It stays valid during the call because
    // `IndexRelics` refills the list only when it is empty.
    OnOpen(m_RelicList[index]);
    SetUpModelViewer();
    Refresh();
}

void TalentsListMenu::Refresh() {
    for (const Ref<TalentsListItem>& row : m_TalentsListItems) row->Initialize();
}

void TalentsListMenu::CleanUp() {
    for (const Ref<TalentsListItem>& row : m_TalentsListItems) engine::Destroy(row->GetSceneObject());
    // The handles must go together with the objects, or `Refresh` would call into destroyed rows.
    m_TalentsListItems.clear();
    SetShown(m_RelicContainer, false);
}

void TalentsListMenu::OnClosing() {
    // The model goes as soon as closing starts, while the rows stay until `OnClosed`, so the list
    // is still filled in between.
    PopModelContext();
    FullscreenMenuT::OnClosing();
}

void TalentsListMenu::OnClosed() {
    FullscreenMenuT::OnClosed();
    CleanUp();
}

// The upgrade popup.

void TalentUpgradePopup::Awake() {
    PopupMenuT::Awake();
    if (m_UpgradeAnimation) m_UpgradeAnimation->Initialize(GetSceneObject());
    if (m_UpgradeButton) {
        m_UpgradeButton->RegisterOnActivePressed(Bind(this, &TalentUpgradePopup::OnUpgradeClicked));
        m_UpgradeButton->RegisterOnInactivePressed(Bind(this, &TalentUpgradePopup::OnUpgradeClicked));
    }
    if (m_ExitButton) m_ExitButton->RegisterOnActivePressed(Bind(this, &TalentUpgradePopup::OnExitClicked));
    if (m_BGExitButton) m_BGExitButton->RegisterOnActivePressed(Bind(this, &TalentUpgradePopup::OnExitClicked));
}

void TalentUpgradePopup::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    PopupMenuT::AddControllers(controllers);
    if (m_UpgradeAnimation) controllers.push_back(m_UpgradeAnimation);
}

void TalentUpgradePopup::OnOpen(const Ref<TalentData>& talent) {
    // Must come first: it stores the piece that `UpdateCurrentStatText` reads.
    Initialize(talent);
    UpdateCurrentStatText();
    ResetStatTexts();
}

void TalentUpgradePopup::Initialize(const Ref<TalentData>& talent) {
    m_TalentData = talent;
    const Ref<TalentManager> talents = Director::GetOrCreate<TalentManager>();
    const int level = talents->GetTalentLevel(talent->ID());
    SetText(m_TitleText, LocUtil::Localize("TXT_RELICUPGRADE", engine::ToUpper(talent->LocalizedName())));
    if (m_RelicPieceImage) SpriteUtil::SetImageSprite(m_RelicPieceImage, talent->PrimaryImageRaw());
    SetText(m_TalentName, talent->LocalizedName());
    SetText(m_TalentDescription, talent->LocalizedDescription());
    SetText(m_LevelText, Concat(level, "/", talent->UpgradeLevelCount()));
    if (const auto type = FirstDisplayType(*talent)) {
        const float now = FirstStatValue(*talent, level);
        // Here the new stat is the total at the next level and the increase is the difference: 10
        // rising to 12 as an Int gives "+12" and "(+2)".
        SetText(m_NewStat, TalentStatText(*type, FirstStatValue(*talent, level + 1)));
        const std::string gain = TalentStatText(*type, FirstStatValue(*talent, level + 1) - now);
        // Cuts the plus off and puts it back inside the brackets. The empty test matters, because
        // `substr(1)` on an empty string throws.
        SetText(m_StatIncrease, gain.empty() ? std::string() : Concat("(+", gain.substr(1), ")"));
    }
    const Ref<IItemSet> cost = UpgradeCost(*talent, level + 1);
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    if (cost && inventory) {
        Inventory items;
        cost->GetItems(items);
        if (m_UpgradeButton) m_UpgradeButton->Initialize(items, nullptr);
        for (const auto& [id, needed] : items) {
            const int32_t held = inventory->GetKeyQuantity(id);
            const bool soft = id == CurrencyData::SoftID;
            // Only the two currencies with their own text and icon are drawn. Other items in the
            // cost still count, as the button received the full set.
            if (!soft && id != CurrencyData::TalentID) continue;
            const Ref<engine::Text>& text = soft ? m_CoinCost : m_ShardCost;
            const Ref<engine::Image>& icon = soft ? m_CoinIcon : m_ShardIcon;
            SetText(text, Concat(held, "/", needed));
            // Holding exactly the needed amount is enough: "100/100" gets the affordable colour,
            // "99/100" the other.
            if (text) text->SetColor(held >= needed ? AffordableColor : UnaffordableColor);
            if (icon) SpriteUtil::SetImageSprite(icon, CurrencyDB::Get(id)->PrimaryImageRaw());
        }
    }
    SetText(m_UpgradeButtonText, engine::ToUpper(LocUtil::Localize("TXT_Upgrade")));
    SetShown(m_UpgradeBreadcrumb, talents->CanAffordTalentUpgrade(talent->ID(), level + 1));
}

// Kept apart from `Initialize`, so the redraw after an upgrade leaves the old value in
// `m_CurrentStat` until this is called again.
void TalentUpgradePopup::UpdateCurrentStatText() {
    const auto type = m_TalentData ? FirstDisplayType(*m_TalentData) : std::nullopt;
    if (!type) return;
    const int level = Director::GetOrCreate<TalentManager>()->GetTalentLevel(m_TalentData->ID());
    SetText(m_CurrentStat, TalentStatText(*type, FirstStatValue(*m_TalentData, level)));
}

void TalentUpgradePopup::ResetStatTexts() {
    // The scale is reset even when the text has no canvas group. Of the three texts, only the new
    // stat starts out transparent.
    const auto reset = [](const Ref<engine::Text>& text, float alpha) {
        if (!text) return;
        if (const auto group = text->GetSceneObject()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
        text->GetTransform()->SetLocalScale(Vector3(1.0f));
    };
    reset(m_CurrentStat, 1);
    reset(m_StatIncrease, 1);
    reset(m_NewStat, 0);
}

void TalentUpgradePopup::UpgradeTalent(const Ref<IResourceAnalyticsSpecialContext>& context) {
    // Ignores further presses while a request is running, so one upgrade cannot be sent twice from
    // this popup.
    if (m_UpgradeInProgress) return;
    const Ref<TalentManager> talents = Director::Get<TalentManager>();
    if (!talents || !m_TalentData) return;
    if (!talents->CanAffordTalentUpgrade(m_TalentData->ID(), talents->GetTalentLevel(m_TalentData->ID()) + 1))
        return ShowResourceTooltip();
    // Set before the request: if a callback ran at once, setting the flag afterwards would leave
    // it on and block later upgrades.
    m_UpgradeInProgress = true;
    talents->UpgradeTalent(m_TalentData->ID(), context, Bind(this, &TalentUpgradePopup::OnTalentUpgradeSuccess),
                           Bind(this, &TalentUpgradePopup::OnTalentUpgradeError));
}

void TalentUpgradePopup::OnTalentUpgradeSuccess() {
    const Ref<TalentManager> talents = Director::GetOrCreate<TalentManager>();
    const int level = talents->GetTalentLevel(m_TalentData->ID());
    // Below the top level the popup is redrawn for the next upgrade. At the top there is nothing
    // left to buy, so it closes.
    if (level < m_TalentData->UpgradeLevelCount()) {
        Initialize(m_TalentData);
    } else {
        OnExitClicked();
    }
    Ref<AppliedStats> before;
    Ref<AppliedStats> after;
    const Ref<TalentStatData> row = m_TalentData->Stats();
    // The manager already reports the new level here, so the earlier stats are one level down:
    // after reaching 3, the burst compares 2 with 3.
    if (m_StatUpgradeBurst && row && talents->TryGetAppliedTalentStats(m_TalentData->ID(), level - 1, before) &&
        talents->TryGetAppliedTalentStats(m_TalentData->ID(), level, after)) {
        m_StatUpgradeBurst->PlayStatUpgradeBurst(before, after, *row, false);
    }
    m_UpgradeInProgress = false;
    if (m_UpgradeAnimation) m_UpgradeAnimation->Play();
}

void TalentUpgradePopup::OnTalentUpgradeError() {
    // Frees the popup for another try; the texts need no change, as the level did not rise.
    m_UpgradeInProgress = false;
}

void TalentUpgradePopup::ShowResourceTooltip() {
    const Ref<TalentManager> talents = Director::Get<TalentManager>();
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    const Ref<IItemSet> cost =
        m_TalentData && talents ? UpgradeCost(*m_TalentData, talents->GetTalentLevel(m_TalentData->ID()) + 1) : nullptr;
    if (!cost || !inventory) return ShowTooltip("TXT_OutofResource_Coins");
    Inventory items;
    cost->GetItems(items);
    const auto holds = [&](const char* id) {
        const auto found = items.find(id);
        return found != items.end() && inventory->HasKeyQuantity(id, found->second);
    };
    const bool coins = holds(CurrencyData::SoftID);
    // A cost without shards counts as having enough of them, so the shard message appears only
    // when shards are part of the price.
    const bool shards = items.find(CurrencyData::TalentID) == items.end() || holds(CurrencyData::TalentID);
    if (coins && shards) return;
    // When both currencies are short, coins are named first, and shards only once the coins
    // suffice.
    ShowTooltip(coins ? "TXT_OutofResource_Shards" : "TXT_OutofResource_Coins");
}

void TalentUpgradePopup::ShowTooltip(const std::string& key) {
    OpenSimpleTooltip(m_UpgradeButton ? m_UpgradeButton->GetTransform() : GetTransform(), key);
}

void TalentUpgradePopup::OnExitClicked() {
    Ref<TalentsListMenu> list;
    // The list may not be open, hence the try. Its rows are redrawn before the popup goes, so they
    // show the new level when it disappears.
    if (MenuManager::Instance()->TryGetMenu(list)) list->Refresh();
    CloseMenu();
}

void TalentUpgradePopup::OnClosed() {
    PopupMenuT::OnClosed();
    // Ends the burst with the popup, whichever way the popup was closed.
    if (m_StatUpgradeBurst) m_StatUpgradeBurst->CleanUp();
}
