/*
 * Drives the widgets of the gear fusion menu: slot filters, grid items, kit items, the base and
 * preview cards, the ingredient slots and the result panel. A widget's Setup stores its data and
 * paints it, and a press goes out through the stored callback, so the widgets hold display state
 * while their owner decides what a press means. Kit items also keep a list of the instances
 * already handed out: NextInstance reserves one and ReleaseInstance returns it. Ingredient slots
 * extend the gear card and must get their target through Setup before they accept gear or a kit.
 */
#include "meta/gear/ui/gear_fusion_widgets.h"

#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"
#include "ui/buttons/uber_button.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(GearFusionSlotWidget) {
    QUOR_FIELDS(m_Slot, m_Button, m_NewBadge, m_SelectedObjects, m_UnselectedObjects, m_SlotImages);
}

QUOR_REGISTER(GearFusionGearInventoryWidget) {
    QUOR_FIELDS(m_Button, m_LevelText, m_NewBadge, m_GearImage, m_BackgroundImage, m_EpicFx, m_LegendaryFX,
                m_RarityText, m_RarityGraphics, m_EquippedContainer, m_SelectedObjects, m_UnselectedObjects,
                m_AvailableObjects, m_UnavailableObjects);
}

QUOR_REGISTER(GearFusionGearMaterialWidget) {
    QUOR_FIELDS(m_Button, m_KitImage, m_QuantityText, m_QuantityTextFormat, m_RarityGraphics, m_AvailableObjects,
                m_UnavailableObjects);
}

QUOR_REGISTER(GearFusionGearWidget) {
    QUOR_FIELDS(m_Button, m_ActiveContainer, m_LevelText, m_NewBadge, m_GearImage, m_RarityGraphics,
                m_EquippedContainer, m_InactiveContainer);
}

// Lists just the field this class adds; the ones it inherits are registered in the block of
// GearFusionGearWidget.
QUOR_REGISTER(GearFusionIngredientWidget) {
    QUOR_FIELDS(m_LevelTextContainer);
}

QUOR_REGISTER(GearFusionNewGearWidget) {
    QUOR_FIELDS(m_GearNameText, m_GearLevelText, m_GearRarityText, m_GearImage, m_CloseButton, m_RarityGraphics);
}

using UIUtil::SetShown;

namespace {

constexpr const char* RARITY_DEFAULT_FILTER = "GF_RarityDefault";
constexpr const char* EMPTY_COUNT_FILTER = "GF_Card_Red";

void ShowAll(const std::vector<Ref<engine::SceneObject>>& objects, bool shown) {
    for (const Ref<engine::SceneObject>& object : objects) SetShown(object, shown);
}

// Null entries in the list are skipped, so a gap in the registered graphics does no harm.
void Tint(const std::vector<Ref<engine::Image>>& graphics, const std::string& filterID) {
    for (const Ref<engine::Image>& graphic : graphics) {
        if (graphic) GraphicFilter::Instance()->TryApplyTo(filterID, graphic);
    }
}

/// The rarity's filter, or the default one without a rarity or filter.
std::string RarityFilter(const Ref<GearRarityData>& rarity) {
    return rarity && !rarity->GraphicFilterID().empty() ? rarity->GraphicFilterID() : RARITY_DEFAULT_FILTER;
}

} // namespace

// Slot kinds.

void GearFusionSlotWidget::Awake() {
    if (m_Button) UIUtil::SetOnClick(*m_Button, Bind(this, &GearFusionSlotWidget::OnClicked), false);
}

// Ends with ApplySelected rather than Select, because Select returns early when the flag is
// unchanged and would leave the two object lists as they were. The icon comes from m_Slot, a
// registered field, so it has to be set before this runs.
void GearFusionSlotWidget::Setup(ClickCallback onClick) {
    m_OnClickCallback = std::move(onClick);
    SetShown(m_NewBadge, false);
    const std::string icon = GearSlotDB::GetEmptyIconSpriteName(m_Slot);
    for (const Ref<engine::Image>& image : m_SlotImages) SpriteUtil::SetImageSprite(image, icon);
    ApplySelected(false);
}

