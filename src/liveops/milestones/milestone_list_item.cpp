/*
 * Drives one reward tile of a milestone track from setup to claim. A Setup overload stores the
 * row, then the shared BaseSetup fills images and texts, wires the buttons and leaves the bubble
 * closed. The bubble serves both the tooltip and the claim button; `m_ClaimButtonActive` decides
 * whether a press claims or explains, and `m_TimerActive` runs the tooltip's countdown. With a
 * controller, a claim goes to that controller and its outcome comes back as a broadcast message;
 * without one, it goes to MilestoneManager and returns through two callbacks. The setup must run
 * first, because it initializes the animation controllers that the later methods play.
 */
#include "liveops/milestones/milestone_list_item.h"

#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/keys/material_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/milestones/campaign_milestone_data.h"
#include "liveops/milestones/campaign_milestone_menu.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_manager.h"
#include "meta/gear/gear_data.h"
#include "ui/animation/rizev_behaviour.h"
#include "ui/animation/rizev_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

// Abstract because ClaimMilestone and UpdateDescription are pure virtual here. Running state such
// as `m_Timer`, `m_ClaimButtonActive` and `m_DisplayEntry` is not registered.
QUOR_REGISTER(BaseMilestoneListItem) {
    type.Abstract();
    QUOR_FIELDS(m_PrimaryImage, m_RewardImage, m_SecondaryImage, m_NameText, m_Button, m_QuantityText,
                m_QuantityTextFormat, m_TooltipPopup, m_TooltipPip, m_TooltipCloseButton, m_ButtonHolder, m_ClaimButton,
                m_DescriptionHolder, m_TooltipTextTitle, m_ToolTipDescriptionText, m_TooltipPoints, m_Checkmark,
                m_MilestonePointIcon, m_Background);
    QUOR_FIELDS(m_GreenBackgroundColor, m_BlackBackgroundColor, m_MilestoneItemController,
                m_CollectableMilestoneItemController, m_CompleteMilestoneItemController, m_HighestRewardIdle,
                m_ClaimableRewardIdle, m_GearSizePercentage, m_WeaponSizePercentage, m_OutfitSizePercentage,
                m_GearOffset, m_WeaponOffset, m_OutfitOffset, m_CommonColor, m_UncommonColor, m_RareColor, m_EpicColor,
                m_LegendaryColor, AutoCloseTooltipTime);
}
QUOR_REGISTER(MilestoneListItem) {
    QUOR_FIELDS(m_CrateImageID);
    // Holds a localization key, which is passed through LocUtil::Localize before it is shown.
    QUOR_FIELD(m_TooltipDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ClaimedTooltipDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_AnimateProgressBarController, m_MilestoneRect);
}
QUOR_REGISTER(MilestoneFinalListItem) {
    QUOR_FIELD(m_FinalRewardLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_FinalRewardText);
}

