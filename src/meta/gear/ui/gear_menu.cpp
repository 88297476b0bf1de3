/*
 * Draws the gear screen from the account's equipped gear and outfit. Opening the menu and
 * returning to it both run one refresh, which has the slot widgets redraw themselves, works out
 * stats from a fresh loadout and pushes a character model to the shared ModelViewer. The menu
 * keeps the pushed context so that it can pop it before the next push and when it is backgrounded
 * or closed. A slot widget also redraws alone when the status of its own feature changes, and
 * remembers the piece it last showed to tell whether a new one has been put on.
 */
#include "meta/gear/ui/gear_menu.h"

#include "account/quor_account.h"
#include "combat/stats/applied_stats.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "fx/filters/so_graphic_filter.h"
#include "fx/models/model_viewer.h"
#include "fx/models/vessa_model_viewer_context.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/ui_feature_controller.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/ui/gear_collection_menu.h"
#include "meta/gear/ui/gear_fusion_menu.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/ui/outfit_menu.h"
#include "meta/progression/stat_upgrade_burst.h"
#include "run/battle_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(GearSlotWidget) {
    // A blank ID passes validation, so code that uses the slot's row must allow for there being
    // none, as Init does before it reads the empty icon.
    QUOR_FIELD(m_SlotID).Mark(Data::Validate::String::ForeignKey<GearSlotDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_NoRarityFilter, m_LockedState, m_UnlockedState, m_EmptyState, m_EquippedState, m_LevelText,
                m_SelectButton, m_LockedButton, m_EquipmentIcon, m_EquipmentBGIcon, m_NewEffect, m_EmptyIcon,
                m_RarityGraphics);
}

QUOR_REGISTER(GearMenu) {
    QUOR_FIELDS(m_CraftButton, m_OutfitsButton, m_CharacterImage);
    QUOR_FIELD(m_StageName).Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_Widgets, m_StatWidgets);
}

// A slot.

void GearSlotWidget::Awake() {
    if (m_SelectButton) m_SelectButton->RegisterOnActivePressed(Bind(this, &GearSlotWidget::OnClick));
    if (m_LockedButton) m_LockedButton->RegisterOnActivePressed(Bind(this, &GearSlotWidget::OnLockedClick));
    // May be null: Init then treats the slot as unlocked, and feature messages are ignored.
    m_UIFeatureController = GetComponent<UIFeatureController>();
    // Registered from Awake to OnDestroy rather than while enabled, so a status change still
    // reaches a widget that is switched off. OnDestroy has to pass the same type and method to
    // take it out again.
    FeatureMessage::RegisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                   Bind(this, &GearSlotWidget::OnFeatureStatusChanged));
}

void GearSlotWidget::OnDestroy() {
    FeatureMessage::DeregisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                     Bind(this, &GearSlotWidget::OnFeatureStatusChanged));
}

void GearSlotWidget::OnEnable() {
    if (const auto marker = GetComponent<UIBreadcrumbBehaviour>()) marker->ForceUpdate();
}

// Needs both services and answers false without either, even for states that would read the
// markers alone.
bool GearSlotWidget::GetState(std::string_view stateName) const {
    const Ref<AccountBreadcrumbs> markers = Director::Get<AccountBreadcrumbs>();
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    if (!markers || !gear) return false;
    // Asks about the worn piece itself, so an empty slot is not "Available", whatever the slot's
    // tag says.
    if (stateName == Breadcrumb::AvailableStateName) {
        const Ref<GearInstance> worn = gear->GetEquippedGear(SlotData().Get());
        return worn && markers->GetCustomState(worn->BreadcrumbID(), stateName);
    }
    return markers->GetCustomTagState(BreadcrumbUtility::GetGearSlotTag(m_SlotID), stateName);
}

Ref<GearSlotData> GearSlotWidget::SlotData() const {
    return GearSlotDB::GetOrDefault(m_SlotID);
}

void GearSlotWidget::ApplyRarityFilter(const std::string& filterID) {
    for (const Ref<engine::Image>& graphic : m_RarityGraphics) {
        if (graphic) GraphicFilter::Instance()->TryApplyTo(filterID, graphic);
    }
}

