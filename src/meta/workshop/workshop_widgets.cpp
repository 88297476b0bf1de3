/*
 * Implements the parts that fill the workshop popup: status cards with a self-closing tooltip,
 * item tiles, the panel of gear odds, and a component that writes outline and effect values into
 * materials. Cards, tiles and odds rows are copied from an example and then filled through Setup.
 * Cards coordinate through the menu's active-tooltip slot, which they read on a press and write on
 * opening and closing. The odds panel is inactive while closed, so it is activated before its
 * opening animation and deactivated after its closing one.
 */
#include "meta/workshop/workshop_widgets.h"

#include "account/prefs/account_prefs.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/util/color_const.h"
#include "engine/base/format.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "meta/workshop/workshop_data.h"
#include "meta/workshop/workshop_menu.h"
#include "ui/buttons/uber_button.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(WorkshopStatusCard) {
    QUOR_FIELDS(m_TypeText, m_NameText, m_DescriptionText, m_PrimaryImage, m_TooltipButton, m_TimeToAutoCloseTooltip,
                m_TooltipCloseButton, m_OpenTooltipController, m_CloseTooltipController, m_OpenController,
                m_OnlineFXController, m_OpenFXDelay);
}

QUOR_REGISTER(WorkshopRewardItem) {
    QUOR_FIELDS(m_PrimaryImage, m_Quantity, m_Button);
}

QUOR_REGISTER(WorkshopProbabilityListItem) {
    QUOR_FIELDS(m_GearType, m_Probability);
}

QUOR_REGISTER(WorkshopProbabilityWidget) {
    QUOR_FIELDS(m_ListItemExample, m_ListItemParent, m_OpenController, m_CloseController);
}

QUOR_REGISTER(WorkshopMaterials) {
    QUOR_FIELDS(m_OutlineOpacity, m_EffectOpacity, m_EffectColor, m_EffectColorDarker);
}

// Status cards.

void WorkshopStatusCard::Start() {
    for (const auto& controller :
         {m_OpenTooltipController, m_CloseTooltipController, m_OpenController, m_OnlineFXController}) {
        controller->Initialize(GetSceneObject());
    }
    if (m_TooltipButton) m_TooltipButton->RegisterOnActivePressed(Bind(this, &WorkshopStatusCard::OnButtonPressed));
    if (m_TooltipCloseButton)
        m_TooltipCloseButton->RegisterOnActivePressed(Bind(this, &WorkshopStatusCard::CloseTooltip));
}

void WorkshopStatusCard::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(),
                       {m_OpenTooltipController, m_CloseTooltipController, m_OpenController, m_OnlineFXController});
}

void WorkshopStatusCard::Setup(const std::string& statusID) {
    Ref<WorkshopStatusData> status;
    // An unknown status leaves the card with the example's look and without a link to the menu.
    if (!WorkshopStatusDB::TryGet(statusID, status)) return;
    m_NameText->SetText(status->NameLoc());
    m_TypeText->SetText(status->TypeLoc());
    m_DescriptionText->SetText(LocUtil::Localize(status->DescriptionText(), engine::ToString(status->Speed())));
    // Other statuses keep the colour that the example has.
    if (status->IsOnline()) m_DescriptionText->SetColor(ColorConst::DarkGreen);
    SpriteUtil::SetImageSprite(m_PrimaryImage, status->PrimaryImage());
    m_WorkshopMenu = GetComponentInParent<WorkshopMenu>(true);
    // The flag is set after the delay in PlayOpenAnim, not here, so cards built together still
    // find it unset and play their animations too.
    if (!AccountPrefs::DidSeeWorkshopLogin()) StartRoutine(PlayOpenAnim(status->IsOnline()));
}

Routine WorkshopStatusCard::PlayOpenAnim(bool onlineStatusCard) {
    co_await engine::WaitSeconds(m_OpenFXDelay);
    AccountPrefs::SetDidSeeWorkshopLogin(true);
    (onlineStatusCard ? m_OnlineFXController : m_OpenController)->Play();
}

void WorkshopStatusCard::OnButtonPressed() {
    // A press while a tooltip is open, on this card or another, just closes it. With card A open,
    // the first press on B closes A and the second opens B.
    if (m_WorkshopMenu && m_WorkshopMenu->ActiveTooltip()) return m_WorkshopMenu->ActiveTooltip()->CloseTooltip();
    m_OpenTooltipController->Play();
    m_TooltipOpen = true;
    if (m_WorkshopMenu) m_WorkshopMenu->SetActiveTooltip(this);
    m_TooltipAutoCloseTimer = 0;
}

// Adds up frame time while the tooltip is open; with a limit of 3 seconds it closes in the first
// frame whose sum reaches 3.
void WorkshopStatusCard::Update() {
    if (!m_TooltipOpen) return;
    m_TooltipAutoCloseTimer += engine::Time::DeltaTime();
    if (m_TooltipAutoCloseTimer >= m_TimeToAutoCloseTooltip) CloseTooltip();
}