namespace {

// Null is accepted, so a layout may leave optional parts unassigned.
void Show(const Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Switches the component's whole scene object, so whatever else sits on that object appears and
// vanishes with it.
template <class T>
void ShowComponent(const Ref<T>& component, bool active) {
    if (component) component->GetSceneObject()->SetActive(active);
}

void SetText(const Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

} // namespace

// The base.

void BaseMilestoneListItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    // A controller added to the base class has to be listed here too if it is to be reported with
    // the others.
    controllers.insert(controllers.end(),
                       {m_MilestoneItemController, m_CollectableMilestoneItemController,
                        m_CompleteMilestoneItemController, m_HighestRewardIdle, m_ClaimableRewardIdle});
}

// Shared by both Setup forms. It calls the virtual UpdateDescription, so a subclass must store
// whatever that method reads, such as its row and controller, before calling this. A null entry
// keeps the old images but still sets the quantity, the buttons and the animations.
void BaseMilestoneListItem::BaseSetup(const Ref<ItemDispenserDisplaySummaryEntry>& entry, const MinMax& quantity) {
    m_DisplayEntry = entry;
    if (entry && entry->VisData) {
        const IItemVisData& look = *entry->VisData;
        if (m_PrimaryImage) SpriteLoaderBehaviour::LoadSprite(m_PrimaryImage, look.PrimaryImageRaw());
        if (m_SecondaryImage) SpriteLoaderBehaviour::LoadSprite(m_SecondaryImage, look.SecondaryImage());
        SetText(m_NameText, look.LocalizedName());
        SetText(m_ToolTipDescriptionText, look.LocalizedDescription());
    }
    // Built on the first setup and reused afterwards; only the quantity changes on later calls.
    if (!m_Quantity) m_Quantity.emplace(m_QuantityText, m_QuantityTextFormat);
    m_Quantity->SetQuantity(quantity.ToString());
    // Initialized ahead of SizeImageBySource, which may play it straight away for highlighted
    // gear.
    m_HighestRewardIdle->Initialize(GetSceneObject());
    UpdateDescription(false);
    // Runs after UpdateDescription because it replaces the tooltip title with a more specific one
    // for gear.
    if (entry) SizeImageBySource(*entry);
    if (m_ClaimButton) m_ClaimButton->RegisterOnActivePressed(Bind(this, &BaseMilestoneListItem::ClaimMilestone));
    // A pointer to a virtual method calls the most derived override, so a MilestoneListItem gets
    // its own ShowToolTipPopup, including the claim shortcut.
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &BaseMilestoneListItem::ShowToolTipPopup));
    m_MilestoneItemController->Initialize(GetSceneObject());
    m_CollectableMilestoneItemController->Initialize(GetSceneObject());
    m_CompleteMilestoneItemController->Initialize(GetSceneObject());
    // Starts with the bubble closed and both flags cleared, so the first press opens the tooltip
    // unless ShowClaimButtonPopup has run since.
    HideButtonPopup();
}

// Adjusts the picture and tooltip title by the kind of reward: gear, outfit piece, or anything
// else.
void BaseMilestoneListItem::SizeImageBySource(const ItemDispenserDisplaySummaryEntry& entry) {
    // Works relative to the current layout: with a percentage of 80, a size of 200 becomes 160,
    // and the offset is added to the present position. 100 and a zero offset change nothing.
    const auto scale = [this](float percentage, Vector2 offset) {
        if (!m_PrimaryImage) return;
        const Ref<engine::RectTransform> rect = m_PrimaryImage->GetRectTransform();
        rect->SetSizeDelta(rect->SizeDelta() * (percentage / 100.0f));
        rect->SetLocalPosition(rect->LocalPosition() + Vector3(offset, 0));
    };
    if (const auto gear = Cast<GearData>(entry.VisData)) {
        const bool weapon = gear->Slot() == GearSlot::Weapon;
        scale(weapon ? m_WeaponSizePercentage : m_GearSizePercentage, weapon ? m_WeaponOffset : m_GearOffset);
        struct Look {
            const char* Rarity;
            const char* Title;
            const Color* Colour;
            bool Highlight;
        };
        // Maps the rarity's ID to the title key, which differs for the two lowest: "Common" gives
        // "TXT_Basic" and "Uncommon" gives "TXT_Common". Rare and above also play the highlight
        // animation.
        const Look looks[] = {{"Common", "Basic", &m_CommonColor, false},
                              {"Uncommon", "Common", &m_UncommonColor, false},
                              {"Rare", "Rare", &m_RareColor, true},
                              {"Epic", "Epic", &m_EpicColor, true},
                              {"Legendary", "Legendary", &m_LegendaryColor, true}};
        const Ref<GearRarityData> rarity = gear->Rarity();
        std::string title = "TXT_";
        for (const Look& look : looks) {
            if (!rarity || rarity->ID() != look.Rarity) continue;
            title += look.Title;
            if (m_TooltipTextTitle) m_TooltipTextTitle->SetColor(*look.Colour);
            if (look.Highlight) m_HighestRewardIdle->Play();
        }
        SetText(m_TooltipTextTitle, Concat(LocUtil::Localize(title), " ", gear->LocalizedName()));
    } else if (const auto material = Cast<MaterialData>(entry.VisData);
               material && material->GetMaterialType() == MaterialType::OutfitPiece) {
        // Only the picture changes for an outfit piece; its texts stay as BaseSetup left them.
        scale(m_OutfitSizePercentage, m_OutfitOffset);
    } else if (entry.VisData) {
        // Also reached by materials that are not outfit pieces.
        const std::string name = entry.VisData->LocalizedName();
        const std::string description = entry.VisData->LocalizedDescription();
        Core::DebugUtil::Log(Concat("Source name: ", name, ", Source Description: ", description));
        SetText(m_TooltipTextTitle, name);
        SetText(m_ToolTipDescriptionText, description);
    }
}

