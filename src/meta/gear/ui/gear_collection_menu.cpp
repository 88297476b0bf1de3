/*
 * Runs the screen where a player looks over the gear of one slot, then equips, upgrades or
 * dismantles a piece. Opening the menu stores the slot, fills the list and the worn entry through
 * `UpdateList`, and selects the worn entry. `SelectEntry` leads into `UpdateInformation`, which
 * redraws texts, costs, stats, buttons and model from the selected entry's piece. Upgrades and
 * dismantles go to the server and finish in success or error handlers, with `m_WaitingOnRpc`
 * marking the time between. Since the panels are derived from the selection, handlers that change
 * gear refresh the list first and select afterwards.
 */
#include "meta/gear/ui/gear_collection_menu.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/account_tokens.h"
#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "fx/filters/graphic_filter.h"
#include "fx/models/model_viewer.h"
#include "fx/music/music_manager.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/display/item_data_list_item.h"
#include "items/exchange/cost_button.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_message.h"
#include "meta/gear/gear_upgrade_data.h"
#include "meta/progression/progression_stat_widget.h"
#include "meta/progression/stat_upgrade_burst.h"
#include "ui/lists/scroll_item_cache.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(GearEntry) {
    QUOR_FIELDS(m_LevelText, m_SelectButton, m_EquipmentIcon, m_BackgroundImage, m_Parent, m_EmptyParent, m_EmptyIcon,
                m_Highlight, m_RarityGraphics);
}

QUOR_REGISTER(DismantleConfirm) {
    QUOR_FIELDS(m_TargetItem, m_ScrollItemCache);
}

QUOR_REGISTER(GearCollectionMenu) {
    QUOR_FIELDS(m_HeaderBGImage, m_UpgradeButton, m_EquipButton, m_DismantleButton, m_NoSelectedItemImages,
                m_EmptyListText, m_ScrollItemCache, m_ModelViewerContainer, m_ModelViewerRawImage, m_SelectedName,
                m_SelectedRarity, m_SelectedLevelContainer, m_SelectedLevel, m_NoEquippedItemTexts, m_SlotText,
                m_EquippedGearText, m_UpgradePanel, m_MaxLevelText, m_AbilityStatWidgets, m_StatsContainer,
                m_StatsScrollView, m_BGForCosts, m_RarityGraphics, m_UpgradeAnimCommon, m_UpgradeAnimUncommon,
                m_UpgradeAnimRare, m_UpgradeAnimEpic, m_UpgradeAnimLegendary, m_EquipAnim);
    // The sound is optional: a blank name passes validation, while any other must be that of an
    // audio clip asset.
    QUOR_FIELD(m_UpgradeOneShotName)
        .Mark(Data::Validate::String::AssetExists<engine::AudioClip>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_StatUpgradeBurst, m_EquippedEntry, m_ID, m_OverrideLocation);
}

namespace {

/// The first entry after an opening is the one that the tutorial can point at; an entry that is no longer first lets
/// go of the name.
void AnchorTutorial(GearEntry& entry, bool first, const SOTutorialWidgetIDSet& id,
                    const Ref<engine::RectTransform>& location) {
    // The component stays on the entry after it is deregistered, so an entry that becomes first
    // again reuses it instead of gaining a second one. A null `id` is treated like not being
    // first: no widget is added.
    Ref<TutorialWidget> widget = entry.GetComponent<TutorialWidget>();
    if (first && !id.IsNull()) {
        if (!widget) widget = entry.GetSceneObject()->AddComponent<TutorialWidget>();
        widget->Initialize(id, location);
    } else if (widget) {
        TutorialWidgetManager::TryToDeregister(widget);
    }
}

void Tint(const std::vector<Ref<engine::Image>>& graphics, const std::string& filterID) {
    for (const Ref<engine::Image>& graphic : graphics) {
        if (graphic) GraphicFilter::Instance()->TryApplyTo(filterID, graphic);
    }
}

// An account that already holds the token sends no message, so calling this after each upgrade or
// dismantle is harmless once the first claim has been recorded.
void ClaimFirstTimeToken(const char* token) {
    if (QuorAccount::Inventory()->HasKey(token)) return;
    AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed, AccountMessage::ClaimData(token, 1));
}

} // namespace

// Entries.

void GearEntry::Awake() {
    if (m_SelectButton) m_SelectButton->RegisterOnActivePressed(Bind(this, &GearEntry::OnClicked));
}

void GearEntry::OnEnable() {
    GearMessage::RegisterAction(GearMessage::Type::Upgrade, Bind(this, &GearEntry::OnGearUpgraded));
}

// Must name the same message type and method as `OnEnable`, or the entry would go on hearing of
// upgrades while disabled.
void GearEntry::OnDisable() {
    GearMessage::DeregisterAction(GearMessage::Type::Upgrade, Bind(this, &GearEntry::OnGearUpgraded));
}