void GearFusionSlotWidget::Select(bool selected) {
    if (selected != m_Selected) ApplySelected(selected);
}

void GearFusionSlotWidget::ApplySelected(bool selected) {
    m_Selected = selected;
    ShowAll(m_SelectedObjects, selected);
    ShowAll(m_UnselectedObjects, !selected);
}

void GearFusionSlotWidget::OnClicked() {
    if (m_OnClickCallback) m_OnClickCallback(m_Slot);
}

// The tag is built from the enum name of the slot, so renaming a GearSlot value also changes which
// breadcrumb tag is asked for. Without an AccountBreadcrumbs instance the state reads as false.
bool GearFusionSlotWidget::GetState(std::string_view stateName) const {
    const Ref<AccountBreadcrumbs> breadcrumbs = Director::Get<AccountBreadcrumbs>();
    return breadcrumbs &&
           breadcrumbs->GetCustomTagState(BreadcrumbUtility::GetFusionMenuSlotTag(engine::EnumName(m_Slot)), stateName);
}

// Grid items.

void GearFusionGearInventoryWidget::Awake() {
    if (m_Button) UIUtil::SetOnClick(*m_Button, Bind(this, &GearFusionGearInventoryWidget::OnClicked), false);
}

// With null gear, the stored gear, the slot and the marker change, and the callback and visuals
// stay as they were. Otherwise the item is repainted and put back to unselected and available, so
// a caller must reapply selection and availability after this call.
void GearFusionGearInventoryWidget::Setup(const Ref<GearInstance>& gear, GearSlot slot, ClickCallback onClick) {
    m_Gear = gear;
    m_Slot = slot;
    // Comes after m_Gear is assigned because GetState looks up the breadcrumb of m_Gear; refreshed
    // earlier, the marker could show the state of the previous piece.
    if (const auto marker = GetComponent<UIBreadcrumbBehaviour>()) marker->ForceUpdate();
    if (!gear) return;
    m_OnClickCallback = std::move(onClick);
    const Ref<GearData> row = gear->GearData();
    LocUtil::LocalizeAndAssignText(m_LevelText, "LevelReadout", gear->Level());
    SetShown(m_NewBadge, false);
    SpriteUtil::SetImageSprite(m_GearImage, row->PrimaryImageRaw());
    // Needs both the image and a sprite name. A row without a background hides the image, so a
    // reused item does not keep the background of the piece it showed before.
    const bool background = m_BackgroundImage && !row->BackgroundImageRaw().empty();
    SetShown(m_BackgroundImage, background);
    if (background) SpriteUtil::SetImageSprite(m_BackgroundImage, row->BackgroundImageRaw());
    const Ref<GearRarityData> rarity = row->Rarity();
    if (m_RarityText) m_RarityText->SetText(rarity ? rarity->LocalizedName() : std::string());
    SetShown(m_EquippedContainer, gear->IsEquipped());
    // Matched against the rarity's ID string, not its localized name. A rarity whose ID is neither
    // of these two turns both effects off.
    SetShown(m_EpicFx, rarity && rarity->ID() == "Epic");
    SetShown(m_LegendaryFX, rarity && rarity->ID() == "Legendary");
    if (rarity) Tint(m_RarityGraphics, rarity->GraphicFilterID());
    // Both Apply calls skip the unchanged check of Select and SetAvailable, so the object lists
    // match the flags even on the first Setup.
    ApplySelected(false);
    ApplyAvailable(true);
}

void GearFusionGearInventoryWidget::Select(bool selected) {
    if (selected != m_Selected) ApplySelected(selected);
}

void GearFusionGearInventoryWidget::SetAvailable(bool available) {
    if (available != m_Available) ApplyAvailable(available);
}