void BaseMilestoneListItem::Update() {
    // The flag doubles as the answer of IsTooltipOpen, so it must be true exactly while the
    // tooltip counts down.
    if (!m_TimerActive) return;
    m_Timer -= engine::Time::DeltaTime();
    // The virtual call lets a subclass release its own tooltip state, and it clears
    // `m_TimerActive`, which ends the countdown. With a time of 3 and frames of 0.5 seconds, this
    // happens on the sixth update.
    if (m_Timer <= 0) HideTooltipPopup();
}

void BaseMilestoneListItem::ShowToolTipPopup() {
    // Each call restarts the full countdown, even if the tooltip is already open.
    m_Timer = AutoCloseTooltipTime;
    m_TimerActive = true;
    Show(m_TooltipPopup, true);
    Show(m_DescriptionHolder, true);
}

void BaseMilestoneListItem::ShowClaimButtonPopup() {
    Show(m_TooltipPopup, true);
    Show(m_ButtonHolder, true);
    ShowComponent(m_ClaimButton, true);
    Show(m_DescriptionHolder, false);
    // Stops a countdown left by an open tooltip, which would otherwise close the bubble and hide
    // the claim button with it.
    m_TimerActive = false;
    m_ClaimButtonActive = true;
    m_CollectableMilestoneItemController->Play();
}

void BaseMilestoneListItem::HideTooltipPopup() {
    // Leaves `m_ClaimButtonActive` and the button holder alone; HideButtonPopup resets those.
    Show(m_TooltipPopup, false);
    ShowComponent(m_TooltipCloseButton, false);
    Show(m_DescriptionHolder, false);
    m_TimerActive = false;
}

void BaseMilestoneListItem::HideButtonPopup() {
    Show(m_TooltipPopup, false);
    Show(m_ButtonHolder, false);
    m_TimerActive = false;
    m_ClaimButtonActive = false;
}

void BaseMilestoneListItem::CloseTooltip() {
    // While the claim button is offered, the close button must not take the shared bubble away.
    if (!m_ClaimButtonActive) HideTooltipPopup();
}

void BaseMilestoneListItem::SetupRightsideTooltip() {
    // Adds to the current local position, so calling this twice on one item would shift the parts
    // by 300 instead of 150.
    const auto move = [](const Ref<engine::SceneObject>& object, float dx) {
        if (!object) return;
        const Ref<engine::Transform> transform = object->GetTransform();
        transform->SetLocalPosition(transform->LocalPosition() + Vector3(dx, 0, 0));
    };
    move(m_TooltipPopup, -150);
    move(m_TooltipPip, 150);
}

void BaseMilestoneListItem::SetCompleted() {
    Show(m_Checkmark, true);
    ShowComponent(m_PrimaryImage, false);
    ShowComponent(m_RewardImage, false);
    ShowComponent(m_NameText, false);
    ShowComponent(m_ToolTipDescriptionText, false);
    ShowComponent(m_QuantityText, false);
    // Comes after the hiding above, because MilestoneListItem's version shows the description text
    // again and builds it from the quantity text, whose string survives being hidden.
    UpdateDescription(true);
}