// Answers for the marker of the entry's piece. An empty entry, absent account gear, a missing
// marker and a state the marker does not know all give false; the lookup's result and the value it
// writes must both be true.
bool GearEntry::GetState(std::string_view stateName) const {
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    const Ref<Breadcrumb> marker = m_Instance && gear ? gear->GetBreadcrumb(m_Instance.Get()) : nullptr;
    bool state = false;
    return marker && marker->TryGetState(stateName, state) && state;
}

// Null for an empty entry.
Ref<GearData> GearEntry::Data() const {
    return m_Instance ? m_Instance->GearData() : nullptr;
}

// Fills the entry with a piece, or with the slot's empty look when `instance` is null. Entries are
// filled again for other pieces, so each graphic is shown or hidden anew here; otherwise an empty
// entry could keep the icon or level of the piece before it.
void GearEntry::Init(const Ref<GearInstance>& instance, const Ref<GearSlotData>& slot, ClickAction onClick) {
    ChangeSelectionState(false);
    m_Instance = instance;
    m_ClickAction = std::move(onClick);
    m_GearSlotData = slot;
    // The piece is stored before this update, so that a `GetState` call made during it looks up
    // the new piece's marker and not the former one's.
    if (const auto marker = GetComponent<UIBreadcrumbBehaviour>()) marker->ForceUpdate();
    bool background = false;
    if (instance) {
        const Ref<GearData> row = instance->GearData();
        // True only if the entry has a background image and the row names a sprite for it. In the
        // other cases the image is hidden below, so a sprite left from an earlier piece does not
        // show.
        background = m_BackgroundImage && !row->BackgroundImageRaw().empty();
        LocUtil::LocalizeAndAssignText(m_LevelText, "LevelReadout", instance->Level());
        SpriteUtil::SetImageSprite(m_EquipmentIcon, row->PrimaryImageRaw());
        if (background) SpriteUtil::SetImageSprite(m_BackgroundImage, row->BackgroundImageRaw());
        if (const Ref<GearRarityData> rarity = row->Rarity()) Tint(m_RarityGraphics, rarity->GraphicFilterID());
    }
    UIUtil::SetShown(m_LevelText, static_cast<bool>(instance));
    UIUtil::SetShown(m_EquipmentIcon, static_cast<bool>(instance));
    UIUtil::SetShown(m_BackgroundImage, background);
    for (const Ref<engine::Image>& graphic : m_RarityGraphics) UIUtil::SetShown(graphic, static_cast<bool>(instance));
    // Without a slot, as when the dismantle question shows its target, the empty icon keeps the
    // sprite it has.
    if (slot) SpriteUtil::SetImageSprite(m_EmptyIcon, slot->EmptySlotIcon());
    UIUtil::SetShown(m_EmptyParent, !instance);
    UIUtil::SetShown(m_Parent, static_cast<bool>(instance));
}

void GearEntry::ChangeSelectionState(bool selected) {
    UIUtil::SetShown(m_Highlight, selected);
}

// The flag is inverted on purpose: true switches the whole entry object off, not just a marking on
// it.
void GearEntry::ChangeEquipState(bool equipped) {
    GetSceneObject()->SetActive(!equipped);
}

void GearEntry::OnClicked() {
    if (m_ClickAction) m_ClickAction(this);
}

// The message is not addressed to one entry, so each listening entry compares the piece with its
// own. Only the level text is refreshed, because the other graphics come from the gear row and its
// rarity.
void GearEntry::OnGearUpgraded(const Ref<GearInstance>& piece) {
    if (piece == m_Instance) LocUtil::LocalizeAndAssignText(m_LevelText, "LevelReadout", piece->Level());
}

// The model view.

namespace {

/// The stage of the slot the piece is worn in, or of the first slot of its kind.
std::string StageFor(const GearInstance& instance) {
    // When a kind has two slots, a piece worn in the second uses the second slot's stage, while an
    // unworn piece uses the first slot's and logs the warning below. A kind without a slot row
    // throws.
    if (const Ref<GearSlotData> worn = instance.EquippedSlot()) return worn->ModelViewerStageName();
    const std::vector<Ref<GearSlotData>> slots = GearSlotDB::BySlot(instance.Slot());
    if (slots.empty()) {
        throw engine::InvalidOperationException(
            Format("Unable to find gear slot data for slot: {0}", engine::EnumName(instance.Slot())));
    }
    if (slots.size() > 1) {
        engine::Log::Warning(Format("Found multiple data for gear slot {0}, using first ({1})",
                                    engine::EnumName(instance.Slot()), slots.front()->ID()));
    }
    return slots.front()->ModelViewerStageName();
}

} // namespace

// The base class needs the stage name while it is being built, so the name is worked out from
// `instance` and not from `m_GearData`, which is set only afterwards. The gear row is kept for
// `UpdateModelViewer`, which compares it to tell whether the model has to change.
GearCollectionModelViewerContext::GearCollectionModelViewerContext(const GearInstance& instance,
                                                                   Ref<engine::RawImage> image)
    : ImageModelViewerContext(std::move(image), {}, StageFor(instance)), m_GearData(instance.GearData()) {}

