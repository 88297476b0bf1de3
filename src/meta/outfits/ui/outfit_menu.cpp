/*
 * Shows one outfit full screen and lets the player step to another, pick one from a list, zoom,
 * equip it, or open the popup for unlocking and upgrading. The menu holds the current instance and
 * hands it down to the panel, which passes it on to the property widgets and read-outs. Presses
 * travel the other way: widgets call back into the panel, and list items ask the open menu to
 * reload. Account changes arrive as outfit messages, which are listened to only between opening
 * and closing. One motion state decides which presses are accepted at a given moment.
 */
#include "meta/outfits/ui/outfit_menu.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "combat/stats/applied_stats.h"
#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/models/model_viewer.h"
#include "fx/models/vessa_model_viewer_context.h"
#include "fx/music/music_manager.h"
#include "items/exchange/cost_button.h"
#include "items/keys/currency_data.h"
#include "items/keys/key_catalog.h"
#include "items/sets/item_set.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_upgrade_data.h"
#include "meta/outfits/ui/outfit_perk_views.h"
#include "meta/progression/progression_stat_widget.h"
#include "run/battle_context.h"
#include "store/carousel/carousel_presenter.h"
#include "ui/animation/rizev_controller.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(OutfitPropertyWidget) {
    QUOR_FIELDS(m_GrowButton, m_ShrinkButton, m_OnGrow, m_OnShrink, m_OnHide, m_OnShow);
}

QUOR_REGISTER(OutfitAbilityWidget) {
    QUOR_FIELDS(m_AbilityLayout, m_AbilityImage, m_AbilityNameText, m_AbilityDescriptionText, m_NoAbilityLayout);
}

QUOR_REGISTER(OutfitPerksWidget) {
    QUOR_FIELDS(m_InfoButton, m_NormalSizePerkEntry, m_NormalSizePerkContainer, m_ExpandedPerkEntry,
                m_ExpandedPerkContainer);
}

QUOR_REGISTER(OutfitInformationView) {
    type.Abstract();
}

QUOR_REGISTER(OutfitLevelInformationView) {
    QUOR_FIELDS(m_OutfitLevelText, m_OutfitMaxLevelText, m_OutfitMaxLevelLabel);
}

QUOR_REGISTER(OutfitRankInformationView) {
    QUOR_FIELDS(m_OutfitRankText, m_OutfitMaxRankText);
}

QUOR_REGISTER(OutfitPropertiesSubmenu) {
    QUOR_FIELDS(m_OutfitNameText, m_ProgressionStatsContainer, m_OnEquip, m_OnUnlock, m_OnUnlockReady, m_EquipButton,
                m_EquippedObjects, m_NotEquippedObjects, m_UnlockButton, m_UnlockedObjects, m_LockedObjects,
                m_PropertyWidgets, m_InformationViews, m_RankUpNavigationButton, m_UpgradeNavigationButton,
                m_UpgradeButtonBreadcrumb, m_UnlockButtonBreadcrumb, m_RankUpButtonBreadcrumb, m_UpgradeButtonMarker);
}

QUOR_REGISTER(OutfitListItem) {
    QUOR_FIELDS(m_OutfitImage, m_Border, m_LockIcon, m_SelectButton, m_LevelPanel, m_LevelNumber, m_EquippedBanner,
                m_ProgressPanel, m_ProgressIcon, m_ProgressText, m_Breadcrumb);
}

QUOR_REGISTER(OutfitSelectorSubmenu) {
    QUOR_FIELDS(m_OutfitLevelParent, m_OutfitNameText, m_OutfitLevelText, m_OutfitMaxLevelText, m_OutfitMaxLevelLabel,
                m_LockedText, m_ViewButton, m_CenterTargetTransform, m_CarouselPresenter, m_OutfitSelectorContent,
                m_OutfitScrollRect, m_ItemTemplate);
}

QUOR_REGISTER(OutfitMenu) {
    // Blank names pass this check, because a stage or sound may be left out of the menu.
    const auto sound = Data::Validate::String::AssetExists<engine::AudioClip>(Data::Blanks::Allowed);
    QUOR_FIELDS(m_CharacterImage);
    QUOR_FIELD(m_StageAssetName).Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_UnlockNodeName, m_UpgradeNodeName, m_RankUpNodeName, m_EquipModelNodeName, m_EquipStageNodeName,
                m_NextOrPreviousModelNodeName, m_NextOrPreviousStageNodeName, m_ZoomInNodeName, m_ZoomOutNodeName);
    QUOR_FIELD(m_UpgradeOneShotName).Mark(sound);
    QUOR_FIELD(m_RankUpOneShotName).Mark(sound);
    QUOR_FIELDS(m_WhereToFindButton, m_WhereToFindText, m_PreviousOutfitButton, m_NextOutfitButton,
                m_PreviousOutfitBreadcrumb, m_NextOutfitBreadcrumb, m_OnPreviousOutfitSlideOut,
                m_OnPreviousOutfitSlideIn, m_OnNextOutfitSlideOut, m_OnNextOutfitSlideIn, m_OnZoomIn, m_OnZoomOut,
                m_ZoomInButton, m_ZoomOutButton, m_ChangeOutfitButton, m_StatsPanel, m_RightSideWidgets,
                m_BottomWidgets, m_PropertiesSubmenu, m_OutfitSelectorSubmenu);
}

QUOR_ENUM(OutfitMenu::MenuMotionState, None, ZoomedIn, Zooming, Sliding);