// Picks one of three looks in a fixed order: locked, then empty, then equipped. The first two
// return early and leave m_LastEquipped and m_FirstInit as they were, so only a pass that really
// shows a piece counts for spotting a change.
void GearSlotWidget::Init() {
    Ref<AccountGear> gear;
    if (!Director::TryGet(gear)) return;
    if (const auto marker = GetComponent<UIBreadcrumbBehaviour>()) marker->ForceUpdate();
    // Used for locked and empty slots, so that the graphics do not keep the rarity look of a piece
    // shown earlier.
    const std::string neutral = m_NoRarityFilter ? m_NoRarityFilter->Name() : GraphicFilter::DEFAULT_RARITY;
    const auto show = [](const Ref<engine::SceneObject>& object, bool active) {
        if (object) object->SetActive(active);
    };
    // Tested before the worn piece is looked up, so a locked slot shows as locked even if
    // something is equipped in it.
    if (m_UIFeatureController && m_UIFeatureController->IsLocked()) {
        show(m_LockedState, true);
        show(m_UnlockedState, false);
        return ApplyRarityFilter(neutral);
    }
    show(m_LockedState, false);
    show(m_UnlockedState, true);
    const Ref<GearSlotData> slot = SlotData();
    const Ref<GearInstance> worn = gear->GetEquippedGear(slot.Get());
    if (!worn) {
        show(m_EquippedState, false);
        show(m_EmptyState, true);
        ApplyRarityFilter(neutral);
        if (slot) SpriteUtil::SetImageSprite(m_EmptyIcon, slot->EmptySlotIcon());
        return;
    }
    show(m_EquippedState, true);
    show(m_EmptyState, false);
    // Compares with the piece shown last time. If the passes show A, A, B, B, the flag is false,
    // false, true, false: the first is held back by m_FirstInit, and the last clears the effect
    // again. Must run before m_LastEquipped is overwritten below.
    m_GearChanged = worn != m_LastEquipped && !m_FirstInit;
    show(m_NewEffect, m_GearChanged);
    const Ref<GearData> row = worn->GearData();
    LocUtil::LocalizeAndAssignText(m_LevelText, "LevelReadout", worn->Level());
    SpriteUtil::SetImageSprite(m_EquipmentIcon, row->PrimaryImageRaw());
    // The name is tested first, so a row without a background never asks for the image. The icon
    // object is switched off in that case, or the previous piece's background would stay visible.
    const bool background = !row->BackgroundImageRaw().empty() && row->BackgroundImage();
    if (m_EquipmentBGIcon) {
        if (background) SpriteUtil::SetImageSprite(m_EquipmentBGIcon, row->BackgroundImageRaw());
        m_EquipmentBGIcon->GetSceneObject()->SetActive(background);
    }
    if (m_EquipmentIcon) m_EquipmentIcon->GetSceneObject()->SetActive(true);
    if (const Ref<GearRarityData> rarity = row->Rarity()) ApplyRarityFilter(rarity->GraphicFilterID());
    m_LastEquipped = worn;
    m_FirstInit = false;
}

void GearSlotWidget::OnClick() {
    MenuManager::Instance()->OpenMenu<GearCollectionMenu>(New<GearCollectionData>(SlotData()));
}

void GearSlotWidget::OnLockedClick() {
    Ref<TooltipData> tooltip;
    // Both a missing controller and a controller without tooltip data end here with a logged error
    // and no tooltip.
    if (!m_UIFeatureController || !m_UIFeatureController->TryGetLockedTooltipData(tooltip)) {
        return engine::Log::Error(
            Concat("[GearSlotWidget] OnLockedClick : There is no LockedTooltipData for the slot(", m_SlotID, ")"));
    }
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(New<TooltipMenuData>(GetTransform(), tooltip, false));
}

void GearSlotWidget::OnFeatureStatusChanged(const FeatureMessageData& change) {
    // The message arrives for other features too; comparing keys keeps the slot from redrawing for
    // changes that are not its own.
    if (m_UIFeatureController && change.FeatureKey == m_UIFeatureController->Key()) Init();
}

// The menu.

void GearMenu::Awake() {
    FullscreenMenuT::Awake();
    if (m_CraftButton) m_CraftButton->RegisterOnActivePressed(Bind(this, &GearMenu::OnCraftButtonClicked));
    if (m_OutfitsButton) m_OutfitsButton->RegisterOnActivePressed(Bind(this, &GearMenu::OnOutfitsButtonClicked));
}