// `UpdateModelViewer` makes a context only for a row whose name here is not empty.
std::string GearCollectionModelViewerContext::ModelAssetName() const {
    return m_GearData->ModelViewerAssetName();
}

// The dismantle question.

std::string GearDismantleMenuData::Title() const {
    // Without slot data the title is still localized, with an empty slot name.
    return LocUtil::Localize("UI_Popup_Dismantle_Title", m_GearSlotData ? m_GearSlotData->LocalizedName() : "");
}

std::string GearDismantleMenuData::Description() const {
    return LocUtil::Localize("UI_Popup_Dismantle_Desc");
}

// Shows the piece together with what dismantling it at its present level returns. The quantities
// come from the level's row and the item IDs from the set, so both are needed to fill
// `m_Inventory`.
void DismantleConfirm::OnOpen(const Ref<GearDismantleMenuData>& data) {
    BaseConfirmPanel::OnOpen(data);
    // `GetItems` adds to the bag it is given, so without this clearing a second opening would show
    // the rewards of both pieces.
    m_Inventory.clear();
    const Ref<GearInstance>& piece = data->GearInstance();
    // No slot and no click action are passed: the target is only displayed, and `OnClicked` does
    // nothing without an action.
    if (m_TargetItem) m_TargetItem->Init(piece, nullptr, nullptr);
    Ref<GearDismantleData> dismantle;
    Ref<GearUpgradeSetData> set;
    // Without a dismantle row the panel stops here, with the target shown but the bag empty and
    // the reward list not refilled.
    if (!GearDismantleDB::TryGetForLevel(*piece->GearData(), piece->Level(), dismantle, set)) {
        return Core::DebugUtil::DevException(Concat("Can't find GearDismantleData for GearData: ", piece->DataID()));
    }
    dismantle->GetItems(m_Inventory, *set);
    if (!m_ScrollItemCache) return;
    std::vector<std::pair<Ref<ItemData>, int32_t>> items;
    for (const auto& [id, count] : m_Inventory) {
        Ref<KeyData> key;
        // Only keys that are in the catalog and are `ItemData` can be drawn as list items. Others
        // are left out of the list but stay in `m_Inventory`.
        if (KeyCatalog::TryGetFromCatalog(id, key) && Cast<ItemData>(key))
            items.emplace_back(Cast<ItemData>(key), count);
    }
    m_ScrollItemCache->SetItems<ItemDataListItem>(
        items, [](ItemDataListItem& item, const auto& entry) { item.Setup(entry.first, entry.second, nullptr); });
}

// The token is claimed on the press itself, not when the server's answer arrives.
void DismantleConfirm::OnConfirmClicked() {
    BaseConfirmPanel::OnConfirmClicked();
    ClaimFirstTimeToken(AccountTokenData::GEAR_DISMANTLED_ID);
}

// The menu.

void GearCollectionMenu::Awake() {
    FullscreenMenuT::Awake();
    m_WaitingOnRpc = false;
    // A button reports presses by its state. The active handler does the work, while the inactive
    // and locked ones only open a tooltip that explains why nothing happens.
    m_UpgradeButton->RegisterOnActivePressed(Bind(this, &GearCollectionMenu::OnUpgradeButtonClicked));
    m_UpgradeButton->RegisterOnInactivePressed(Bind(this, &GearCollectionMenu::OnUpgradeButtonClickedForInactive));
    m_UpgradeButton->RegisterOnLockedPressed(Bind(this, &GearCollectionMenu::OnMaximumLevelLocked));
    m_EquipButton->RegisterOnActivePressed(Bind(this, &GearCollectionMenu::OnEquipButtonClicked));
    m_EquipButton->RegisterOnLockedPressed(Bind(this, &GearCollectionMenu::OnEquipClickLocked));
    m_DismantleButton->RegisterOnActivePressed(Bind(this, &GearCollectionMenu::OnDismantleButtonClicked));
    m_DismantleButton->RegisterOnLockedPressed(Bind(this, &GearCollectionMenu::OnDismantleClickLocked));
    // The six controllers are used without a null check, so each must be assigned before the menu
    // wakes.
    for (const Ref<RizevController>& controller : {m_UpgradeAnimCommon, m_UpgradeAnimUncommon, m_UpgradeAnimRare,
                                                   m_UpgradeAnimEpic, m_UpgradeAnimLegendary, m_EquipAnim}) {
        controller->Initialize(GetSceneObject());
    }
}