namespace {

Ref<AccountOutfits> Outfits() {
    return QuorAccount::Outfits();
}

// Empty slots in an authored list are skipped, so one missing object does not stop the others from
// switching.
void SetAllActive(const std::vector<Ref<engine::SceneObject>>& objects, bool active) {
    for (const Ref<engine::SceneObject>& object : objects) {
        if (object) object->SetActive(active);
    }
}

void SetActive(const Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

bool IsUpgradePopupOpen() {
    return MenuManager::Instance()->IsMenuOpen(TypeOf<OutfitUpgradePopup>());
}

// Gives null when there is no menu manager or it has no such menu to give, so callers must test
// the result before using it.
Ref<OutfitMenu> OpenOutfitMenu() {
    Ref<OutfitMenu> menu;
    return MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(menu) ? menu : nullptr;
}

} // namespace

// Property widgets.

void OutfitPropertyWidget::Awake() {
    // A widget starts out shrunk: the grow button is on show and the shrink button is hidden. Grow
    // and Shrink keep exactly one of the two visible from then on. Either button may be missing.
    if (m_GrowButton) {
        m_GrowButton->RegisterOnActivePressed(Bind(this, &OutfitPropertyWidget::OnGrowClicked));
        m_GrowButton->GetSceneObject()->SetActive(true);
    }
    if (m_ShrinkButton) {
        m_ShrinkButton->RegisterOnActivePressed(Bind(this, &OutfitPropertyWidget::OnShrinkClicked));
        m_ShrinkButton->GetSceneObject()->SetActive(false);
    }
    // Unlike the buttons, the four animations are used without a null test, here and in Show,
    // Hide, Grow and Shrink, so every widget needs all of them assigned.
    for (const Ref<RizevController>& controller : {m_OnGrow, m_OnShrink, m_OnHide, m_OnShow})
        controller->Initialize(GetSceneObject());
    // The object is switched off when the hide animation ends and not when Hide is called,
    // otherwise the animation would never be seen.
    m_OnHide->RegisterActionOnEnd(Bind(this, &OutfitPropertyWidget::OnHidden));
    OnAwoken();
}

void OutfitPropertyWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    for (const Ref<RizevController>& controller : {m_OnGrow, m_OnShrink, m_OnHide, m_OnShow})
        controllers.push_back(controller);
    AddExtraControllers(controllers);
}

// Runs again for every outfit shown, so the instance and both callbacks replace the earlier ones.
// The instance is stored before OnSetup, because the derived widgets read it there.
void OutfitPropertyWidget::Setup(const Ref<OutfitInstance>& instance, ScaleDelegate onGrowButtonClicked,
                                 ScaleDelegate onShrinkButtonClicked) {
    m_Instance = instance;
    m_GrowCallback = std::move(onGrowButtonClicked);
    m_ShrinkCallback = std::move(onShrinkButtonClicked);
    OnSetup();
}

// A press does not grow the widget directly. It asks the panel, which calls Grow on this widget
// and hides its neighbours, so that the layout changes as a whole. Before the first Setup there is
// no callback and the press does nothing.
void OutfitPropertyWidget::OnGrowClicked() {
    if (m_GrowCallback) m_GrowCallback(Ref<OutfitPropertyWidget>(this));
}

void OutfitPropertyWidget::OnShrinkClicked() {
    if (m_ShrinkCallback) m_ShrinkCallback(Ref<OutfitPropertyWidget>(this));
}

void OutfitPropertyWidget::OnHidden() {
    GetSceneObject()->SetActive(false);
}

void OutfitPropertyWidget::Show() {
    // An earlier hide may have switched the object off, so it is switched on before its animation
    // plays.
    GetSceneObject()->SetActive(true);
    m_OnHide->Stop();
    m_OnShow->Play();
    OnShow();
}

void OutfitPropertyWidget::Hide() {
    m_OnShow->Stop();
    m_OnHide->Play();
    OnHide();
}

void OutfitPropertyWidget::Grow() {
    // Growing and shrinking are opposite animations on the same object, so the one that may still
    // be running is stopped before the other starts.
    m_OnShrink->Stop();
    m_OnGrow->Play();
    if (m_GrowButton) m_GrowButton->GetSceneObject()->SetActive(false);
    if (m_ShrinkButton) m_ShrinkButton->GetSceneObject()->SetActive(true);
    OnGrow();
}

void OutfitPropertyWidget::Shrink() {
    m_OnGrow->Stop();
    m_OnShrink->Play();
    if (m_GrowButton) m_GrowButton->GetSceneObject()->SetActive(true);
    if (m_ShrinkButton) m_ShrinkButton->GetSceneObject()->SetActive(false);
    OnShrink();
}

void OutfitAbilityWidget::OnSetup() {
    const Ref<AbilityData> ability = Instance()->Data()->AbilityData();
    // Exactly one of the two layouts is on: an outfit without an ability shows the placeholder and
    // leaves the texts and image below untouched, as they are hidden with their layout.
    SetActive(m_AbilityLayout, static_cast<bool>(ability));
    SetActive(m_NoAbilityLayout, !ability);
    if (!ability) return;
    if (m_AbilityImage) SpriteUtil::SetImageSprite(m_AbilityImage, ability->SpriteName());
    std::string description;
    // The result is not tested. If no description is written, the empty string still goes to the
    // text, so the description of the outfit shown before does not linger.
    Instance()->Data()->TryGetLocalizedAbilityDescription(description);
    SetText(m_AbilityDescriptionText, description);
    SetText(m_AbilityNameText, ability->LocalizedName());
}

void OutfitPerksWidget::OnAwoken() {
    if (m_InfoButton) m_InfoButton->RegisterOnActivePressed(Bind(this, &OutfitPerksWidget::OnInfoClicked));
}

void OutfitPerksWidget::OnSetup() {
    // The factories are made at the first setup and reused for every later outfit. They are
    // created together, so testing one covers both. The two authored entries serve as templates
    // and are hidden.
    if (!m_NormalFactory) {
        SetActive(m_NormalSizePerkEntry ? m_NormalSizePerkEntry->GetSceneObject() : nullptr, false);
        SetActive(m_ExpandedPerkEntry ? m_ExpandedPerkEntry->GetSceneObject() : nullptr, false);
        m_NormalFactory = New<DataToEntryFactory<PerkEntry>>(m_NormalSizePerkEntry, m_NormalSizePerkContainer);
        m_ExpandedFactory = New<DataToEntryFactory<PerkEntry>>(m_ExpandedPerkEntry, m_ExpandedPerkContainer);
    }
    const std::vector<Ref<OutfitPerkSetData>> perks = Instance()->AllPerks();
    // The same perks fill both the normal and the expanded container. A size without a template
    // entry is left unbuilt.
    if (m_NormalSizePerkEntry) m_NormalFactory->Build(perks);
    if (m_ExpandedPerkEntry) m_ExpandedFactory->Build(perks);
}

