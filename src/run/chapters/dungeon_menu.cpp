/*
 * Runs the fullscreen menu over the dungeon map: it shows progress and milestones and starts
 * battles for the selected node. OnOpen looks up the dungeon, has the map manager build the map,
 * and then fills the texts and the play button from the map's state. The selection itself lives in
 * the map manager, so the handlers ask for it anew each time. A floor node leads to a dungeon
 * battle and the chapter node to a campaign battle, either directly or through the consumables
 * popup. Closing hides the map and makes sure that the hub is open.
 */
#include "run/chapters/dungeon_menu.h"

#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "analytics/events/analytics_button.h"
#include "analytics/model/analytics_message.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "hub/bottom_overlay_menu.h"
#include "hub/main_hub_menu.h"
#include "hub/top_overlay_menu.h"
#include "items/consumables/consumables_popup.h"
#include "items/exchange/cost_button.h"
#include "items/keys/currency_data.h"
#include "items/sets/item_set.h"
#include "liveops/features/feature_manager.h"
#include "liveops/milestones/campaign_milestone_controller.h"
#include "liveops/milestones/milestone_rewards_widget.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_info_popup.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_map_manager.h"
#include "run/chapters/dungeon_map_nodes.h"
#include "run/chapters/dungeon_utils.h"
#include "store/store_menu_utility.h"
#include "tutorial/story/how_to_popup.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"

namespace {

// Looked up on every call instead of being kept, so the menu holds no reference to a manager that
// has gone. The result is null when there is none.
Ref<DungeonMapManager> Map() {
    Ref<DungeonMapManager> map;
    MonoDirector::TryGet(map);
    return map;
}

/// An empty cost for a free chapter, so that the button drops that of the floor before.
Inventory CostOf(const Ref<ChapterData>& chapter) {
    Inventory cost;
    if (const auto set = chapter ? chapter->Cost() : nullptr) set->GetItems(cost);
    return cost;
}

/// The chapter of floor `number` (from 1); none for a floor whose chapter row is missing.
Ref<ChapterData> FloorChapter(const DungeonData& dungeon, int number) {
    Ref<DungeonChapterDataCollection> floors;
    // The lookup comes first because it fills floors, which the range check then reads. With 10
    // floors, number 10 reads index 9, while 0 and 11 give null.
    if (!DungeonChapterDataDB::TryGetCollection(dungeon.ID(), floors) || number < 1 || number > floors->Count())
        return nullptr;
    return (*floors)[number - 1]->Chapter();
}

} // namespace

QUOR_REGISTER(DungeonMenu) {
    QUOR_FIELDS(m_ChapterName, m_ChapterProgressText, m_ProgressBarFill, m_PlayButton, m_DungeonHowToButton,
                m_DungeonFloorButton, m_DungeonInfoButton);
    // A blank icon name passes validation, but one that is filled in must name an existing sprite.
    QUOR_FIELD(m_DungeonFloorIcon).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELD(m_HowToGroup).Mark(Data::Validate::String::ForeignKey<HowToDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_BackButtonAnalaytics);
    QUOR_FIELDS(m_MilestoneWidget);
}

void DungeonMenu::Awake() {
    FullscreenMenuT::Awake();
    // The play button has three outcomes: active starts a battle, locked explains the floor lock,
    // and inactive means the cost can't be paid. This button is required; the three below are
    // optional.
    m_PlayButton->RegisterOnActivePressed(Bind(this, &DungeonMenu::OnPlayClicked));
    m_PlayButton->RegisterOnLockedPressed(Bind(this, &DungeonMenu::OnLockedFloor));
    m_PlayButton->RegisterOnInactivePressed(Bind(this, &DungeonMenu::OnAffordFail));
    if (m_DungeonFloorButton)
        m_DungeonFloorButton->RegisterOnActivePressed(Bind(this, &DungeonMenu::OnDungeonFloorButton));
    if (m_DungeonHowToButton)
        m_DungeonHowToButton->RegisterOnActivePressed(Bind(this, &DungeonMenu::OnDungeonHowToButton));
    if (m_DungeonInfoButton)
        m_DungeonInfoButton->RegisterOnActivePressed(Bind(this, &DungeonMenu::OnDungeonInfoButton));
}