// The order matters: `UpdateList` reads `m_Slot` and uses up `m_firstEntry`, and `SelectEntry`
// needs the worn entry that `UpdateList` fills. The worn entry is selected even when it is empty,
// which shows the text for an empty slot.
void GearCollectionMenu::OnOpen(const Ref<GearCollectionData>& data) {
    m_WaitingOnRpc = false;
    m_firstEntry = true;
    m_Slot = data->GearSlot();
    if (m_SlotText) {
        m_SlotText->SetText(engine::ToUpper(LocUtil::Localize("UI_GearCollection_Gearslot", m_Slot->LocalizedName())));
    }
    // Forgetting the context keeps `UpdateModelViewer` from taking its early return, so a piece of
    // the same row as last time has its model pushed again.
    m_ModelViewerContext = nullptr;
    UpdateList();
    SelectEntry(m_EquippedEntry);
}

// With no selection, a late press on equip, upgrade or dismantle finds no piece and its handler
// returns early.
void GearCollectionMenu::CloseClicked() {
    m_SelectedEntry = nullptr;
    FullscreenMenuT::CloseClicked();
}

void GearCollectionMenu::OnClosed() {
    if (m_StatUpgradeBurst) m_StatUpgradeBurst->CleanUp();
    CleanUpModelViewer();
}

// Rebuilds the list from the account's gear: pieces of this slot's kind, without the one worn here
// and those worn in partner slots. A piece worn in a partner slot therefore cannot be picked from
// this list. The worn piece goes to `m_EquippedEntry` instead. Without account gear everything
// stays as it was.
void GearCollectionMenu::UpdateList() {
    Ref<AccountGear> gear;
    if (!Director::TryGet(gear)) return;
    const Ref<GearInstance> worn = gear->GetEquippedGear(m_Slot.Get());
    std::vector<Ref<GearInstance>> partnerWorn;
    for (const Ref<GearSlotData>& partner : m_Slot->GetPartnerSlots()) {
        if (const Ref<GearInstance> piece = gear->GetEquippedGear(partner.Get())) partnerWorn.push_back(piece);
    }
    std::vector<Ref<GearInstance>> pieces;
    for (const Ref<GearInstance>& piece : gear->GetGearInstances()) {
        if (piece->Slot() == m_Slot->Slot() && piece != worn && !ContainsItem(partnerWorn, piece))
            pieces.push_back(piece);
    }
    // Higher rarities come first. The sort is stable, so pieces of equal rarity keep the account's
    // order and do not swap places from one refresh to the next.
    std::ranges::stable_sort(pieces, [](const Ref<GearInstance>& x, const Ref<GearInstance>& y) {
        return x->Rarity()->CompareTo(*y->Rarity()) > 0;
    });
    if (m_ScrollItemCache) {
        m_ScrollItemCache->SetItems<GearEntry>(
            pieces, [this](GearEntry& entry, const Ref<GearInstance>& piece) { InitEntry(entry, piece); });
    }
    UIUtil::SetShown(m_EmptyListText, pieces.empty());
    LocUtil::LocalizeAndAssignText(m_EmptyListText, "UI_GearCollection_Noitems", m_Slot->LocalizedName());
    m_EquippedEntry->Init(worn, m_Slot, Bind(this, &GearCollectionMenu::OnEntryClicked));
    LocUtil::LocalizeAndAssignText(m_EquippedGearText, worn ? "TXT_Equipped" : "TXT_Empty");
}

// `std::exchange` hands out true once per opening. With three pieces the first entry gets true and
// the next two false; a later `UpdateList` in the same opening gives false throughout.
void GearCollectionMenu::InitEntry(GearEntry& entry, const Ref<GearInstance>& piece) {
    entry.Init(piece, m_Slot, Bind(this, &GearCollectionMenu::OnEntryClicked));
    AnchorTutorial(entry, std::exchange(m_firstEntry, false), m_ID, m_OverrideLocation);
}

// Moves the highlight from the old entry to the new one and redraws the panels. A null entry is
// allowed and means that nothing is selected. A piece counts as seen once it is selected, not when
// it is merely listed.
void GearCollectionMenu::SelectEntry(const Ref<GearEntry>& entry) {
    if (m_SelectedEntry) m_SelectedEntry->ChangeSelectionState(false);
    m_SelectedEntry = entry;
    if (entry) {
        entry->ChangeSelectionState(true);
        if (!entry->IsEmpty()) QuorAccount::Gear()->SetSeen(entry->Instance().Get());
    }
    UpdateInformation();
}