// Read-outs.

void OutfitLevelInformationView::UpdateView(const OutfitInstance& instance) {
    const int max = AccountOutfits::GetMaxOutfitLevel(*instance.Data());
    SetText(m_OutfitMaxLevelText, std::to_string(max));
    SetText(m_OutfitLevelText, std::to_string(instance.Level()));
    // At the maximum, the level numbers give way to the label. At level 4 of 5 the children are on
    // and the label off; at level 5 it is the reverse.
    const bool atMax = instance.Level() >= max;
    for (const Ref<engine::Transform>& child : GetTransform()->Children()) child->GetSceneObject()->SetActive(!atMax);
    // Set after the loop on purpose: if the label is itself a child of this view, the loop has
    // just switched it off at the maximum, and this line brings it back.
    SetActive(m_OutfitMaxLevelLabel, atMax);
}

void OutfitRankInformationView::UpdateView(const OutfitInstance& instance) {
    SetText(m_OutfitRankText, std::to_string(instance.Rank()));
    SetText(m_OutfitMaxRankText, std::to_string(instance.Data()->MaxRank()));
}

// The panel.

void OutfitPropertiesSubmenu::Awake() {
    for (const Ref<RizevController>& controller : {m_OnEquip, m_OnUnlock, m_OnUnlockReady})
        controller->Initialize(GetSceneObject());
    using Self = OutfitPropertiesSubmenu;
    if (m_EquipButton) {
        // Each button has two handlers: the active press acts, while the inactive press opens a
        // tooltip. SetupEquip and SetupUnlock decide which of them a press reaches.
        m_EquipButton->RegisterOnActivePressed(Bind(this, &Self::OnEquipClicked));
        m_EquipButton->RegisterOnInactivePressed(Bind(this, &Self::OnEquipLockedClicked));
    }
    if (m_UnlockButton) {
        m_UnlockButton->RegisterOnActivePressed(Bind(this, &Self::OnUnlockClicked));
        m_UnlockButton->RegisterOnInactivePressed(Bind(this, &Self::OnUnlockLockedClicked));
    }
    if (m_UpgradeNavigationButton)
        m_UpgradeNavigationButton->RegisterOnActivePressed(Bind(this, &Self::OnUpgradeNavigationClicked));
    if (m_RankUpNavigationButton)
        m_RankUpNavigationButton->RegisterOnActivePressed(Bind(this, &Self::OnRankUpNavigationClicked));
}

void OutfitPropertiesSubmenu::Setup(const Ref<OutfitInstance>& instance) {
    // Every step below reads the stored instance, so it must be replaced first. The grown widget
    // is not reset here, so a widget that was enlarged stays so when the menu moves to another
    // outfit; Open is what resets it.
    m_Instance = instance;
    SetupStats();
    SetupEquip();
    SetupUnlock();
    SetupPropertyWidgets();
    SetupBase();
    SetupBreadcrumbs();
}

void OutfitPropertiesSubmenu::SetupStats() {
    const Ref<OutfitStatData> row = m_Instance->Data()->ProgressionStatData();
    const Ref<AppliedStats> stats = m_Instance->FinalStats();
    if (!m_ProgressionStatsContainer || !row || !stats) return;
    // The preview of the next level needs both a next upgrade and a level below the maximum. At
    // level 3 of 5 the container gets the upgraded stats as well; at level 5 it gets a null
    // pointer and shows the current stats alone.
    const bool preview =
        m_Instance->NextUpgrade() && m_Instance->Level() < AccountOutfits::GetMaxOutfitLevel(*m_Instance->Data());
    // Held in a local reference because Init below receives a plain pointer, which must stay valid
    // for the length of the call.
    const Ref<AppliedStats> upgrade = preview ? m_Instance->UpgradeStats() : nullptr;
    m_ProgressionStatsContainer->Init(*row, *stats, upgrade.Get(), false);
}

void OutfitPropertiesSubmenu::SetupEquip() {
    const bool unlocked = Outfits()->IsOutfitUnlocked(*m_Instance->Data());
    const bool equipped = m_Instance->IsEquipped();
    if (m_EquipButton) m_EquipButton->SetActive(unlocked && !equipped);
    SetAllActive(m_EquippedObjects, equipped);
    SetAllActive(m_NotEquippedObjects, !equipped);
}

void OutfitPropertiesSubmenu::SetupUnlock() {
    const bool unlocked = Outfits()->IsOutfitUnlocked(*m_Instance->Data());
    SetAllActive(m_UnlockedObjects, unlocked);
    SetAllActive(m_LockedObjects, !unlocked);
    // The lists of locked and unlocked objects are switched before this return, so a panel without
    // an unlock button still shows the right state.
    if (!m_UnlockButton) return;
    // The button shows the price that the popup it opens asks; it spends nothing itself, so it offers no exchange.
    if (!unlocked) m_UnlockButton->Initialize(m_Instance->Data()->UnlockCost(), nullptr);
    // A locked outfit that cannot be unlocked yet keeps its button, but inactive, so a press
    // explains itself with a tooltip instead of opening the popup.
    m_UnlockButton->SetActive(Outfits()->IsOutfitUnlockable(*m_Instance->Data()));
}

// Every widget reports to the same two panel methods and passes itself along, which is how OnGrow
// and OnShrink know which one was pressed.
void OutfitPropertiesSubmenu::SetupPropertyWidgets() {
    for (const Ref<OutfitPropertyWidget>& widget : m_PropertyWidgets) {
        if (widget)
            widget->Setup(m_Instance, Bind(this, &OutfitPropertiesSubmenu::OnGrow),
                          Bind(this, &OutfitPropertiesSubmenu::OnShrink));
    }
}

void OutfitPropertiesSubmenu::SetupBase() {
    SetText(m_OutfitNameText, m_Instance->Data()->LocalizedName());
    for (const Ref<OutfitInformationView>& view : m_InformationViews) {
        if (view) view->UpdateView(*m_Instance);
    }
}

