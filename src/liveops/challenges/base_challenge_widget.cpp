/*
 * Shows one challenge record as a row and keeps it current. SetupBase swaps the record, moves the
 * event handlers over to it, redraws the progress and rebuilds the reward widgets; later events
 * from the record come back through the virtual OnProgressChanged and OnClaimed. The progress
 * redraw also sets the animation state and the claim button's activity together, and a press on
 * the inactive button reads that state to choose a tooltip. Awake prepares the controllers and the
 * widget list that SetupBase works with.
 */
#include "liveops/challenges/base_challenge_widget.h"

#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "liveops/challenges/challenge_info.h"
#include "ui/buttons/uber_button.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/util/ui_util.h"

QUOR_ENUM(ChallengeWidgetBase::State, Default, Claimable, Claimed);

QUOR_REGISTER(ChallengeWidgetBase) {
    // Both tooltip keys must name a row of TooltipDB, or be blank.
    const auto tooltip = Data::Validate::String::ForeignKey<TooltipDB>(Data::Blanks::Allowed);
    type.Abstract();
    QUOR_FIELDS(m_DescriptionText, m_ProgressSlider, m_CurrentProgressText, m_TargetProgressText, m_ListItemExample,
                m_ListItemParent, m_ClaimButton);
    QUOR_FIELD(m_NotClaimableLoc).Mark(tooltip);
    QUOR_FIELD(m_AlreadyClaimedLoc).Mark(tooltip);
    QUOR_FIELDS(m_DefaultController, m_ClaimableController, m_ClaimedController, m_OnClaimedController);
}

void ChallengeWidgetBase::Awake() {
    m_ClaimButton->RegisterOnActivePressed(Bind(this, &ChallengeWidgetBase::OnClaimButtonPressedActive));
    m_ClaimButton->RegisterOnInactivePressed(Bind(this, &ChallengeWidgetBase::OnClaimButtonPressedInactive));
    m_ActiveState.InitializeState(State::Default, m_DefaultController, GetSceneObject());
    m_ActiveState.InitializeState(State::Claimable, m_ClaimableController, GetSceneObject());
    m_ActiveState.InitializeState(State::Claimed, m_ClaimedController, GetSceneObject());
    // Sets the state the machine already holds, now that its three controllers are registered, so
    // it has to follow the lines above.
    m_ActiveState.SetState(m_ActiveState.State());
    m_OnClaimedController->Initialize(GetSceneObject());
    m_ItemWidgets = {m_ListItemExample};
}

// Drops the record and both handlers. Each -= builds a fresh Bind that has to equal the one added
// in SetupBase, so target and method must change in both places together. The early return lets it
// run when nothing is shown.
void ChallengeWidgetBase::Release() {
    if (!m_Info) return;
    m_Info->OnProgressChanged -= Bind(this, &ChallengeWidgetBase::OnInfoProgressChanged);
    m_Info->OnClaimed -= Bind(this, &ChallengeWidgetBase::OnInfoClaimed);
    m_Info = nullptr;
}

void ChallengeWidgetBase::SetupBase(const Ref<IChallengeInfo>& info) {
    // Runs first even if the same record is passed again, or its events would reach this row
    // twice.
    Release();
    m_Info = info;
    if (m_Info) {
        m_Info->OnProgressChanged += Bind(this, &ChallengeWidgetBase::OnInfoProgressChanged);
        m_Info->OnClaimed += Bind(this, &ChallengeWidgetBase::OnInfoClaimed);
    }
    // Subscribing draws nothing by itself, so the first draw is made by hand. Overrides run here
    // too and can already read Shown().
    OnProgressChanged();
    m_OnClaimedController->Stop();
    CreateItemWidgets();
}

void ChallengeWidgetBase::CreateItemWidgets() {
    const Ref<ItemDispenserData> dispenser = RewardDispenser();
    std::vector<Ref<ItemDispenserDisplaySummaryEntry>> entries;
    if (dispenser) entries = dispenser->GetSummary(true)->CreateDisplaySummary()->GetEntries();
    UIUtil::DisplayWithExpandableWidgetList(
        entries,
        [this](const Ref<ItemDispenserDisplaySummaryEntry>& entry, ItemDispenserDisplayEntryWidget& widget) {
            SetupWidget(entry, widget);
        },
        m_ItemWidgets, m_ListItemExample, m_ListItemParent);
}

void ChallengeWidgetBase::SetupWidget(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                                      ItemDispenserDisplayEntryWidget& widget) {
    widget.Setup(entry, UberButton::PressCallbackType::OnAnimEnd);
}

void ChallengeWidgetBase::SetClaimedLook() {
    m_ActiveState.SetState(State::Claimed);
    m_ClaimButton->SetActive(false);
}

void ChallengeWidgetBase::OnProgressChanged() {
    if (!m_Info) return HideProgress();
    const int target = m_Info->Target();
    m_TargetProgressText->SetText(Format("{0}", target));
    // Claimed is tested first: it shows a full bar and the target as the current number, whatever
    // Progress() says, and skips the claimable test.
    if (m_Info->Claimed()) {
        m_ProgressSlider->SetValue(1);
        m_CurrentProgressText->SetText(Format("{0}", target));
        return SetClaimedLook();
    }
    m_ProgressSlider->SetValue(m_Info->NormalizedProgress());
    // Capped for display: a progress of 13 with a target of 10 reads 10.
    m_CurrentProgressText->SetText(Format("{0}", std::min(m_Info->Progress(), target)));
    const bool claimable = m_Info->IsClaimable();
    m_ActiveState.SetState(claimable ? State::Claimable : State::Default);
    m_ClaimButton->SetActive(claimable);
}

void ChallengeWidgetBase::HideProgress() {
    m_ProgressSlider->SetValue(0);
    m_CurrentProgressText->SetText("0");
    // The target stays readable while a record is set; with none, both numbers read 0.
    m_TargetProgressText->SetText(m_Info ? Format("{0}", m_Info->Target()) : std::string("0"));
}

void ChallengeWidgetBase::OnClaimButtonPressedInactive() {
    if (GetState() == State::Default) ShowNotClaimableTooltip();
    if (GetState() == State::Claimed) ShowAlreadyClaimedTooltip();
}

void ChallengeWidgetBase::ShowTooltip(const std::string& key) {
    TooltipData::TryOpenMenu(TooltipDB::Get(key), m_ClaimButton->GetTransform(), true);
}

void ChallengeWidgetBase::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(),
                       {m_DefaultController, m_ClaimableController, m_ClaimedController, m_OnClaimedController});
}