// Redraws everything that depends on the selection. There are three cases: an entry with a piece,
// an empty entry, and no entry at all. `piece` is null in the last two, so they differ only where
// `m_SelectedEntry` itself is tested.
void GearCollectionMenu::UpdateInformation() {
    UpdateModelViewer();
    UIUtil::SetShown(m_MaxLevelText, false);
    UIUtil::SetShown(m_UpgradePanel, true);
    const Ref<GearInstance> piece = m_SelectedEntry ? m_SelectedEntry->Instance() : nullptr;
    const std::string slotName = m_Slot->LocalizedName();
    // Stays empty for a selected entry without a piece, which hides the level container below.
    // With no entry at all the readout is filled with 0 and 0 instead, so the container remains
    // visible.
    std::string level;
    if (m_SelectedEntry) {
        const Ref<GearRarityData> rarity = piece ? piece->Rarity() : nullptr;
        const std::string name = piece ? piece->GearData()->LocalizedName()
                                       : LocUtil::Localize("UI_GearCollection_NoSelectedItem", slotName);
        if (m_SelectedName) m_SelectedName->SetText(engine::ToUpper(name));
        if (m_SelectedRarity) m_SelectedRarity->SetText(rarity ? engine::ToUpper(rarity->LocalizedName()) : "");
        if (piece) level = LocUtil::Localize("LevelReadoutMax", piece->Level(), rarity->MaxGearLevel());
        // A piece at its rarity's cap, say level 10 of 10, swaps the upgrade panel for a closing
        // text. The Legendary rarity has a text of its own.
        if (piece && piece->Level() == rarity->MaxGearLevel()) {
            UIUtil::SetShown(m_MaxLevelText, true);
            UIUtil::SetShown(m_UpgradePanel, false);
            LocUtil::LocalizeAndAssignText(m_MaxLevelText, rarity == GearRarityData::Legendary()
                                                               ? "UI_GearUpgradeComplete_MaxRarity"
                                                               : "UI_GearUpgradeComplete_LowRarity");
        }
    } else {
        if (m_SelectedName) m_SelectedName->SetText(LocUtil::Localize("UI_GearCollection_NoSelectedItem", slotName));
        LocUtil::LocalizeAndAssignText(m_SelectedRarity, "TXT_None");
        level = LocUtil::Localize("LevelReadoutMax", 0, 0);
    }
    if (m_SelectedLevel) m_SelectedLevel->SetText(level);
    UIUtil::SetShown(m_SelectedLevelContainer, !level.empty());

    int count = 0;
    // Cleared first, so that the costs of the previous selection cannot reach the button when the
    // new one has no cost row.
    m_UpgradeCosts.reset();
    if (piece) {
        Ref<GearUpgradeCostData> cost;
        Ref<GearUpgradeSetData> set;
        // Costs are filed under the level being reached: a piece at level 4 looks up the row of
        // level 5.
        if (GearUpgradeCostDB::TryGetForLevel(*piece->GearData(), piece->Level() + 1, cost, set)) {
            m_UpgradeCosts.emplace();
            cost->GetItems(*m_UpgradeCosts, *set);
        }
        SetAbilityStats();
        SetGearStats(*piece);
        if (m_StatsContainer) count = m_StatsContainer->GetActiveWidgetsCount();
        // An ability widget counts as two stat rows. Three stats and one ability make 5, which
        // does not scroll; four stats and one ability make 6, which does. The widgets must be set
        // up before this count, since it reads which of them are active.
        for (const Ref<ProgressionStatWidget>& widget : m_AbilityStatWidgets)
            count += widget->GetSceneObject()->ActiveSelf() ? 2 : 0;
    }
    if (m_StatsScrollView) {
        m_StatsScrollView->SetVertical(count > 5);
        if (const Ref<engine::Scrollbar>& bar = m_StatsScrollView->VerticalScrollbar())
            bar->GetSceneObject()->SetActive(count > 5);
        m_StatsScrollView->SetVerticalNormalizedPosition(1);
    }
    // Equipping and dismantling cost nothing, hence the empty bags; the bound predicates decide
    // whether these buttons can be used.
    m_EquipButton->Initialize(Bind(this, &GearCollectionMenu::IsEquipableEntry), Inventory(), nullptr);
    m_DismantleButton->Initialize(Bind(this, &GearCollectionMenu::IsGearDismantable), Inventory(), nullptr);
    const bool filled = m_SelectedEntry && piece;
    if (m_NoSelectedItemImages) SpriteUtil::SetImageSprite(m_NoSelectedItemImages, m_Slot->EmptySlotIcon());
    UIUtil::SetShown(m_NoSelectedItemImages, m_SelectedEntry && !piece);
    UIUtil::SetShown(m_UpgradeButton, filled);
    // Tested after the panel and the button have been shown or hidden above, because a hidden
    // parent also makes the button inactive in the hierarchy.
    if (filled && m_UpgradeButton->GetSceneObject()->ActiveInHierarchy()) {
        // An upgrade can begin in two ways, by a plain press or after an exchange has supplied the
        // missing items. Both end in `StartUpgrade`; the exchange also passes on its analytics
        // context.
        const auto exchange = New<CostButton::ExchangeContext>(
            ItemSourceData::GearUpgrade(), Bind(this, &GearCollectionMenu::OnUpgradeItemExchangeSuccess));
        m_UpgradeButton->Initialize(Bind(this, &GearCollectionMenu::IsSelectedNotMaxLevel),
                                    m_UpgradeCosts.value_or(Inventory()), exchange);
    }
    const Ref<GearRarityData> rarity = piece ? piece->Rarity() : nullptr;
    Tint(m_RarityGraphics, rarity ? rarity->GraphicFilterID() : GraphicFilter::INACTIVE_GREY_NAME);
    if (m_HeaderBGImage) {
        // One branch is a temporary, so the conditional yields a temporary string, which the
        // reference keeps alive to the end of this block.
        const std::string& header = piece ? piece->GearData()->GearCollectionHeaderImageRaw() : std::string();
        SpriteUtil::SetImageSprite(m_HeaderBGImage, header.empty() ? "TX_GearBgPattern" : header);
        GraphicFilter::Instance()->TryApplyTo(
            rarity ? rarity->GraphicFilterIDForBanner() : GraphicFilter::BANNER_EMPTY_NAME, m_HeaderBGImage);
    }
    for (const Ref<engine::Text>& text : m_NoEquippedItemTexts) UIUtil::SetShown(text, !piece);
    UIUtil::SetShown(m_BGForCosts, filled);
    // The stats are filled only when there is a piece, so without one the widgets of the last
    // selection must be switched off here.
    if (!piece) {
        if (m_StatsContainer) m_StatsContainer->DeactivateWidgets();
        for (const Ref<ProgressionStatWidget>& widget : m_AbilityStatWidgets) UIUtil::SetShown(widget, false);
    }
}