void OutfitPropertiesSubmenu::SetupBreadcrumbs() {
    // The breadcrumbs follow the outfit ID, so they must be pointed at the new outfit on each
    // setup. The marker is given no ID and is told to update instead, after the others are set.
    const std::string& id = m_Instance->Data()->ID();
    if (m_UnlockButtonBreadcrumb) m_UnlockButtonBreadcrumb->SetBreadcrumbId(id);
    if (m_RankUpButtonBreadcrumb) m_RankUpButtonBreadcrumb->SetBreadcrumbId(id);
    if (m_UpgradeButtonBreadcrumb) m_UpgradeButtonBreadcrumb->SetOutfit(id);
    if (m_UpgradeButtonMarker) m_UpgradeButtonMarker->ForceUpdate();
}

void OutfitPropertiesSubmenu::Open() {
    // Brings the panel back to its starting layout, every widget visible and shrunk, whatever was
    // enlarged or hidden when the menu was last closed. The menu calls this when it opens, but not
    // when it moves to another outfit.
    m_GrownWidget = nullptr;
    for (const Ref<OutfitPropertyWidget>& widget : m_PropertyWidgets) {
        if (!widget) continue;
        widget->Show();
        widget->Shrink();
    }
}

void OutfitPropertiesSubmenu::OnGrow(const Ref<OutfitPropertyWidget>& widget) {
    // A repeated press on the grown widget would restart its animation, so it is ignored. With
    // widgets A, B and C, pressing A records A, grows it and hides B and C; shrinking A later
    // shows B and C again and clears the record.
    if (m_GrownWidget == widget) return;
    m_GrownWidget = widget;
    widget->Grow();
    for (const Ref<OutfitPropertyWidget>& other : m_PropertyWidgets) {
        if (other && other != widget) other->Hide();
    }
}

void OutfitPropertiesSubmenu::OnShrink(const Ref<OutfitPropertyWidget>& widget) {
    // Only the recorded widget may shrink, since the neighbours are brought back on the strength
    // of it.
    if (m_GrownWidget != widget) return;
    widget->Shrink();
    for (const Ref<OutfitPropertyWidget>& other : m_PropertyWidgets) {
        if (other && other != widget) other->Show();
    }
    m_GrownWidget = nullptr;
}

void OutfitPropertiesSubmenu::OnEquipClicked() {
    // The outfit is equipped before SetupEquip asks whether it is. The panel has to refresh its
    // buttons itself, because the menu answers the equip message with animations only.
    Outfits()->EquipOutfit(m_Instance->Data());
    SetupEquip();
    m_OnEquip->Play();
}

void OutfitPropertiesSubmenu::OnEquipLockedClicked() {
    OpenOutfitTooltip(m_EquipButton->GetTransform(), "OutfitEquipLocked");
}

void OutfitPropertiesSubmenu::OnUnlockLockedClicked() {
    OpenOutfitTooltip(m_UnlockButton->GetTransform(), "OutfitUnlockLocked");
}

void OutfitPropertiesSubmenu::OpenUpgradePopup(OutfitUpgradePopupTab tab) {
    // The popup returns nothing here. What the player does in it comes back through the outfit
    // messages, which the menu passes on to OnOutfitUnlocked and OnUpgradeComplete below.
    MenuManager::Instance()->OpenMenu<OutfitUpgradePopup>(New<OutfitUpgradePopupData>(m_Instance, tab));
}

void OutfitPropertiesSubmenu::OnOutfitUnlocked(const Ref<OutfitInstance>& instance) {
    // The locked instance shown so far is replaced by the unlocked one, so everything that reads
    // the instance is filled again, the property widgets included. The breadcrumbs go by the
    // outfit ID, which is the same for both.
    m_Instance = instance;
    m_OnUnlock->Play();
    SetupStats();
    SetupEquip();
    SetupUnlock();
    SetupPropertyWidgets();
    SetupBase();
}

// Serves upgrades and rank-ups alike: the level and rank read-outs are both among the views that
// SetupBase updates, and SetupStats moves the preview one level on.
void OutfitPropertiesSubmenu::OnUpgradeComplete(const Ref<OutfitInstance>& instance) {
    m_Instance = instance;
    SetupBase();
    SetupStats();
}

// The selector.

const std::array<const std::type_info*, 1> OutfitListItem::CURRENCY_ITEM_TYPES{&typeid(CurrencyData)};

bool OutfitListItem::IsCurrencItem(const Object& item) {
    // Compares the exact run-time type, so an item whose class derives from a listed type does not
    // count as a currency. Such a class needs its own entry in the array.
    return std::ranges::any_of(CURRENCY_ITEM_TYPES, [&](const std::type_info* type) { return typeid(item) == *type; });
}

void OutfitListItem::Awake() {
    if (m_SelectButton) m_SelectButton->RegisterOnActivePressed(Bind(this, &OutfitListItem::OnClicked));
}

void OutfitListItem::Initialize(const Ref<OutfitData>& outfitData) {
    // Used both for a new item and by Refresh, so it must leave nothing over from an earlier
    // state. It clears the border without touching the selection flag, from which Refresh draws
    // the border again.
    SetActive(m_Border, false);
    const Ref<OutfitVisData> visuals = outfitData->VisData();
    if (m_OutfitImage && visuals) SpriteUtil::SetImageSprite(m_OutfitImage, visuals->PreviewImageRaw());
    // A locked outfit gets an instance too, so the level and the cost can be read below without a
    // null test.
    m_OutfitInstance = Outfits()->GetInstanceOrLocked(outfitData);
    const bool unlocked = Outfits()->IsOutfitUnlocked(*outfitData);
    SetActive(m_LockIcon, !unlocked);
    SetActive(m_LevelPanel, unlocked);
    SetText(m_LevelNumber, std::to_string(m_OutfitInstance->Level()));
    SetActive(m_EquippedBanner, unlocked && m_OutfitInstance->IsEquipped());
    // Must come before ShowProgress. For a locked outfit the panel is switched off here and comes
    // back on only when an item to show is found.
    SetActive(m_ProgressPanel, unlocked);
    ShowProgress(unlocked);
    if (m_Breadcrumb) m_Breadcrumb->SetBreadcrumbId(outfitData->ID());
}