void GearMenu::OnOpen(const Ref<NullMenuData>&) {
    Refresh();
}

void GearMenu::OnRefocused() {
    FullscreenMenuT::OnRefocused();
    // Going to the background popped the character model, so a full refresh is needed to push it
    // again. It also picks up gear or an outfit changed in a menu opened from here.
    Refresh();
}

// The order matters in two places: the old model context goes before a new one is stored, and
// m_Stats is replaced before the readouts are given it.
void GearMenu::Refresh() {
    for (const Ref<GearSlotWidget>& widget : m_Widgets) {
        if (widget) widget->Init();
    }
    const Ref<Loadout> loadout = Loadout::CreateForEquippedOutfit(Loadout::Type::Menu);
    m_Stats = loadout->CreateGarbageItemInstancesAndApplyStats();
    // m_ModelContext holds only one context. Overwriting it first would leave the old one on the
    // viewer with nothing here left to pop it.
    PopModelContext();
    const auto context = New<VessaModelViewerContext>(loadout, m_StageName, m_CharacterImage);
    context->SetForceReload(true);
    context->SetAnimationOrNodeName("Idle");
    // The context is stored only if it is also pushed, so PopModelContext never pops one that the
    // viewer was not given. Without a model name or an image the rest of the refresh still runs.
    if (!context->ModelAssetName().empty() && m_CharacterImage) {
        m_ModelContext = context;
        Director::GetOrCreate<ModelViewer>()->Push(context, Bind(this, &GearMenu::ShowCharacter));
    } else {
        Core::DebugUtil::LogOnce("[GearMenu] The hero row names no model view, so her picture stays hidden");
    }
    for (const Ref<StatReadoutWidget>& readout : m_StatWidgets) {
        if (readout) readout->UpdateReadout(m_Stats);
    }
    if (const Ref<AccountGear> gear = Director::Get<AccountGear>()) gear->UpdateAvailableBreadcrumbs();
}

void GearMenu::ShowCharacter() {
    if (m_CharacterImage) m_CharacterImage->GetSceneObject()->SetActive(true);
}

// Can be called repeatedly: the member is cleared after the first call, so closing a menu that was
// already backgrounded does nothing more. The viewer is fetched with Get, not GetOrCreate, so
// leaving the screen does not create one.
void GearMenu::PopModelContext() {
    if (!m_ModelContext) return;
    if (const auto viewer = Director::Get<ModelViewer>()) viewer->Pop(m_ModelContext);
    m_ModelContext = nullptr;
}

void GearMenu::OnCraftButtonClicked() {
    MenuManager::Instance()->OpenMenu<GearFusionMenu>();
}

void GearMenu::OnOutfitsButtonClicked() {
    const Ref<OutfitInstance> worn = QuorAccount::Outfits()->Equipped();
    if (!worn)
        return Core::DebugUtil::LogOnce("[GearMenu] The account wears no outfit, so the outfits button opens nothing");
    MenuManager::Instance()->OpenMenu<OutfitMenu>(worn);
}

// The A/B test's variant.

QUOR_REGISTER(GearMenu_ABTest) {
    QUOR_FIELDS(m_Text);
}

// Returns the base class's type instead of its own, so the variant is registered where GearMenu
// would be.
const engine::Type& GearMenu_ABTest::GetTypeToRegisterAs() const {
    return TypeOf<GearMenu>();
}

void GearMenu_ABTest::OnOpen(const Ref<NullMenuData>& menuData) {
    // Drawn in OnOpen alone, so the number stays the same when the menu regains focus and changes
    // when it is opened again.
    if (m_Text) m_Text->SetText(Concat("TEST ", engine::Random::Range(0, 10)));
    GearMenu::OnOpen(menuData);
}

QUOR_REGISTER(NewGearPopupData) {}
QUOR_REGISTER(NewGearPopup) {}

bool NewGearPopup::CloseOnBackgroundClicked() const {
    throw engine::NotImplementedException();
}

void NewGearPopup::OnOpen(const Ref<NewGearPopupData>&) {
    throw engine::NotImplementedException();
}