void GearCollectionMenu::SetGearStats(const GearInstance& piece) {
    const Ref<ProgressionStatData> stats = piece.GearData()->Stats();
    if (!stats || !m_StatsContainer) return;
    m_StatsContainer->Init(*stats, *piece.GetStats(), piece.GetUpgradeStats().Get(), false);
}

// Needs a selected entry with a piece; `UpdateInformation` calls it only then. `next` advances
// only for abilities that are shown and have data, so the widgets fill without gaps. With three
// widgets and a shown, a hidden and a shown ability, widgets 0 and 1 are used and widget 2 is
// hidden. Abilities beyond the last widget are left out.
void GearCollectionMenu::SetAbilityStats() {
    const Ref<GearInstance>& piece = m_SelectedEntry->Instance();
    size_t next = 0;
    for (const ItemAbility& ability : piece->GetItemAbilities()) {
        if (!ability.Show() || next >= m_AbilityStatWidgets.size() || !ability.Data()) continue;
        m_AbilityStatWidgets[next++]->Init(*ability.Data(), piece->GearData()->Stats());
    }
    for (; next < m_AbilityStatWidgets.size(); ++next) UIUtil::SetShown(m_AbilityStatWidgets[next], false);
}

void GearCollectionMenu::UpdateModelViewer() {
    const Ref<GearInstance> piece = m_SelectedEntry ? m_SelectedEntry->Instance() : nullptr;
    // The model depends on the gear row alone, so an upgrade or another piece of the same row
    // keeps the present one. This must come before the container is hidden: with no new push,
    // `OnModelLoaded` would not run to show it again.
    if (m_ModelViewerContext && piece && piece->GearData() == m_ModelViewerContext->GearData()) return;
    UIUtil::SetShown(m_ModelViewerContainer, false);
    // With neither a viewer nor a piece there is nothing to remove or show, and no viewer is
    // created just for that.
    if (!Director::Get<ModelViewer>() && !piece) return;
    CleanUpModelViewer();
    if (!piece) return;
    if (piece->GearData()->ModelViewerAssetName().empty()) {
        return Core::DebugUtil::LogOnce(
            "[GearCollectionMenu] The gear rows name no model view, so pieces show no model");
    }
    m_ModelViewerContext = New<GearCollectionModelViewerContext>(*piece, m_ModelViewerRawImage);
    // The container stays hidden until the model has loaded, when `OnModelLoaded` shows it.
    Director::GetOrCreate<ModelViewer>()->Push(m_ModelViewerContext, Bind(this, &GearCollectionMenu::OnModelLoaded));
}

void GearCollectionMenu::OnModelLoaded() {
    UIUtil::SetShown(m_ModelViewerContainer, true);
}

// Pops the very context that was pushed. It uses `Get` and not `GetOrCreate`, so closing the menu
// does not create a viewer. Repeated calls do nothing, because the context is cleared.
void GearCollectionMenu::CleanUpModelViewer() {
    if (!m_ModelViewerContext) return;
    if (const auto viewer = Director::Get<ModelViewer>()) viewer->Pop(m_ModelViewerContext);
    m_ModelViewerContext = nullptr;
}

// Compares pieces, not gear rows, so a second piece of the worn row can still be equipped. When
// the worn entry is empty, any selected piece qualifies.
bool GearCollectionMenu::IsEquipableEntry() const {
    return m_EquippedEntry && m_SelectedEntry && m_SelectedEntry->Instance() &&
           m_SelectedEntry->Instance() != m_EquippedEntry->Instance();
}