// The first item of the next step's price that is no currency: owned, a slash and needed.
void OutfitListItem::ShowProgress(bool upgrade) {
    Ref<IItemSet> cost;
    if (upgrade) {
        // The cost belongs to the level being reached. An outfit at level 3 has level 4 as its
        // next upgrade, and the cost asked of that row is the price of going from 3 to 4. On the
        // last level there is no next row, so no cost is read.
        if (const Ref<IOutfitUpgradeData> next = m_OutfitInstance->NextUpgrade()) cost = next->GetNextUpgradeCost();
    } else {
        cost = m_OutfitInstance->Data()->UnlockCost();
    }
    if (!cost) return;
    Inventory items;
    cost->GetItems(items);
    for (const auto& [id, quantity] : items) {
        Ref<ItemData> item;
        // Entries with no positive quantity, IDs unknown to the catalog and currencies are passed
        // over. The order matters: the item is filled in by the catalog lookup, so it may be used
        // only after that has succeeded.
        if (quantity <= 0 || !KeyCatalog::TryGetFromCatalog(id, item) || IsCurrencItem(*item)) continue;
        // With 12 held and 20 needed the text reads 12/20. The held count is not capped, so 25
        // held reads 25/20.
        SetText(m_ProgressText, Format("{0}/{1}", QuorAccount::Inventory()->GetKeyQuantity(id), quantity));
        if (m_ProgressIcon) SpriteUtil::SetImageSprite(m_ProgressIcon, item->PrimaryImageRaw());
        if (!upgrade) SetActive(m_ProgressPanel, true);
        return;
    }
}

void OutfitListItem::Select() {
    SetActive(m_Border, true);
    m_Selected = true;
}

void OutfitListItem::Deselect() {
    SetActive(m_Border, false);
    m_Selected = false;
}

void OutfitListItem::Refresh() {
    if (!m_OutfitInstance) {
        engine::Log::Warning(
            "[OutfitListItem] m_OutfitInstance is null. It is expected to always have a value, or create one.");
        SetActive(m_LevelPanel, false);
        SetActive(m_EquippedBanner, false);
        SetActive(m_ProgressPanel, false);
        return;
    }
    // Filling the item again picks up a new level, lock or equip state. It also clears the border,
    // which is why a selected item is selected once more afterwards.
    Initialize(Cast<OutfitData>(m_OutfitInstance->Data()));
    if (m_Selected) Select();
}

void OutfitListItem::OnClicked() {
    // The item does not select itself. It asks the menu to reload with its outfit, and the menu,
    // being in selection mode, opens the selector again, which refreshes all items and moves the
    // selection. Pressing the selected item would repeat all that for nothing.
    if (m_Selected) return;
    if (const Ref<OutfitMenu> menu = OpenOutfitMenu()) menu->Reload(m_OutfitInstance);
}

void OutfitSelectorSubmenu::Awake() {
    // The template is only copied, never filled, so it stays hidden. Each copy is switched on once
    // it shows its outfit.
    if (m_ItemTemplate) m_ItemTemplate->GetSceneObject()->SetActive(false);
    if (m_ViewButton) m_ViewButton->RegisterOnActivePressed(Bind(this, &OutfitSelectorSubmenu::OnViewClicked));
    if (m_OutfitScrollRect) m_OutfitScrollRect->GetSceneObject()->SetActive(true);
}

void OutfitSelectorSubmenu::OnViewClicked() {
    if (const Ref<OutfitMenu> menu = OpenOutfitMenu()) menu->ExitSelectionMode();
}

void OutfitSelectorSubmenu::Open(const Ref<OutfitInstance>& outfit) {
    // The items are made at the first opening, one for each outfit row, and kept. Later openings,
    // including each reload in selection mode, only refresh them.
    if (!m_OutfitListItems.empty()) {
        for (const Ref<OutfitListItem>& item : m_OutfitListItems) item->Refresh();
    } else if (m_ItemTemplate && m_OutfitSelectorContent) {
        for (const Ref<OutfitData>& row : OutfitDB::GetValues()) {
            const Ref<OutfitListItem> item = engine::Instantiate(m_ItemTemplate, m_OutfitSelectorContent);
            if (!item) continue;
            item->GetSceneObject()->SetName(row->ID());
            item->Initialize(row);
            item->GetSceneObject()->SetActive(true);
            // Added to the carousel and to the list in the same pass, and skipped for both when a
            // copy fails, so that an index into the list is also the index in the carousel.
            // SelectOutfit relies on this when it navigates.
            if (m_CarouselPresenter) m_CarouselPresenter->AddItem(item->GetSceneObject());
            m_OutfitListItems.push_back(item);
        }
    }
    SelectOutfit(outfit);
}

void OutfitSelectorSubmenu::DeselectOutfits() {
    for (const Ref<OutfitListItem>& item : m_OutfitListItems) item->Deselect();
}

void OutfitSelectorSubmenu::SelectOutfit(const Ref<OutfitInstance>& outfit) {
    // Clearing all items first keeps at most one selected, even when the outfit asked for has no
    // item in the list.
    DeselectOutfits();
    m_SelectedOutfit = outfit;
    SetActive(m_OutfitLevelParent, false);
    SetActive(m_OutfitMaxLevelLabel, false);
    SetActive(m_LockedText, false);
    const bool unlocked = Outfits()->IsOutfitUnlocked(*outfit->Data());
    // Exactly one of the three is shown, and the maximum is tested first: an outfit at level 5 of
    // 5 shows the label, an unlocked one at level 3 shows its level, and a locked one below its
    // maximum shows the locked text.
    if (outfit->IsMaxLevel()) {
        SetActive(m_OutfitMaxLevelLabel, true);
    } else if (unlocked) {
        SetActive(m_OutfitLevelParent, true);
    } else {
        SetActive(m_LockedText, true);
    }
    SetText(m_OutfitNameText, outfit->Data()->LocalizedName());
    SetText(m_OutfitMaxLevelText, std::to_string(AccountOutfits::GetMaxOutfitLevel(*outfit->Data())));
    SetText(m_OutfitLevelText, std::to_string(outfit->Level()));
    for (int index = 0; index < CountOf(m_OutfitListItems); ++index) {
        // The outfits are compared by their data, not by instance, because each item fetched an
        // instance of its own, which need not be the object passed in.
        if (m_OutfitListItems[index]->Outfit()->Data() != outfit->Data()) continue;
        m_OutfitListItems[index]->Select();
        if (m_CarouselPresenter) m_CarouselPresenter->NavigateTo(index);
        break;
    }
}