// A reward of a track.

Ref<ItemDispenserDisplaySummaryEntry> MilestoneListItem::GetDisplayEntry(const IMilestoneRewardData& data) {
    // Any missing link, from dispenser to display summary, or an empty summary gives null, so
    // callers must test the entry.
    const Ref<ItemDispenserData> dispenser = data.ActualDispenser();
    if (!dispenser) return nullptr;
    const Ref<ItemDispenserSummary> summary = dispenser->GetSummary(true);
    const Ref<ItemDispenserDisplaySummary> display = summary ? summary->CreateDisplaySummary() : nullptr;
    return display && display->Count() > 0 ? display->GetEntry(0) : nullptr;
}

void MilestoneListItem::Awake() {
    EventMessage::RegisterAction(EventMessage::Type::MilestoneRewardClaimed,
                                 Bind(this, &MilestoneListItem::OnMilestoneRewardClaimed));
}

void MilestoneListItem::OnDestroy() {
    // Mirrors the registration in Awake with the same type and method, so that no callback to a
    // destroyed item remains.
    EventMessage::DeregisterAction(EventMessage::Type::MilestoneRewardClaimed,
                                   Bind(this, &MilestoneListItem::OnMilestoneRewardClaimed));
}

void MilestoneListItem::OnMilestoneRewardClaimed(const NullMessageData&) {
    // The message names no row, so each active item asks its controller about its own.
    if (IsActiveAndEnabled()) CheckClaimedStatus();
}

void MilestoneListItem::Setup(const Ref<IMilestoneRewardData>& data, const Ref<IMilestoneController>& controller,
                              int32_t index, bool isStaggered) {
    // Stored before BaseSetup, whose call to UpdateDescription reads the row and the controller.
    m_MilestoneData = data;
    m_MilestoneAnalyticsIndex = index;
    m_Controller = controller;
    const Ref<ItemDispenserDisplaySummaryEntry> entry = data ? GetDisplayEntry(*data) : nullptr;
    m_HighestRewardIdle->Initialize(GetSceneObject());
    // BaseSetup does not initialize this one, and PlayClaimableIdle needs it.
    m_ClaimableRewardIdle->Initialize(GetSceneObject());
    if (m_TooltipCloseButton)
        m_TooltipCloseButton->RegisterOnActivePressed(Bind(this, &MilestoneListItem::CloseTooltip));
    m_IsStaggered = isStaggered;
    BaseSetup(entry, entry ? entry->Quantity : MinMax::Zero);
    // Replaces the text that UpdateDescription has just written: for a plain row of 50 points,
    // "x50" becomes "50".
    if (data) SetText(m_TooltipPoints, std::to_string(data->RequiredPoints()));
    ShowComponent(m_TooltipCloseButton, false);
    // Last, since a claimed row plays the completed animation, which BaseSetup has to initialize
    // first.
    CheckClaimedStatus();
}

void MilestoneListItem::Setup(const Ref<ItemDispenserDisplaySummaryEntry>& displayEntry, const MinMax& quantity,
                              const Ref<IMilestoneRewardData>& data) {
    m_MilestoneData = data;
    // A null controller is what routes ClaimMilestone to MilestoneManager and makes
    // CheckClaimedStatus do nothing.
    m_Controller = nullptr;
    BaseSetup(displayEntry, quantity);
    // The tile is drawn from the entry passed in, but later descriptions name the first entry of
    // the row's own dispenser. Setting this before BaseSetup would have no effect, as BaseSetup
    // overwrites it.
    m_DisplayEntry = data ? GetDisplayEntry(*data) : nullptr;
    // A crate picture goes into its own image, and the normal one is hidden so that they do not
    // overlap.
    if (m_RewardImage && displayEntry && displayEntry->VisData &&
        displayEntry->VisData->PrimaryImageRaw() == m_CrateImageID) {
        ShowComponent(m_PrimaryImage, false);
        ShowComponent(m_RewardImage, true);
        SpriteLoaderBehaviour::LoadSprite(m_RewardImage, m_CrateImageID);
    }
    // The other Setup form does not look up the menu, hence the null checks wherever it is used.
    MenuManager::Instance()->TryGetOpenMenu(m_MilestoneMenu);
}