void GearFusionGearInventoryWidget::ApplySelected(bool selected) {
    m_Selected = selected;
    ShowAll(m_SelectedObjects, selected);
    ShowAll(m_UnselectedObjects, !selected);
}

// Independent of selection: an item can be selected and unavailable at once, as the two flags
// drive separate pairs of lists.
void GearFusionGearInventoryWidget::ApplyAvailable(bool available) {
    m_Available = available;
    ShowAll(m_AvailableObjects, available);
    ShowAll(m_UnavailableObjects, !available);
}

void GearFusionGearInventoryWidget::OnClicked() {
    if (m_OnClickCallback) m_OnClickCallback(Ref<GearFusionGearInventoryWidget>(this));
}

// True only if the piece has a breadcrumb, that breadcrumb knows the state name, and the state is
// set. A missing piece, account or breadcrumb gives false.
bool GearFusionGearInventoryWidget::GetState(std::string_view stateName) const {
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    const Ref<Breadcrumb> marker = m_Gear && gear ? gear->GetBreadcrumb(m_Gear.Get()) : nullptr;
    bool state = false;
    return marker && marker->TryGetState(stateName, state) && state;
}

std::string GearFusionGearInventoryWidget::ToString() const {
    return m_Gear ? m_Gear->ToString() : "(null)";
}

// Kits.

void GearFusionGearMaterialWidget::Awake() {
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &GearFusionGearMaterialWidget::OnPressed));
}

// The kit must not be null, as its rarity and image are read directly. The instance list is a
// snapshot taken here, so kits gained or spent later appear only after another Setup.
void GearFusionGearMaterialWidget::Setup(const Ref<::GearKitData>& kit, ClickCallback onClick) {
    m_GearKitData = kit;
    m_OnClickCallback = std::move(onClick);
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    m_Instances =
        gear && kit->Rarity() ? gear->GetGearKitInstancesOfRarity(*kit->Rarity()) : std::vector<Ref<GearKitInstance>>{};
    // Drops all reservations without touching the ingredient slots, so slots still holding a kit
    // have to be emptied by the caller, or NextInstance may hand out the same instance again.
    m_UsedInstances.clear();
    SpriteUtil::SetImageSprite(m_KitImage, kit->PrimaryImageRaw());
    Tint(m_RarityGraphics, RarityFilter(kit->Rarity()));
    UpdateQuantityText();
    SetAvailable(true);
}

void GearFusionGearMaterialWidget::SetAvailable(bool available) {
    if (available == m_Available) return;
    m_Available = available;
    ShowAll(m_AvailableObjects, available);
    ShowAll(m_UnavailableObjects, !available);
}

// Keeps the row's kit flag apart from availability. For example, an Epic base that allows kits
// sets m_CanUseKits to true on a Rare kit item, yet that item is shown as unavailable because the
// rarities differ.
void GearFusionGearMaterialWidget::SetAvailable(const GearData& gear) {
    m_CanUseKits = gear.UseKits();
    const Ref<GearRarityData> kitRarity = m_GearKitData ? m_GearKitData->Rarity() : nullptr;
    SetAvailable(gear.UseKits() && kitRarity && gear.Rarity() == kitRarity);
}

// Returns the first instance not yet reserved and reserves it. With instances A, B, C and A in use
// it returns B; if A is then released, the next call returns A again, since the search restarts
// from the front. When all are in use it throws, so callers check the remaining count first.
Ref<GearKitInstance> GearFusionGearMaterialWidget::NextInstance() {
    for (const Ref<GearKitInstance>& kit : m_Instances) {
        if (std::ranges::find(m_UsedInstances, kit) != m_UsedInstances.end()) continue;
        m_UsedInstances.push_back(kit);
        UpdateQuantityText();
        return kit;
    }
    const Ref<GearRarityData> rarity = m_GearKitData ? m_GearKitData->Rarity() : nullptr;
    throw engine::InvalidOperationException("Ran out of GearKitInstances of Rarity " +
                                            (rarity ? rarity->ID() : std::string()));
}