// The menu.

void OutfitMenu::Log(std::string_view message) const {
    engine::Log::Info(Concat("[OutfitMenu] ", message));
}

void OutfitMenu::Awake() {
    FullscreenMenuT::Awake();
    using Self = OutfitMenu;
    for (const Ref<RizevController>& controller :
         {m_OnZoomIn, m_OnZoomOut, m_OnPreviousOutfitSlideOut, m_OnPreviousOutfitSlideIn, m_OnNextOutfitSlideOut,
          m_OnNextOutfitSlideIn})
        controller->Initialize(GetSceneObject());
    if (m_PreviousOutfitButton) m_PreviousOutfitButton->RegisterOnActivePressed(Bind(this, &Self::OnPreviousPressed));
    if (m_NextOutfitButton) m_NextOutfitButton->RegisterOnActivePressed(Bind(this, &Self::OnNextPressed));
    if (m_ZoomInButton) m_ZoomInButton->RegisterOnActivePressed(Bind(this, &Self::OnZoomInPressed));
    if (m_ZoomOutButton) m_ZoomOutButton->RegisterOnActivePressed(Bind(this, &Self::OnZoomOutPressed));
    if (m_ChangeOutfitButton) m_ChangeOutfitButton->RegisterOnActivePressed(Bind(this, &Self::OnChangeOutfitPressed));
    if (m_WhereToFindButton) m_WhereToFindButton->RegisterOnActivePressed(Bind(this, &Self::OnWhereToFindPressed));
    // Zooming ends only when its animation does. A press on zoom in takes the state from None to
    // Zooming and, at the end, to ZoomedIn; zooming out goes through Zooming back to None. Until
    // then the zoom and step buttons are ignored.
    m_OnZoomIn->RegisterActionOnEnd(Bind(this, [this] { m_MotionState = MenuMotionState::ZoomedIn; }));
    m_OnZoomOut->RegisterActionOnEnd(Bind(this, [this] { m_MotionState = MenuMotionState::None; }));
}

void OutfitMenu::OnOpen(const Ref<OutfitInstance>& instance) {
    Log(Concat("OnOpen: ", instance->Data()->ID()));
    // With a single outfit both arrows would lead back to it, so they are hidden.
    const bool several = OutfitDB::GetCount() > 1;
    SetActive(m_PreviousOutfitButton ? m_PreviousOutfitButton->GetSceneObject() : nullptr, several);
    SetActive(m_NextOutfitButton ? m_NextOutfitButton->GetSceneObject() : nullptr, several);
    // Stored before the model, the tooltip text and the arrow breadcrumbs are set up, as all of
    // them read it.
    m_OutfitInstance = instance;
    SetActive(m_StatsPanel, true);
    SetActive(m_OutfitSelectorSubmenu->GetSceneObject(), false);
    // The close button works while zoomed in, so the last state may still be there when the menu
    // opens again. Left as it was, it would block the arrows and zooming in.
    m_MotionState = MenuMotionState::None;
    PushModelContext();
    m_PropertiesSubmenu->Setup(instance);
    m_PropertiesSubmenu->Open();
    UpdateWhereToFind();
    UpdateStepBreadcrumbs();
    using Self = OutfitMenu;
    OutfitMessage::RegisterAction(OutfitMessage::Type::Unlock, Bind(this, &Self::OnOutfitUnlocked));
    OutfitMessage::RegisterAction(OutfitMessage::Type::Upgrade, Bind(this, &Self::OnOutfitUpgraded));
    OutfitMessage::RegisterAction(OutfitMessage::Type::RankUp, Bind(this, &Self::OnOutfitRankedUp));
    OutfitMessage::RegisterAction(OutfitMessage::Type::Equip, Bind(this, &Self::OnOutfitEquipped));
}

void OutfitMenu::OnClosed() {
    // Mirrors OnOpen: the model context is popped and each of the four actions is deregistered. An
    // action added there needs its pair here, or it would go on reaching a closed menu.
    PopModelContext();
    using Self = OutfitMenu;
    OutfitMessage::DeregisterAction(OutfitMessage::Type::Unlock, Bind(this, &Self::OnOutfitUnlocked));
    OutfitMessage::DeregisterAction(OutfitMessage::Type::Upgrade, Bind(this, &Self::OnOutfitUpgraded));
    OutfitMessage::DeregisterAction(OutfitMessage::Type::RankUp, Bind(this, &Self::OnOutfitRankedUp));
    OutfitMessage::DeregisterAction(OutfitMessage::Type::Equip, Bind(this, &Self::OnOutfitEquipped));
}

// The hero is shown in a menu loadout of the outfit on show, so that its own hero row is the one shown.
void OutfitMenu::PushModelContext() {
    // The earlier context goes first, so the menu has at most one on the viewer, however often the
    // model changes.
    PopModelContext();
    const auto context = New<VessaModelViewerContext>(Loadout::Create(m_OutfitInstance, Loadout::Type::Menu),
                                                      m_StageAssetName, m_CharacterImage);
    context->SetForceReload(true);
    context->SetAnimationOrNodeName("Idle");
    context->SetStageNodeName("ZoomOutIdle");
    // On this return no context is stored, and PlayNodes then does nothing. The rest of the menu
    // works without the model.
    if (context->ModelAssetName().empty() || !m_CharacterImage) {
        return Core::DebugUtil::LogOnce("[OutfitMenu] The hero row names no model view, so her picture stays hidden");
    }
    m_ModelContext = context;
    Director::GetOrCreate<ModelViewer>()->Push(context, Bind(this, &OutfitMenu::ShowCharacter));
}

