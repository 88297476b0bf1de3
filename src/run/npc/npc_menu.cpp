/*
 * Runs NPC menus so that the room gets an outcome even when setup fails or the menu is shut early.
 * Opening resets the outcome count and runs SetupInternal, outcomes go through HandOutcome to the
 * collect callback, and closing sends a null outcome if none was counted. The model viewer variant
 * also pushes a context to the shared ModelViewer and switches the main camera off as it opens,
 * restores the camera when closing starts, and pops the context once closed.
 */
#include "run/npc/npc_menu.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/models/image_model_viewer_context.h"
#include "fx/models/model_viewer.h"
#include "items/generators/item_generator_data.h"
#include "run/npc/npc.h"
#include "run/npc/npc_data.h"
#include "store/ads/ad_key_data.h"
#include "ui/toasts/toast_data.h"
#include "ui/toasts/toast_overlay_menu.h"

QUOR_REGISTER(NpcMenuData) {}

QUOR_REGISTER(NpcMenu) {
    type.Abstract();
    QUOR_FIELDS(m_AdLimitText);
}

QUOR_REGISTER(NpcModelViewerMenu) {
    // A blank name passes validation, but RizevSetupModelViewer reports it and shows no model.
    const auto templateName = Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed);
    type.Abstract();
    QUOR_FIELDS(m_ModelViewerContainer, m_ModelViewerImage);
    QUOR_FIELD(m_ModelViewerModelAssetName).Mark(templateName);
    QUOR_FIELD(m_ModelViewerStageAssetName).Mark(templateName);
    QUOR_FIELDS(m_ModelViewerNodeName);
}

NpcMenuData::NpcMenuData(Ref<::Npc> npc, OnCollectDelegate2 onCollect, ActionDelegate actionDelegate)
    : Npc(std::move(npc)), OnCollect(std::move(onCollect)) {
    // An empty delegate leaves Action as its own initialiser set it.
    if (actionDelegate) Action = std::move(actionDelegate);
}

std::string NpcMenuData::ToString() const {
    return Npc ? Concat("NPC ", Npc->DataID(), ", encounter ", Npc->EncounterDataID()) : std::string("no NPC");
}

// Null stands for an empty name, an unknown one, or an abstract type such as NpcModelViewerMenu,
// which cannot be opened itself.
const engine::Type* NpcMenu::FindMenuType(std::string_view name) {
    if (name.empty()) return nullptr;
    const engine::Type* type = engine::TypeTable::Find(name, TypeOf<NpcMenu>());
    return type && !type->IsAbstract() ? type : nullptr;
}

void NpcMenu::OnOpenInternal(const Ref<NpcMenuData>& menuData) {
    // A count left from an earlier opening would make OnClosedInternal skip the null outcome.
    m_Outcomes = 0;
    m_Npc = menuData ? menuData->Npc : nullptr;
    if (!m_Npc) return FailEncounter(Concat("[", GetType().Name(), "] opened without an NPC"));
    try {
        SetupInternal();
    } catch (const std::exception& error) {
        FailEncounter(Concat("[", GetType().Name(), "] ", error.what()));
    }
}

void NpcMenu::OnClosedInternal() {
    // Closed without an outcome (a fault, or a close from outside): the room must still go on.
    if (m_Outcomes == 0) HandOutcome(nullptr);
}

void NpcMenu::OnRefocused() {
    BattleBaseMenu::OnRefocused();
    engine::Log::Info(Concat("NPCMenu OnRefocused called, MenuData:", MenuData() ? MenuData()->ToString() : "none"));
}

Ref<NpcReward> NpcMenu::GetRandomNPCReward(const Ref<::Npc>& npc) {
    // Lets a reward be chosen without opening the menu. The NPC stays set afterwards, so on an
    // open menu this also replaces the current one.
    m_Npc = npc;
    return GetRandomNPCRewardInternal();
}

void NpcMenu::HandOutcome(const Ref<NpcReward>& reward) {
    // Counted before the callback runs, and even without one: if the callback closes the menu,
    // OnClosedInternal must already see an outcome. A null reward counts too.
    ++m_Outcomes;
    const Ref<NpcMenuData>& data = MenuData();
    if (data && data->OnCollect) data->OnCollect(reward);
}

void NpcMenu::FailEncounter(const std::string& error) {
    engine::Log::Error(error);
    // If an outcome was already handed over, the failure only logs and closes, so the callback
    // does not get a null after a reward.
    if (m_Outcomes == 0) HandOutcome(nullptr);
    // The menu may still be opening: close it once the open has finished.
    StartRoutine(CloseSoon());
}