// An instance that is not reserved erases nothing, so releasing twice is harmless.
void GearFusionGearMaterialWidget::ReleaseInstance(const Ref<GearKitInstance>& kit) {
    std::erase(m_UsedInstances, kit);
    UpdateQuantityText();
}

void GearFusionGearMaterialWidget::UpdateQuantityText() {
    if (!m_QuantityText) return;
    m_QuantityText->SetText(Format(m_QuantityTextFormat, AvailableCount()));
    if (AvailableCount() == 0) {
        GraphicFilter::Instance()->TryApplyTo(EMPTY_COUNT_FILTER, m_QuantityText);
    } else {
        // Takes off the filter set at zero; without this the count would stay tinted after a kit
        // is released.
        GraphicFilter::Instance()->TryRemoveFrom(m_QuantityText);
    }
}

void GearFusionGearMaterialWidget::OnPressed() {
    if (m_OnClickCallback) m_OnClickCallback(Ref<GearFusionGearMaterialWidget>(this));
}

// The base, the preview and the ingredient slots.

void GearFusionGearWidget::Awake() {
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &GearFusionGearWidget::OnButtonClicked));
}

bool GearFusionGearWidget::IsEmpty() const {
    return !m_GearFusionIngredient;
}

// Null when the card is empty or holds a kit. The method shares its name with the class, hence the
// :: in front of the type inside these members.
Ref<GearInstance> GearFusionGearWidget::GearInstance() const {
    return Cast<::GearInstance>(m_GearFusionIngredient);
}

void GearFusionGearWidget::Setup(const Ref<IGearFusionIngredient>& ingredient) {
    m_GearFusionIngredient = ingredient;
    SetInfo();
}

// Level, image and equipped mark are written only for gear. An empty card keeps the old values,
// hidden by swapping the containers, and its graphics fall back to the default filter.
void GearFusionGearWidget::SetInfo() {
    if (const Ref<::GearInstance> gear = GearInstance()) {
        LocUtil::LocalizeAndAssignText(m_LevelText, "LevelReadout", gear->Level());
        SetShown(m_NewBadge, false);
        SpriteUtil::SetImageSprite(m_GearImage, gear->GearData()->PrimaryImageRaw());
        SetShown(m_EquippedContainer, gear->IsEquipped());
    }
    ShowContainers();
    Tint(m_RarityGraphics, RarityFilter(m_GearFusionIngredient ? m_GearFusionIngredient->Rarity() : nullptr));
}

void GearFusionGearWidget::ShowContainers() {
    SetShown(m_ActiveContainer, !IsEmpty());
    SetShown(m_InactiveContainer, IsEmpty());
}

// Paints a row and level for which no instance exists yet. m_GearFusionIngredient is left alone,
// so GearInstance does not report the painted piece, and a later SetInfo paints over it from the
// stored ingredient.
void GearFusionGearWidget::SetupTemp(const GearData& gear, int level) {
    LocUtil::LocalizeAndAssignText(m_LevelText, "LevelReadout", level);
    SetShown(m_NewBadge, false);
    SpriteUtil::SetImageSprite(m_GearImage, gear.PrimaryImageRaw());
    SetShown(m_EquippedContainer, false);
    SetShown(m_ActiveContainer, true);
    SetShown(m_InactiveContainer, false);
    Tint(m_RarityGraphics, RarityFilter(gear.Rarity()));
}

void GearFusionGearWidget::OnButtonClicked() {
    // A copy: the callback may empty this widget.
    const Ref<IGearFusionIngredient> ingredient = m_GearFusionIngredient;
    if (!IsEmpty() && m_OnClickCallback) m_OnClickCallback(ingredient);
}