void OutfitMenu::PopModelContext() {
    // Clearing the context makes a second call harmless, which matters because both closing and
    // pushing call this. The viewer is looked up without creating it, so closing the menu does not
    // bring one into being just to pop from it.
    if (!m_ModelContext) return;
    if (const auto viewer = Director::Get<ModelViewer>()) viewer->Pop(m_ModelContext);
    m_ModelContext = nullptr;
}

void OutfitMenu::ShowCharacter() {
    if (m_CharacterImage) m_CharacterImage->GetSceneObject()->SetActive(true);
}

void OutfitMenu::UpdateWhereToFind() {
    const Ref<OutfitVisData> visuals = m_OutfitInstance->Data()->VisData();
    // An outfit without visuals gets an empty text, which removes the hint of the outfit shown
    // before.
    SetText(m_WhereToFindText, visuals ? visuals->LocalizedWhereToFind() : std::string());
}

int OutfitMenu::CurrentIndex() const {
    const auto& rows = OutfitDB::GetValues();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Matches the row object itself. An outfit that is not in the table gives -1, which the
        // callers turn into a step to the first or the last row.
        if (rows[i].Get() == m_OutfitInstance->Data().Get()) return i;
    }
    return -1;
}

void OutfitMenu::UpdateStepBreadcrumbs() {
    const int count = OutfitDB::GetCount();
    if (count == 0) return;
    const int index = CurrentIndex();
    // Both directions wrap around. With 4 outfits, index 3 has 0 as next, and index 0 has 3 as
    // previous. An index of -1 gives 0 and 3. Step works out its target in the same way, so change
    // both together, or an arrow will carry the breadcrumb of an outfit it does not lead to.
    const int next = index + 1 >= count ? 0 : index + 1;
    const int previous = index - 1 < 0 ? count - 1 : index - 1;
    if (m_NextOutfitBreadcrumb) m_NextOutfitBreadcrumb->SetBreadcrumbId(OutfitDB::GetAtIndex(next)->ID());
    if (m_PreviousOutfitBreadcrumb) m_PreviousOutfitBreadcrumb->SetBreadcrumbId(OutfitDB::GetAtIndex(previous)->ID());
}

// The slide animations are played for their look; the switch does not wait for their end, so a scenario or a test sees
// the new outfit in the frame of the press.
void OutfitMenu::Step(int direction) {
    // Stepping is refused while zooming or zoomed in, so a switch starts from the normal view.
    if (m_MotionState != MenuMotionState::None) return;
    const bool next = direction > 0;
    Log(next ? "Next pressed" : "Previous pressed");
    m_MotionState = MenuMotionState::Sliding;
    (next ? m_OnNextOutfitSlideOut : m_OnPreviousOutfitSlideOut)->Play();
    const int count = OutfitDB::GetCount();
    const int index = CurrentIndex();
    const int target = next ? (index + 1 >= count ? 0 : index + 1) : (index - 1 < 0 ? count - 1 : index - 1);
    Log(Concat(next ? "Next Slide Out End, switching from index " : "Previous Slide Out End, switching from index ",
               index, " to index ", target));
    Reload(Outfits()->GetInstanceOrLocked(OutfitDB::GetAtIndex(target)));
    (next ? m_OnNextOutfitSlideIn : m_OnPreviousOutfitSlideIn)->Play();
    Log(next ? "Next Slide In End" : "Previous Slide In End");
    m_MotionState = MenuMotionState::None;
    // Played after Reload, because that may have replaced the model context; nodes set on the old
    // one would be lost with it.
    PlayNodes(m_NextOrPreviousModelNodeName, m_NextOrPreviousStageNodeName);
}

void OutfitMenu::PlayNodes(const std::string& modelNode, const std::string& stageNode) {
    // An empty name leaves that half alone, so callers pass an empty argument to move just the
    // model or just the stage.
    if (!m_ModelContext) return;
    if (!modelNode.empty()) {
        Log(Concat("Play Next/Prev Model Anim: ", modelNode));
        m_ModelContext->SetAnimationOrNodeName(modelNode);
        m_ModelContext->UpdateModelAnimation();
    }
    if (!stageNode.empty()) {
        Log(Concat("Play Next/Prev Stage Anim: ", stageNode));
        m_ModelContext->SetStageNodeName(stageNode);
        m_ModelContext->UpdateStageAnimation();
    }
}

void OutfitMenu::Reload(const Ref<OutfitInstance>& instance) {
    Log(Concat("Reload: ", instance->Data()->ID()));
    // Compared before the instance is replaced, since afterwards both sides would be the same
    // outfit. Outfits that share a ToonID keep the model already shown and skip building a new
    // context.
    const bool newModel =
        Cast<OutfitData>(instance->Data())->ToonID() != Cast<OutfitData>(m_OutfitInstance->Data())->ToonID();
    m_OutfitInstance = instance;
    if (newModel) PushModelContext();
    // Only the part on show is filled. The panel therefore still holds the earlier outfit while
    // the selector is open, and is brought up to date by the reload in ExitSelectionMode.
    if (IsInSelectionSubMenu()) {
        m_OutfitSelectorSubmenu->Open(instance);
    } else {
        m_PropertiesSubmenu->Setup(instance);
    }
    UpdateWhereToFind();
    UpdateStepBreadcrumbs();
}

bool OutfitMenu::IsInSelectionSubMenu() const {
    // There is no separate flag: whether the selector is active in the scene is the mode. Code
    // that switches the selector on or off thereby also changes what Reload, the close button and
    // the escape button do.
    return m_OutfitSelectorSubmenu->GetSceneObject()->ActiveInHierarchy();
}

void OutfitMenu::OnChangeOutfitPressed() {
    SetActive(m_StatsPanel, false);
    SetActive(m_RightSideWidgets, false);
    SetActive(m_BottomWidgets, false);
    SetActive(m_OutfitSelectorSubmenu->GetSceneObject(), true);
    m_OutfitSelectorSubmenu->Open(m_OutfitInstance);
}