// A claimed row shows the claimed title and a body of quantity and name, such as "3 Key", without
// points. An unclaimed row shows the reward's name and what it takes to reach it: a localized text
// with the stage for campaign rows, or "x50" for others.
void MilestoneListItem::UpdateDescription(bool completed) {
    ShowComponent(m_TooltipTextTitle, true);
    if (completed) {
        SetText(m_TooltipTextTitle, LocUtil::Localize(m_ClaimedTooltipDescriptionLoc));
        const std::string name =
            m_DisplayEntry && m_DisplayEntry->VisData ? m_DisplayEntry->VisData->LocalizedName() : std::string();
        ShowComponent(m_ToolTipDescriptionText, true);
        SetText(m_ToolTipDescriptionText,
                Concat(m_QuantityText ? m_QuantityText->GetText() : std::string(), " ", name));
        ShowComponent(m_TooltipPoints, false);
    } else {
        SetText(m_TooltipTextTitle,
                m_DisplayEntry && m_DisplayEntry->VisData ? m_DisplayEntry->VisData->LocalizedName() : std::string());
        ShowComponent(m_TooltipPoints, true);
        if (const auto campaign = Cast<CampaignMilestoneData>(m_MilestoneData)) {
            SetText(m_TooltipPoints, LocUtil::Localize(m_TooltipDescriptionLoc, campaign->StageIndex()));
        } else if (m_MilestoneData) {
            SetText(m_TooltipPoints, Format("x{0}", m_MilestoneData->RequiredPoints()));
        }
        if (const auto provider = Cast<IMilestonePointProvider>(m_Controller)) {
            ShowComponent(m_MilestonePointIcon, true);
            if (m_MilestonePointIcon) m_MilestonePointIcon->SetSprite(provider->Provide().PrimaryImageRaw);
            // Returns early because the last line hides the icon, which is right for claimed rows
            // and for controllers that do not describe their points.
            return;
        }
    }
    ShowComponent(m_MilestonePointIcon, false);
}

void MilestoneListItem::ShowToolTipPopup() {
    // With the claim button on offer, pressing anywhere on the item's button claims instead of
    // opening a tooltip over it.
    if (m_ClaimButtonActive) return ClaimMilestone();
    BaseMilestoneListItem::ShowToolTipPopup();
    ShowComponent(m_TooltipCloseButton, true);
    // Without a menu, no other item's tooltip is closed here; each one ends by its own timer or
    // close button.
    if (!m_MilestoneMenu) return;
    const Ref<MilestoneListItem> open = m_MilestoneMenu->ActiveTooltip();
    if (open && open.Get() != this) {
        open->HideTooltipPopup();
        BaseMilestoneListItem::ShowToolTipPopup();
        ShowComponent(m_TooltipCloseButton, true);
    }
    // Must follow the hiding of the other tooltip, since HideTooltipPopup empties the menu's slot
    // when the hidden item holds it.
    m_MilestoneMenu->SetActiveTooltip(this);
}

void MilestoneListItem::HideTooltipPopup() {
    BaseMilestoneListItem::HideTooltipPopup();
    // Clears the slot only if this item holds it, so a late timeout cannot drop another item's
    // open tooltip.
    if (m_MilestoneMenu && m_MilestoneMenu->ActiveTooltip().Get() == this) m_MilestoneMenu->SetActiveTooltip(nullptr);
}

void MilestoneListItem::ClaimMilestone() {
    // Requested before the claim goes out, so the position is known by the time the rewards are
    // presented.
    if (m_ClaimButton) RewardSequenceUtil::RequestStartPosition(m_ClaimButton->GetTransform());
    // Success on this path is seen through the MilestoneRewardClaimed message, which leads to
    // CheckClaimedStatus and OnClaimed.
    if (m_Controller) return m_Controller->ClaimMilestoneReward(this);
    MilestoneManager::Instance()->ClaimMilestoneReward(this, Bind(this, &MilestoneListItem::OnCampaignClaimSucceeded),
                                                       Bind(this, &MilestoneListItem::OnCampaignClaimFailed));
}