bool GearCollectionMenu::IsSelectedNotMaxLevel() const {
    return m_SelectedEntry && m_SelectedEntry->Instance() && !m_SelectedEntry->Instance()->IsMaxLevel();
}

bool GearCollectionMenu::IsGearDismantable() const {
    return m_SelectedEntry && m_SelectedEntry->Instance() && !m_SelectedEntry->Instance()->IsEquipped();
}

// Does nothing while a tooltip is already open, so repeated presses do not stack them. A missing
// row is logged and opens nothing.
void GearCollectionMenu::ShowTooltip(const Ref<UberButton>& button, const std::string& key) {
    if (MenuManager::Instance()->IsMenuOpen(TypeOf<TooltipOverlayMenu>())) return;
    Ref<TooltipData> tooltip;
    if (!TooltipDB::TryGet(key, tooltip)) return engine::Log::Error(Concat("[GearCollection] No tooltip row ", key));
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(New<TooltipMenuData>(button->GetTransform(), tooltip, false));
}

// Upgrades.

void GearCollectionMenu::OnUpgradeButtonClicked() {
    StartUpgrade(nullptr);
}

void GearCollectionMenu::OnUpgradeItemExchangeSuccess(const Ref<ItemExchangeResult>& result) {
    StartUpgrade(result && result->Transaction ? result->Transaction->ResourceAnalyticsContext : nullptr);
}

// The common end of both upgrade paths. The flag is set before the request, so a second press is
// dropped, and a callback that ran inside the call could still clear it. Both handlers clear the
// flag.
void GearCollectionMenu::StartUpgrade(const Ref<IResourceAnalyticsSpecialContext>& context) {
    if (!m_SelectedEntry || !m_SelectedEntry->Instance() || m_WaitingOnRpc) return;
    m_WaitingOnRpc = true;
    QuorAccount::Gear()->UpgradeGear(m_SelectedEntry->Instance(), context,
                                     Bind(this, &GearCollectionMenu::OnGearUpgradeSuccess),
                                     Bind(this, &GearCollectionMenu::OnGearUpgradeError));
}

void GearCollectionMenu::OnUpgradeButtonClickedForInactive() {
    if (m_SelectedEntry && !m_WaitingOnRpc) ShowTooltip(m_UpgradeButton, "GearCollect_Upgrade_Inactive");
}

void GearCollectionMenu::OnMaximumLevelLocked() {
    ShowTooltip(m_UpgradeButton, "Maximum_Level_Reached");
}

// `previous` is the upgrade row the piece had before, or null if it was at level 1, since upgrade
// rows begin at level 2.
void GearCollectionMenu::OnGearUpgradeSuccess(const Ref<GearUpgradeData>& previous) {
    ClaimFirstTimeToken(AccountTokenData::GEAR_UPGRADED_ID);
    const Ref<GearEntry> entry = m_SelectedEntry;
    // Taken before `UpdateList`, because refilling the list may hand this entry a different piece.
    // The `Init` below puts the upgraded piece back, so that the information panel shows its new
    // level.
    const Ref<GearInstance> piece = entry->Instance();
    UpdateList();
    entry->Init(piece, m_Slot, Bind(this, &GearCollectionMenu::OnEntryClicked));
    SelectEntry(entry);
    m_WaitingOnRpc = false;

    const std::string rarity = piece->Rarity()->ID();
    const Ref<RizevController> animation = rarity == "Common"      ? m_UpgradeAnimCommon
                                           : rarity == "Uncommon"  ? m_UpgradeAnimUncommon
                                           : rarity == "Rare"      ? m_UpgradeAnimRare
                                           : rarity == "Epic"      ? m_UpgradeAnimEpic
                                           : rarity == "Legendary" ? m_UpgradeAnimLegendary
                                                                   : nullptr;
    // A rarity ID outside the five names above gives no animation; the stat burst, the sound and
    // the refresh still follow.
    if (animation) animation->Play();
    if (m_StatUpgradeBurst && piece->GearData()->Stats()) {
        // The piece has its new level already. A piece of the first level had no upgrade row, so its old stats are
        // those of the bare piece.
        const Ref<GearInstance> old = previous ? GearInstance::CreateTemp(*piece->GearData(), *previous)
                                               : GearInstance::CreateTemp(*piece->GearData());
        // After a rise from level 4 to 5, `before` comes from the temporary piece made with the
        // old row and `after` from the real piece at level 5.
        const Ref<AppliedStats> before = old->GetStats();
        const Ref<AppliedStats> after = piece->GetStats();
        m_StatUpgradeBurst->PlayStatUpgradeBurst(before, after, *piece->GearData()->Stats(), true);
    }
    if (const Ref<MusicManager> music = MusicManager::Instance()) music->PlayOneShot(m_UpgradeOneShotName);
    UpdateList();
}