bool GearFusionIngredientWidget::IsEmpty() const {
    return !GearIngredient() && !KitIngredient();
}

Ref<GearInstance> GearFusionIngredientWidget::GearIngredient() const {
    return Cast<::GearInstance>(m_GearFusionIngredient);
}

Ref<GearKitInstance> GearFusionIngredientWidget::KitIngredient() const {
    return Cast<GearKitInstance>(m_GearFusionIngredient);
}

// Empties the slot and sets what it will accept. A target that is not gear leaves m_TargetGear
// null, and then both setters below refuse everything.
void GearFusionIngredientWidget::Setup(const Ref<IGearFusionIngredient>& target) {
    GetSceneObject()->SetActive(true);
    m_GearFusionIngredient = nullptr;
    SetInfo();
    m_TargetGear = Cast<::GearInstance>(target);
}

// Empties the slot but keeps m_TargetGear, so it can be filled again without another Setup.
// Passing false also hides the whole object, which Setup reverses.
void GearFusionIngredientWidget::SetNullIngredient(bool visible) {
    m_GearFusionIngredient = nullptr;
    SetInfo();
    GetSceneObject()->SetActive(visible);
}

// Accepts only copies of the target's own row. A refusal is silent and keeps the current
// ingredient, so a caller that needs to know must look at the slot afterwards.
void GearFusionIngredientWidget::SetGearIngredient(const Ref<::GearInstance>& gear) {
    if (!gear || !m_TargetGear || gear->GearData() != m_TargetGear->GearData()) return;
    m_GearFusionIngredient = gear;
    SetInfo();
}

// Matches on rarity alone: a Rare kit offered for an Epic target leaves the slot unchanged. The
// row's UseKits flag is not consulted here; the kit item's SetAvailable reads it.
void GearFusionIngredientWidget::SetKitIngredient(const Ref<GearKitInstance>& kit) {
    if (!kit || !m_TargetGear || kit->Rarity() != m_TargetGear->Rarity()) return;
    m_GearFusionIngredient = kit;
    SetInfo();
}

// The base version paints gear but no kit image, so the kit's part is added after it. The equipped
// mark is hidden explicitly because a piece held earlier may have left it shown, and the level
// text is hidden for kits.
void GearFusionIngredientWidget::SetInfo() {
    GearFusionGearWidget::SetInfo();
    const Ref<GearKitInstance> kit = KitIngredient();
    if (kit) {
        SpriteUtil::SetImageSprite(m_GearImage, kit->GearData()->PrimaryImageRaw());
        SetShown(m_EquippedContainer, false);
    }
    SetShown(m_LevelTextContainer, !kit);
    ShowContainers();
}

// The result panel.

void GearFusionNewGearWidget::Awake() {
    if (m_CloseButton) {
        UIUtil::SetOnClick(*m_CloseButton, Bind(this, [this] { GetSceneObject()->SetActive(false); }), false);
    }
}

// Shows the panel before the null check, so null gear still opens it, with the texts and image it
// had before. The close button only deactivates the object, which lets the same panel be set up
// again.
void GearFusionNewGearWidget::Setup(const Ref<GearInstance>& newGear, const Ref<GearInstance>& oldGear) {
    m_NewGear = newGear;
    m_OldGear = oldGear;
    GetSceneObject()->SetActive(true);
    if (!newGear) return;
    const Ref<GearData> row = newGear->GearData();
    if (m_GearNameText) m_GearNameText->SetText(row->LocalizedName());
    if (m_GearLevelText) m_GearLevelText->SetText(engine::ToString(newGear->Level()));
    const Ref<GearRarityData> rarity = newGear->Rarity();
    if (m_GearRarityText) m_GearRarityText->SetText(rarity ? rarity->LocalizedName() : std::string());
    SpriteUtil::SetImageSprite(m_GearImage, row->PrimaryImageRaw());
    Tint(m_RarityGraphics, RarityFilter(rarity));
}