Routine NpcMenu::CloseSoon() {
    co_await engine::NextFrame{};
    // The menu may have been closed during the frame's wait.
    if (IsOpen()) CloseMenu();
}

void NpcMenu::Toast(const NpcReward& reward, float duration) const {
    for (const auto& [id, amount] : reward.GetInventory()) {
        Ref<AbilityData> ability;
        // Entries that are not abilities get no toast. The amount is not used: three of one
        // ability still give one toast.
        if (!AbilityDB::TryGet(id, ability)) continue;
        ToastOverlayMenu::EnqueueToast(
            New<RuntimeToast>(ability->LocalizedName(), ability->LocalizedDescription(), duration));
    }
}

void NpcMenu::SetupAdLimit(const Ref<AdKeyData>& adkeyData) {
    if (!m_AdLimitText) return;
    // Cleared first, so each early return below leaves a blank label and not the text of an
    // earlier call.
    m_AdLimitText->SetText("");
    Ref<ItemGeneratorData> generator;
    if (!adkeyData || !ItemGeneratorDB::TryGetForItem(adkeyData->ID(), generator)) return;
    int32_t held = 0;
    // Without a known quantity the label stays blank and does not show 0.
    if (!QuorAccount::Inventory()->TryGetKeyQuantity(adkeyData->ID(), held)) return;
    m_AdLimitText->SetText(LocUtil::Localize("TXT_AdLimit_Shared", held, generator->Max()));
}

void NpcModelViewerMenu::OnInitialize() {
    NpcMenu::OnInitialize();
    m_Open->RegisterActionOnStart(Bind(this, &NpcModelViewerMenu::RizevSetupModelViewer));
}

void NpcModelViewerMenu::RizevSetupModelViewer() {
    // Hidden until OnModelShown. An early return below leaves it hidden and the main camera on.
    if (m_ModelViewerContainer) m_ModelViewerContainer->SetActive(false);
    const std::string prefix = Concat("NPC Menu ", GetType().Name());
    if (!m_ModelViewerImage)
        return Core::DebugUtil::DevException(prefix + " does not have a Model Viewer Image hooked up");
    if (m_ModelViewerModelAssetName.empty())
        return Core::DebugUtil::DevException(prefix + " does not have a Model Viewer Model Asset Name assigned");
    if (m_ModelViewerStageAssetName.empty())
        return Core::DebugUtil::DevException(prefix + " does not have a Model Viewer Stage Asset Name assigned");
    // Kept as a member because Pop needs the same context, and because OnFinishedOpening takes it
    // as the sign that setup succeeded.
    m_ModelViewerContext = New<NpcModelViewerContext>(m_ModelViewerImage, m_ModelViewerModelAssetName,
                                                      m_ModelViewerStageAssetName, m_ModelViewerNodeName);
    Director::GetOrCreate<ModelViewer>()->Push(m_ModelViewerContext, Bind(this, &NpcModelViewerMenu::OnModelShown));
    if (const auto camera = GameUtil::GetMainCamera()) {
        camera->SetEnabled(false);
        // Remembers that this menu switched the camera off, so OnClosing does not enable one that
        // it never touched.
        m_MainCameraOff = true;
    }
}

void NpcModelViewerMenu::OnModelShown() {
    if (m_ModelViewerContainer) m_ModelViewerContainer->SetActive(true);
}

void NpcModelViewerMenu::OnFinishedOpening() {
    NpcMenu::OnFinishedOpening();
    // No context means that the opening action did not run or that setup stopped at a missing
    // field; in the second case the retry reports the field again.
    if (m_ModelViewerContext) return;
    Core::DebugUtil::DevException(
        "NpcMenu.OnFinishedOpening() RizevSetupModelViewer must be called by Open Rizev Controller");
    RizevSetupModelViewer();
}

void NpcModelViewerMenu::OnClosing() {
    NpcMenu::OnClosing();
    if (!m_MainCameraOff) return;
    if (const auto camera = GameUtil::GetMainCamera()) camera->SetEnabled(true);
    m_MainCameraOff = false;
}

void NpcModelViewerMenu::OnClosedInternal() {
    if (m_ModelViewerContext) {
        // Get does not ask for a new viewer: if there is none any more, there is nothing to pop.
        if (const auto viewer = Director::Get<ModelViewer>()) viewer->Pop(m_ModelViewerContext);
    }
    // A context left here would make OnFinishedOpening skip its retry at the next opening.
    m_ModelViewerContext = nullptr;
    // Called last because it may hand a null outcome to the room, which should happen after the
    // viewer is released.
    NpcMenu::OnClosedInternal();
}