// Clearing the flag lets the player try again; the selection and the panels are left as they are.
void GearCollectionMenu::OnGearUpgradeError() {
    engine::Log::Error("Gear upgrade error");
    m_WaitingOnRpc = false;
}

// Equipping.

void GearCollectionMenu::OnEquipButtonClicked() {
    if (!m_SelectedEntry || !m_SelectedEntry->Instance())
        return engine::Log::Info("Probably got clicked after we closed the menu");
    // The result is returned at once, so this path does not use `m_WaitingOnRpc`. A refusal leaves
    // the list and selection unchanged.
    if (!QuorAccount::Gear()->TryEquipGear(m_Slot.Get(), m_SelectedEntry->Instance()))
        return engine::Log::Error(Concat("[GearCollection] Could not equip ", m_SelectedEntry->Instance()->DataID()));
    m_EquipAnim->Play();
    // The list is rebuilt first, so that `m_EquippedEntry` holds the newly worn piece when it is
    // selected.
    UpdateList();
    SelectEntry(m_EquippedEntry);
    UpdateInformation();
}

void GearCollectionMenu::OnEquipClickLocked() {
    ShowTooltip(m_EquipButton, "GearCollect_Equip_Inactive");
}

// Dismantling.

void GearCollectionMenu::OnDismantleButtonClicked() {
    const std::string id = m_SelectedEntry && m_SelectedEntry->Instance() ? m_SelectedEntry->Instance()->DataID() : "";
    // The state is tested again here, as the selection may have been cleared since the button was
    // set up. The ID is read beforehand only for the log lines.
    if (!IsGearDismantable())
        return engine::Log::Info(Concat("[GearCollection][", id, "] Dismantle Clicked - Gear is not dismantlable"));
    engine::Log::Info(Concat("[GearCollection][", id, "] Dismantle Clicked"));
    MenuManager::Instance()->OpenMenu<DismantleConfirm>(New<GearDismantleMenuData>(
        m_SelectedEntry->Instance(), Bind(this, &GearCollectionMenu::OnDismantleConfirm), m_Slot));
}

void GearCollectionMenu::OnDismantleClickLocked() {
    ShowTooltip(m_DismantleButton, "GearCollect_Dismantle_Inactive");
}

// Runs once the player agrees. The selection is checked again, because it may have changed while
// the question was open.
void GearCollectionMenu::OnDismantleConfirm() {
    engine::Log::Info("[GearCollection] Dismantle Confirmed");
    if (!m_SelectedEntry || !m_SelectedEntry->Instance()) return;
    m_WaitingOnRpc = true;
    // Noted before the request, while the piece can still be asked; `OnDismantleSuccess` uses it
    // to decide whether to empty the worn entry.
    m_DismantleInstanceWasEquipped = m_SelectedEntry->Instance()->IsEquipped();
    MenuManager::Instance()->CloseMenu(TypeOf<DismantleConfirm>());
    QuorAccount::Gear()->DismantleGear(m_SelectedEntry->Instance(), Bind(this, &GearCollectionMenu::OnDismantleSuccess),
                                       Bind(this, &GearCollectionMenu::OnDismantleError));
}

// Removes the piece from view, chooses a new selection and then plays the rewards.
void GearCollectionMenu::OnDismantleSuccess(const Ref<GearServerResponse>& response) {
    engine::Log::Info("[GearCollection] Dismantle Success");
    m_WaitingOnRpc = false;
    if (m_DismantleInstanceWasEquipped)
        m_EquippedEntry->Init(nullptr, m_Slot, Bind(this, &GearCollectionMenu::OnEntryClicked));
    m_DismantleInstanceWasEquipped = false;
    UpdateList();
    Ref<GearEntry> next = m_EquippedEntry;
    // The worn entry is preferred. If it is empty, the first listed entry is taken, and if the
    // list is empty too, null is selected and the panels show the look of no selection.
    if (next->IsEmpty()) {
        const auto listed = m_ScrollItemCache ? m_ScrollItemCache->GetList<GearEntry>() : std::vector<Ref<GearEntry>>();
        next = listed.empty() ? nullptr : listed.front();
    }
    SelectEntry(next);
    Inventory gained;
    // Only positive counts are shown: an answer with 40 of one item and 0 of another displays just
    // the first.
    for (const auto& [id, count] : response->rewards.items) {
        if (count > 0) gained[id] = count;
    }
    const std::vector<Inventory::Entry> pairs(gained.begin(), gained.end());
    RewardSequenceUtil::SelectAndPlaySequenceMenu(
        RewardSequenceMenuData::CreateFullscreenGrid(pairs, nullptr, nullptr));
}

// Both flags are reset, so a later dismantle does not start with the state of this failed one. The
// piece stays listed and selected.
void GearCollectionMenu::OnDismantleError(RPC::ErrorType, int) {
    engine::Log::Info("[GearCollection] Dismantle Error");
    m_WaitingOnRpc = false;
    m_DismantleInstanceWasEquipped = false;
}