void WorkshopStatusCard::CloseTooltip() {
    m_CloseTooltipController->Play();
    m_TooltipOpen = false;
    m_TooltipAutoCloseTimer = 0;
    // Frees the menu's slot; otherwise the next press on a card would take the closing path again.
    if (m_WorkshopMenu) m_WorkshopMenu->SetActiveTooltip(nullptr);
}

// Items.

void WorkshopRewardItem::Start() {
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &WorkshopRewardItem::OnButtonPressed));
}

void WorkshopRewardItem::Setup(const std::string& primaryImage, int quantity, const Ref<ITooltipData>& tooltipData) {
    SpriteUtil::SetImageSprite(m_PrimaryImage, primaryImage);
    m_Quantity.SetQuantity(quantity);
    m_TooltipData = tooltipData;
}

void WorkshopRewardItem::OnButtonPressed() {
    // A tile set up without tooltip data ignores presses.
    if (m_TooltipData) TooltipData::TryOpenMenu(m_TooltipData, GetTransform(), true);
}

// Odds.

void WorkshopProbabilityListItem::Setup(const std::string& gearType, const std::string& probability) {
    // A gear type "Bow" looks up "TXT_Bow"; a probability of "12.5" is already text and becomes
    // "12.5%" with no rounding.
    m_GearType->SetText(LocUtil::Localize("TXT_" + gearType));
    m_Probability->SetText(probability + "%");
}

void WorkshopProbabilityWidget::Awake() {
    m_OpenController->Initialize(GetSceneObject());
    m_CloseController->Initialize(GetSceneObject());
    // Close just starts the animation; the object goes inactive when it ends, since doing so
    // earlier would cut it off.
    m_CloseController->RegisterActionOnEnd(Bind(this, [this] { GetSceneObject()->SetActive(false); }));
    if (m_ListItemExample) m_ListItemExample->GetSceneObject()->SetActive(false);
}

void WorkshopProbabilityWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_OpenController, m_CloseController});
}

void WorkshopProbabilityWidget::Open() {
    GetSceneObject()->SetActive(true);
    m_OpenController->Play();
}

void WorkshopProbabilityWidget::Close() {
    // A panel that never opened has nothing to close.
    if (!GetSceneObject()->ActiveInHierarchy()) return;
    m_CloseController->Play();
}

void WorkshopProbabilityWidget::CleanUp() {
    for (const auto& row : m_ListItems) engine::Destroy(row->GetSceneObject());
    m_ListItems.clear();
}

// Appends to the rows already there, so CleanUp has to run first when the odds are refreshed. Rows
// follow the map's order.
void WorkshopProbabilityWidget::PopulateListItems(const OrderedMap<std::string, std::string>& probabilities) {
    m_ListItemExample->GetSceneObject()->SetActive(true);
    for (const auto& [gearType, probability] : probabilities) {
        const auto row = engine::Instantiate(m_ListItemExample, m_ListItemParent);
        row->Setup(gearType, probability);
        m_ListItems.push_back(row);
    }
    m_ListItemExample->GetSceneObject()->SetActive(false);
}

// Materials.

bool WorkshopMaterials::SetUp() {
    // The model may not be attached yet; false makes Update try again in the next frame.
    if (GetTransform()->ChildCount() == 0) return false;
    // Retries and re-enabling run this again, and without the clear a material would be listed
    // twice.
    m_Materials.clear();
    m_IdOutline = "_OutlineOpacity";
    m_IdEffect = "_EffectOpacity";
    m_IdColor = "_EffectColor";
    m_IdColorDarker = "_EffectColorDarker";
    std::vector<Ref<engine::Renderer>> renderers;
    for (const auto& renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) renderers.push_back(renderer);
    for (const auto& renderer : GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        renderers.push_back(renderer);
    for (const auto& renderer : renderers) {
        const auto shared = renderer->SharedMaterial();
        // The outline property marks the materials to drive. It is tested on the shared material,
        // so GetMaterial is called just for renderers that match.
        if (shared && shared->HasProperty(m_IdOutline)) m_Materials.push_back(renderer->GetMaterial());
    }
    return !m_Materials.empty();
}

// Searches again at each enabling, which picks up children exchanged in the meantime.
void WorkshopMaterials::OnEnable() {
    m_IsSet = SetUp();
}

void WorkshopMaterials::Update() {
    if (!m_IsSet) m_IsSet = SetUp();
    // Written at every update, so a change to one of the four fields shows without a further call;
    // with no materials found, the loop does nothing.
    for (const auto& material : m_Materials) {
        material->SetFloat(m_IdOutline, m_OutlineOpacity);
        material->SetFloat(m_IdEffect, m_EffectOpacity);
        material->SetColor(m_IdColor, m_EffectColor);
        material->SetColor(m_IdColorDarker, m_EffectColorDarker);
    }
}