void OutfitMenu::ExitSelectionMode() {
    SetActive(m_StatsPanel, true);
    SetActive(m_RightSideWidgets, true);
    SetActive(m_BottomWidgets, true);
    // The selector must be off before the reload below, or Reload would take it for the part on
    // show and leave the panel with the old outfit.
    SetActive(m_OutfitSelectorSubmenu->GetSceneObject(), false);
    if (const Ref<OutfitInstance>& selected = m_OutfitSelectorSubmenu->SelectedOutfit()) Reload(selected);
}

void OutfitMenu::OnZoomInPressed() {
    // Zooming in starts only from None and zooming out only from ZoomedIn, so a second press
    // during the animation cannot reverse it halfway.
    if (m_MotionState != MenuMotionState::None) return;
    m_MotionState = MenuMotionState::Zooming;
    m_OnZoomOut->Stop();
    m_OnZoomIn->Play();
    // The model part is left empty, so the zoom moves the stage and does not interrupt what the
    // model is playing.
    if (!m_ZoomInNodeName.empty()) PlayNodes({}, m_ZoomInNodeName);
}

void OutfitMenu::OnZoomOutPressed() {
    if (m_MotionState != MenuMotionState::ZoomedIn) return;
    m_MotionState = MenuMotionState::Zooming;
    m_OnZoomIn->Stop();
    m_OnZoomOut->Play();
    if (!m_ZoomOutNodeName.empty()) PlayNodes({}, m_ZoomOutNodeName);
}

bool OutfitMenu::CloseOnEscapeButton() const {
    // During a slide or a zoom animation the escape button may not close the menu, as the view is
    // between two states.
    return m_MotionState == MenuMotionState::None || m_MotionState == MenuMotionState::ZoomedIn;
}

void OutfitMenu::OnCloseOnEscapeButton() {
    // Each press goes back by one layer: out of the zoom, then out of the selector, then out of
    // the menu. From a zoomed-in panel it takes one press to zoom out and, once that has ended, a
    // second one to close.
    if (m_MotionState == MenuMotionState::ZoomedIn) return OnZoomOutPressed();
    if (IsInSelectionSubMenu()) return ExitSelectionMode();
    CloseMenu();
}

void OutfitMenu::CloseClicked() {
    // The close button knows two layers only and skips the zoom, so it closes a zoomed-in panel at
    // once.
    if (IsInSelectionSubMenu()) return ExitSelectionMode();
    CloseMenu();
}

void OutfitMenu::OnWhereToFindPressed() {
    const BaseOutfitData& outfit = *m_OutfitInstance->Data();
    auto tooltip = New<Tooltip>();
    tooltip->TitleLocKey = "TXT_Outfit_WhereToFindTitle";
    tooltip->DescLocKey = outfit.VisData() ? outfit.VisData()->WhereToFindLoc() : std::string();
    if (const Ref<IItemSet> cost = outfit.UnlockCost()) {
        Inventory items;
        cost->GetItems(items);
        for (const auto& [id, quantity] : items) {
            // The picture is that of the first cost item the catalog knows. Currencies count here,
            // unlike in the progress display of the list. Without a cost, or with no known item in
            // it, the tooltip has no picture.
            Ref<ItemData> item;
            if (!KeyCatalog::TryGetFromCatalog(id, item)) continue;
            tooltip->SetPrimaryImageRaw(item->PrimaryImageRaw());
            break;
        }
    }
    TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(m_WhereToFindButton->GetTransform(), tooltip, false));
}

// What happens to outfits anywhere.

// The panel takes the unlocked instance even without an unlock node: otherwise an outfit unlocked in the popup would
// still show as locked, with its unlock button, until the menu is reloaded.
void OutfitMenu::OnOutfitUnlocked(const Ref<OutfitInstance>& instance) {
    // Compared by data, because an unlock may bring a different instance of the same outfit. A
    // message about another outfit changes nothing here.
    if (instance->Data() != m_OutfitInstance->Data()) return;
    m_OutfitInstance = instance;
    if (!m_UnlockNodeName.empty()) PlayNodes(m_UnlockNodeName, {});
    m_PropertiesSubmenu->OnOutfitUnlocked(instance);
}

void OutfitMenu::OnOutfitUpgraded(const Ref<OutfitInstance>& instance) {
    // Upgrades and rank-ups share one routine, and a new message replaces the one still waiting.
    // Going from level 3 to 4 to 5 inside the popup thus plays one effect after it closes, with
    // the instance of the last message.
    m_OutfitUpgradeViewUpdate.Stop();
    m_OutfitUpgradeViewUpdate = StartRoutine(ChangeView(instance, m_UpgradeOneShotName, m_UpgradeNodeName));
}

void OutfitMenu::OnOutfitRankedUp(const Ref<OutfitInstance>& instance) {
    m_OutfitUpgradeViewUpdate.Stop();
    m_OutfitUpgradeViewUpdate = StartRoutine(ChangeView(instance, m_RankUpOneShotName, m_RankUpNodeName));
}

void OutfitMenu::OnOutfitEquipped(const Ref<OutfitInstance>&) {
    // Only the animations are played, whichever outfit was equipped; the equip button has
    // refreshed the panel by itself.
    PlayNodes(m_EquipModelNodeName, m_EquipStageNodeName);
}

Routine OutfitMenu::ChangeView(Ref<OutfitInstance> instance, std::string oneShot, std::string node) {
    // The effects wait until the popup no longer covers the menu. The arguments are taken by value
    // because the routine outlives the call that started it, and a reference to the message's
    // instance could be gone by the time it resumes.
    co_await WaitWhile(&IsUpgradePopupOpen);
    // Tested after the wait, because the menu may have moved to another outfit in the meantime,
    // and its panel must not be filled with this one.
    if (instance->Data() == m_OutfitInstance->Data()) {
        m_OutfitInstance = instance;
        m_PropertiesSubmenu->OnUpgradeComplete(instance);
    }
    if (const Ref<MusicManager> music = MusicManager::Instance()) music->PlayOneShot(oneShot);
    // Only the model node is played, on whatever context is current after the wait.
    if (!node.empty()) PlayNodes(node, {});
}