Ref<IGameMenuDisplayHandler> DungeonMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void DungeonMenu::OnOpen(const Ref<Context>& context) {
    // Cleared first, so that a chapter chosen in an earlier opening can't carry over if this one
    // ends early.
    m_SelectedBattleChapterData = nullptr;
    // A null context gives null data, so once the check below is passed, the context is known to
    // exist and is used without another test.
    m_DungeonData = context ? DungeonDB::GetOrDefault(context->DungeonID) : nullptr;
    if (!m_DungeonData) {
        // A missing row leaves the menu at once, and its close brings the hub back.
        Core::DebugUtil::Error("No Dungeon Data was found in the Dungeon DB with a Dungeon ID of: ",
                               context ? context->DungeonID : std::string{});
        return CloseMenu();
    }
    if (m_BackButtonAnalaytics) m_BackButtonAnalaytics->SetId(context->DungeonID + "_exit");
    const Ref<DungeonMapManager> map = Map();
    if (!map) return;
    // Must come before ShowProgress and UpdatePlayButton, which read the floor counts and the
    // selected node from the map.
    map->Initialize(context->DungeonID, context->ChapterID);
    if (!Director::Get<AccountProgress>())
        return Core::DebugUtil::DevException(std::string(TypeName()) + ".OnOpen: No Account Progress was found");
    // The controller of the previous opening is disposed before its replacement is created, since
    // the menu object can be opened more than once.
    if (m_MilestoneController) m_MilestoneController->Dispose();
    m_MilestoneController = New<DungeonMilestoneController>(
        m_DungeonData, New<DungeonAccountProgressReporter>(Director::Get<AccountProgress>()));
    m_ChapterData = ChapterDataDB::GetOrDefault(context->ChapterID);
    if (m_ChapterData && m_ChapterName)
        m_ChapterName->SetText(LocUtil::Localize(m_DungeonData->DungeonCampaignNameLoc()));
    ShowProgress();
    if (m_MilestoneWidget) m_MilestoneWidget->Setup(m_MilestoneController);
    UpdatePlayButton();
}

// Uses the map without a null check, so call it only once the map is known to exist, as OnOpen
// does.
void DungeonMenu::ShowProgress() {
    const Ref<DungeonMapManager> map = Map();
    const int done = map->GetFloorsCompleted();
    const int floors = map->GetTotalFloors();
    if (m_ChapterProgressText)
        m_ChapterProgressText->SetText(done < 1 ? LocUtil::Localize("Menu_MainHub_Dungeon_Progress", floors)
                                                : Format("{0}/{1}", done, floors));
    if (m_ProgressBarFill)
        m_ProgressBarFill->SetFillAmount(floors > 0 ? static_cast<float>(std::max(done, 0)) / floors : 0.0f);
}

void DungeonMenu::OnRefocused() {
    if (m_MilestoneWidget) m_MilestoneWidget->OnRefocused();
}

void DungeonMenu::OnDefocused() {
    if (m_MilestoneWidget) m_MilestoneWidget->OnDefocused();
}

// A floor node gives the chapter of its own row, which may be null; any other node gives the
// chapter that the menu was opened for. With no selection, the result is null too.
Ref<ChapterData> DungeonMenu::SelectedChapter() const {
    const Ref<DungeonMapManager> map = Map();
    if (!map || !map->Selected() || !m_DungeonData) return nullptr;
    const auto floor = Cast<DungeonMapFloorNode>(map->Selected());
    return floor ? FloorChapter(*m_DungeonData, floor->FloorNumber()) : m_ChapterData;
}

// Handed to the play button as its condition, so it reads the map at the time of the call and not
// a state saved when the button was set up. A node that isn't a floor has no lock and counts as
// playable.
bool DungeonMenu::IsPlayableFloorSelected() const {
    const Ref<DungeonMapManager> map = Map();
    if (!map || !map->Selected()) return false;
    const auto floor = Cast<DungeonMapFloorNode>(map->Selected());
    // A floor whose chapter row is missing cannot be played.
    return !floor || (!floor->Locked() && SelectedChapter());
}

void DungeonMenu::UpdatePlayButton() {
    const Ref<DungeonMapManager> map = Map();
    if (!map || !map->Selected()) return;
    const Ref<ChapterData> chapter = SelectedChapter();
    // Stored here for floors only. With the chapter node selected, the field keeps its earlier
    // value until OnPlayClicked sets it for either kind of node.
    if (Cast<DungeonMapFloorNode>(map->Selected())) m_SelectedBattleChapterData = chapter;
    m_PlayButton->Initialize(Bind(this, &DungeonMenu::IsPlayableFloorSelected), CostOf(chapter), nullptr);
}