void MilestoneListItem::OnCampaignClaimSucceeded() {
    RewardSequenceUtil::RequestStartPosition(GetTransform());
    // Clears `m_ClaimButtonActive`, so another press on this item no longer claims.
    HideButtonPopup();
    if (m_MilestoneMenu) {
        m_MilestoneMenu->ShowNextClaimButton();
        m_MilestoneMenu->UpdateAllCampaignMilestoneDescriptions();
    }
    m_CompleteMilestoneItemController->Play();
}

void MilestoneListItem::OnCampaignClaimFailed() {
    // The bubble and its flag stay as they are, so the player can press claim again.
    Core::DebugUtil::Error("Something went wrong with the claiming");
}

void MilestoneListItem::CheckClaimedStatus() {
    // Nothing records that OnClaimed has run, so a claimed item runs it again on later messages;
    // overrides must bear repeats.
    if (m_Controller && m_MilestoneData && m_Controller->HasMilestoneBeenClaimed(*m_MilestoneData)) OnClaimed();
}

void MilestoneListItem::OnClaimed() {
    HideButtonPopup();
    m_CompleteMilestoneItemController->Play();
    if (m_Background) m_Background->SetColor(m_BlackBackgroundColor);
    if (m_MilestoneMenu) m_MilestoneMenu->UpdateAllCampaignMilestoneDescriptions();
}

void MilestoneListItem::PlayHighestRewardIdle() {
    m_HighestRewardIdle->Play();
}

void MilestoneListItem::PlayClaimableIdle() {
    m_ClaimableRewardIdle->Play();
    if (m_Background) m_Background->SetColor(m_GreenBackgroundColor);
}

void MilestoneListItem::HideAllTooltips() {
    // Both calls are needed: this one resets the claim button and its flag, the next hides the
    // description and close button and frees the menu's slot.
    HideButtonPopup();
    HideTooltipPopup();
}

void MilestoneListItem::PlaySetCompleted() {
    m_CompleteMilestoneItemController->Play();
}

void MilestoneListItem::PlayProgressBarAnimation(float newValue, float animationTime) {
    // The stored value starts at 0, so a first call with 0 plays nothing. Otherwise the fill
    // always starts from empty: after 0.4, a call with 0.7 runs from 0 to 0.7.
    if (newValue == m_ProgressBarValue) return;
    m_AnimateProgressBarController->Play(New<RizevFromToPercentContext>(0.0f, newValue, animationTime));
    m_ProgressBarValue = newValue;
}

void MilestoneListItem::SetProgressBar(const Ref<engine::SceneObject>& progressBar) {
    m_ProgressBar = progressBar;
    // The segment's own animation moves the segment's slider, so it plays on the segment.
    const Ref<RizevBehaviour> animation = progressBar ? progressBar->GetComponent<RizevBehaviour>() : nullptr;
    // Replaces the item's own controller, so PlayProgressBarAnimation then drives the segment.
    // Without such a behaviour the current controller is kept, and without a segment it is
    // initialized on the item itself.
    if (animation) m_AnimateProgressBarController = animation->Controller();
    m_AnimateProgressBarController->Initialize(progressBar ? progressBar : GetSceneObject());
}

void MilestoneFinalListItem::Setup(const Ref<IMilestoneRewardData>& data, const Ref<IMilestoneController>& controller,
                                   int32_t index, bool isStaggered) {
    // Only the controller form is overridden, so the final caption is written only for items set
    // up that way.
    MilestoneListItem::Setup(data, controller, index, isStaggered);
    SetText(m_FinalRewardText, LocUtil::Localize(m_FinalRewardLoc));
}