void DungeonMenu::OnPlayClicked() {
    const Ref<DungeonMapManager> map = Map();
    if (!map || !map->Selected()) return;
    const bool floor = static_cast<bool>(Cast<DungeonMapFloorNode>(map->Selected()));
    // Taken again at the press, so that the battle matches the node selected now. The null check
    // after it is needed because both start methods read the chapter's ID without testing it.
    m_SelectedBattleChapterData = SelectedChapter();
    if (!m_SelectedBattleChapterData) return;
    // Without the consumables feature there is no popup to go through, so the battle starts at
    // once with an empty uuid. The analytics message below is then not sent.
    if (!FeatureManager::Instance()->IsUnlocked(FeatureTokenData::Consumables()))
        return floor ? StartBattleForDungeon({}) : StartBattleForChapter({});
    // The popup gets the matching start method as a callback, so the kind of battle is settled
    // here and not when the popup confirms.
    const auto start =
        floor ? Bind(this, &DungeonMenu::StartBattleForDungeon) : Bind(this, &DungeonMenu::StartBattleForChapter);
    MenuManager::Instance()->OpenMenu<ConsumablesPopup>(
        New<ConsumablesPopupData>(m_SelectedBattleChapterData, ConsumablesButtonPopupStyle::Default, start,
                                  floor ? BattleContext::BattleType::Dungeon : BattleContext::BattleType::Campaign));
    AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed,
                            AnalyticsButtonPressMessage(AnalyticsButtonBehaviour::ButtonType::Consumables));
}

void DungeonMenu::StartBattleForChapter(const std::string& uuid) {
    AccountBattle::StartNewBattle(
        BattleContext::CreateCampaign(Loadout::CreateForBattle(), m_SelectedBattleChapterData->ID(), "na", uuid));
}

// The floor's chapter is the one that is played; the owning chapter is passed along with it, as an
// empty ID when its row wasn't found.
void DungeonMenu::StartBattleForDungeon(const std::string& uuid) {
    AccountBattle::StartNewBattle(BattleContext::CreateDungeon(
        Loadout::CreateForBattle(), m_SelectedBattleChapterData->ID(), m_ChapterData ? m_ChapterData->ID() : "", uuid));
}

// Works out the cost from the current selection, the same way UpdatePlayButton does, so the
// shortfall belongs to the node that was pressed. An empty shortfall is reported as an error and
// opens no store.
void DungeonMenu::OnAffordFail() {
    const Ref<DungeonMapManager> map = Map();
    if (!map || !map->Selected()) return;
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    if (!inventory) return Core::DebugUtil::DevException("AccountInventory does not exist");
    Inventory missing;
    inventory->GetMissingFunds(CostOf(SelectedChapter()), missing);
    Inventory::Entry first;
    if (!missing.TryGetFirst(first))
        return Core::DebugUtil::DevException("No missing funds. This shouldn't be possible");
    StoreMenuUtility::OpenCurrencySubStore(CurrencyData::EnergyID, first.second);
}

void DungeonMenu::OnLockedFloor() {
    TooltipData::TryOpenMenu(TooltipData::CreateSimple(FLOOR_TOOLTIP_TITLE_LOC, FLOOR_TOOLTIP_DESC_LOC),
                             m_PlayButton->GetTransform(), true);
}

// Shows the same text as OnLockedFloor, but with the floor icon, and anchored to this button
// instead of the play button.
void DungeonMenu::OnDungeonFloorButton() {
    TooltipData::TryOpenMenu(
        TooltipData::CreateSimple(FLOOR_TOOLTIP_TITLE_LOC, FLOOR_TOOLTIP_DESC_LOC, m_DungeonFloorIcon),
        m_DungeonFloorButton->GetTransform(), true);
}

void DungeonMenu::OnDungeonHowToButton() {
    HowToPopup::Open(m_HowToGroup);
}

void DungeonMenu::OnDungeonInfoButton() {
    if (m_ChapterData) MenuManager::Instance()->OpenMenu<DungeonInfoPopup>(New<DungeonInfoData>(m_ChapterData));
}

// Also runs when OnOpen gave up for lack of dungeon data, so neither a milestone controller nor a
// map is taken for granted.
void DungeonMenu::OnClosed() {
    if (m_MilestoneController) m_MilestoneController->Dispose();
    const Ref<MenuManager> menus = MenuManager::Instance();
    // The overlays are opened only along with the hub. If the hub is already open, all three calls
    // are skipped, so no second one is requested.
    if (!menus->IsMenuOpen<MainHubMenu>()) {
        menus->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>());
        menus->OpenMenu<TopOverlayMenu>();
        menus->OpenMenu<BottomOverlayMenu>();
    }
    if (const Ref<DungeonMapManager> map = Map()) map->HideMap();
}
