/*
 * Runs the fusion screen: the player picks a base piece, fills the ingredient slots with matching
 * pieces or kits, and sends them to AccountGear. The widgets themselves hold the selection, so the
 * base, the counts, the preview and the fuse button are worked out from them after a change,
 * through UpdateFuseButtonState. Rebuild runs on opening and on regaining focus, and starts again
 * without a base. A successful fusion refills the grid, takes down the model view and opens the
 * reward sequence; a failed one is only logged.
 */
#include "meta/gear/ui/gear_fusion_menu.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "fx/models/anvil_model_viewer_context.h"
#include "fx/models/model_viewer.h"
#include "items/inventory.h"
#include "items/rewards/reward_sequence_menu.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_upgrade_data.h"
#include "meta/gear/ui/gear_fusion_widgets.h"
#include "tutorial/story/how_to_popup.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(GearFusionMenu) {
    // The ID may be left blank, but one that is filled in has to name a row of HowToDB.
    QUOR_FIELD(m_HowToDataID).Mark(Data::Validate::String::ForeignKey<HowToDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_HowToButton, m_ModelViewerContainer, m_ModelViewerImage, m_ModelViewerNodeName, m_MainWidget,
                m_IngredientWidgets, m_PreviewWidget, m_FuseButton, m_NewGearWidget, m_DefaultSlotFilter, m_SlotWidgets,
                m_GearInventoryWidgetParent, m_GearInventoryWidgetExample, m_MaterialInventoryWidgetParent,
                m_MaterialInventoryWidgetExample);
}

using UIUtil::SetShown;

namespace {

constexpr const char* NEED_MORE_TOOLTIP = "Fusion_Need_More";
constexpr const char* KITS_AT_LIMIT_TITLE = "ToolTip_Desc_FusionBlueprintInfo";
constexpr const char* NO_KITS_TITLE = "Tooltip_NamedGear_Blueprints_Uncraftable";

bool IsLastRarity(const Ref<GearRarityData>& rarity) {
    // A missing rarity counts as not last, so callers that need a rarity must test for null
    // themselves, as SetupMaterialInventory does.
    return rarity && rarity->IsLast();
}

} // namespace

// Opening.

void GearFusionMenu::Awake() {
    FullscreenMenuT::Awake();
    if (m_HowToButton) m_HowToButton->RegisterOnActivePressed(Bind(this, &GearFusionMenu::OnHowToClicked));
    if (m_FuseButton) {
        m_FuseButton->RegisterOnActivePressed(Bind(this, &GearFusionMenu::OnActiveFuseButtonClicked));
        m_FuseButton->RegisterOnInactivePressed(Bind(this, &GearFusionMenu::OnInactiveFuseButtonClicked));
        // Nothing is chosen yet, so the button starts inactive and a press leads to the tooltip
        // handler instead of a fusion.
        m_FuseButton->SetActive(false);
    }
    SetShown(m_NewGearWidget, false);
}

void GearFusionMenu::OnInitialize() {
    FullscreenMenuT::OnInitialize();
    // Set here and not in Rebuild, so that regaining focus keeps the slot the player last filtered
    // by.
    m_CurrentSlotFilter = m_DefaultSlotFilter;
}

void GearFusionMenu::OnOpen(const Ref<NullMenuData>&) {
    Rebuild();
}

void GearFusionMenu::OnRefocused() {
    FullscreenMenuT::OnRefocused();
    // A fusion may have used up pieces and kits while another menu was in front, so the widgets
    // are filled again instead of trusting what they held.
    Rebuild();
}

void GearFusionMenu::OnClosing() {
    FullscreenMenuT::OnClosing();
    TearDownModelViewer();
}

// SetupFusion has to come before UpdateFuseButtonState, which reads the main widget: in the other
// order the button and the preview would still reflect the previous base.
void GearFusionMenu::Rebuild() {
    SetupFusion();
    SetupSlots();
    SetupGearInventory();
    SetupMaterialInventory();
    UpdateFuseButtonState();
    SetupModelViewer();
    if (const Ref<AccountGear> gear = Director::Get<AccountGear>()) gear->UpdateAvailableBreadcrumbs();
}

void GearFusionMenu::SetupFusion() {
    if (m_MainWidget) {
        m_MainWidget->Setup(nullptr);
        m_MainWidget->SetCallback(Bind(this, &GearFusionMenu::OnMainWidgetClicked));
    }
    for (const Ref<GearFusionIngredientWidget>& slot : m_IngredientWidgets) {
        slot->SetCallback(Bind(this, &GearFusionMenu::OnIngredientWidgetClicked));
        // All slots are hidden first, because the last base may have needed more of them than the
        // ready state shows.
        slot->GetSceneObject()->SetActive(false);
    }
    // Two empty slots stand ready before a base is chosen.
    for (size_t index = 0; index < std::min<size_t>(2, m_IngredientWidgets.size()); ++index) {
        m_IngredientWidgets[index]->Setup(nullptr);
    }
}

void GearFusionMenu::SetupSlots() {
    for (const Ref<GearFusionSlotWidget>& slot : m_SlotWidgets) {
        slot->Setup(Bind(this, &GearFusionMenu::OnSlotWidgetClicked));
    }
}

void GearFusionMenu::SetupGearInventory() {
    SetShown(m_GearInventoryWidgetExample, false);
    // Forced, because the filter passed in is the current one and the call would otherwise return
    // without filling the grid.
    FilterGearInventory(m_CurrentSlotFilter, true);
}

// Fills the grid from a pool of widgets that grows when needed and does not shrink. If 12 pieces
// were shown and 5 fit now, the first 5 widgets are refilled and the other 7 stay hidden without a
// piece, which is why other loops test Gear() before using an item.
void GearFusionMenu::FilterGearInventory(GearSlot slot, bool force) {
    if (!force && slot == m_CurrentSlotFilter) return;
    m_CurrentSlotFilter = slot;
    for (const Ref<GearFusionSlotWidget>& widget : m_SlotWidgets) widget->Select(widget->Slot() == slot);
    for (const Ref<GearFusionGearInventoryWidget>& item : m_GearInventoryWidgets) {
        item->Setup(nullptr, slot, nullptr);
        item->Select(false);
        item->SetAvailable(false);
        item->GetSceneObject()->SetActive(false);
    }
    // The old contents are cleared before this check, so without account data the grid ends up
    // empty and not stale.
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    if (!gear || !m_GearInventoryWidgetExample) return;
    std::vector<Ref<GearInstance>> pieces = gear->GetGearInstances();
    // The sort works on a local copy of the list. It is stable, so pieces that compare as equal
    // keep the order in which the account lists them.
    std::ranges::stable_sort(pieces, [this](const Ref<GearInstance>& x, const Ref<GearInstance>& y) {
        return CompareGearInstances(x, y) < 0;
    });
    size_t next = 0;
    for (const Ref<GearInstance>& piece : pieces) {
        // GearSlot::None stands for no filter and lets pieces of every slot through.
        if (slot != GearSlot::None && piece->Slot() != slot) continue;
        // A piece without a next fusion step could not become anything, so it gets no place in the
        // grid.
        if (!piece->GearData() || !piece->GearData()->GetNextFusionData()) continue;
        if (next == m_GearInventoryWidgets.size()) {
            m_GearInventoryWidgets.push_back(
                engine::Instantiate(m_GearInventoryWidgetExample, m_GearInventoryWidgetParent));
            // Named by their place in the grid, from 1.
            m_GearInventoryWidgets.back()->GetSceneObject()->SetName(
                Concat(m_GearInventoryWidgetExample->GetSceneObject()->Name(), m_GearInventoryWidgets.size()));
        }
        const Ref<GearFusionGearInventoryWidget>& item = m_GearInventoryWidgets[next++];
        // The item is off while Setup fills it and on again afterwards, so code that runs on
        // activation meets the new piece.
        item->GetSceneObject()->SetActive(false);
        item->Setup(piece, slot, Bind(this, &GearFusionMenu::OnGearInventoryWidgetClicked));
        item->GetSceneObject()->SetActive(true);
    }
}

// A negative result puts x first. The keys are tried in turn, and a later one counts only when the
// earlier ones tie: fusable pieces, slot position, rarity, group ID, level, and whether the piece
// is worn.
int GearFusionMenu::CompareGearInstances(const Ref<GearInstance>& x, const Ref<GearInstance>& y) const {
    // Null pieces go to the end: a null x gives 1, a null y gives -1, and two nulls are equal.
    if (!x || !y) return !x && !y ? 0 : (!x ? 1 : -1);
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    if (!gear) return 0;
    const bool xFusable = gear->IsFusionAvailable(*x, false);
    if (xFusable != gear->IsFusionAvailable(*y, false)) return xFusable ? -1 : 1;
    // Slot position matters only in the unfiltered grid, where it groups the pieces in the order
    // of the slot widgets. Under a filter the pieces share one slot.
    if (m_CurrentSlotFilter == GearSlot::None) {
        const auto position = [this](GearSlot slot) {
            const auto found = std::ranges::find_if(m_SlotWidgets, [slot](const auto& w) { return w->Slot() == slot; });
            // A slot without a widget gets -1 and so sorts ahead of the first widget's slot, which
            // has position 0.
            return found == m_SlotWidgets.end() ? -1 : static_cast<int>(found - m_SlotWidgets.begin());
        };
        if (const int order = position(x->Slot()) - position(y->Slot()); order != 0) return order;
    }
    if (x->Rarity() && y->Rarity()) {
        // The operands are swapped, which reverses the order that CompareTo defines.
        if (const int order = y->Rarity()->CompareTo(*x->Rarity()); order != 0) return order;
    }
    const std::string xGroup = x->GearData() ? x->GearData()->GroupID() : std::string();
    const std::string yGroup = y->GearData() ? y->GearData()->GroupID() : std::string();
    if (const int order = xGroup.compare(yGroup); order != 0) return order;
    // Higher levels come first: with x at 7 and y at 3 the result is 3 - 7 = -4, which puts x
    // ahead.
    if (x->Level() != y->Level()) return y->Level() - x->Level();
    // Between otherwise equal pieces the worn one comes last, so a spare is offered before it.
    if (x->IsEquipped() != y->IsEquipped()) return x->IsEquipped() ? 1 : -1;
    return 0;
}

void GearFusionMenu::SetupMaterialInventory() {
    // Unlike the gear grid, these widgets are destroyed and made anew on each rebuild, so no kit
    // handed out earlier is still held by them.
    for (const Ref<GearFusionGearMaterialWidget>& item : m_MaterialInventoryWidgets) {
        engine::Destroy(item->GetSceneObject());
    }
    m_MaterialInventoryWidgets.clear();
    if (!m_MaterialInventoryWidgetExample) return;
    // The example is switched on while it is being copied, so that the copies start out active,
    // and is hidden again after the loop.
    SetShown(m_MaterialInventoryWidgetExample, true);
    for (const Ref<GearKitData>& kit : GearKitDB::GetValues()) {
        // A kit serves a base of its own rarity, and a piece of the last rarity is not accepted as
        // a base, so a kit of that rarity would have no use here.
        if (!kit || !kit->Rarity() || IsLastRarity(kit->Rarity())) continue;
        const Ref<GearFusionGearMaterialWidget> item =
            engine::Instantiate(m_MaterialInventoryWidgetExample, m_MaterialInventoryWidgetParent);
        item->Setup(kit, Bind(this, &GearFusionMenu::OnMaterialInventoryWidgetClicked));
        m_MaterialInventoryWidgets.push_back(item);
    }
    SetShown(m_MaterialInventoryWidgetExample, false);
}

void GearFusionMenu::SetupModelViewer() {
    SetShown(m_ModelViewerContainer, false);
    // The previous context is popped before a new one is pushed; otherwise each refocus would
    // leave another one in the viewer.
    TearDownModelViewer();
    if (!m_ModelViewerImage) return;
    m_ModelViewerContext = New<FusionModelViewerContext>(m_ModelViewerImage);
    m_ModelViewerContext->SetStageAssetName(StageAssetName);
    m_ModelViewerContext->SetModelAssetName(ModelAssetName);
    m_ModelViewerContext->SetAnimationOrNodeName(m_ModelViewerNodeName);
    // The container was hidden above and appears only when the viewer runs this callback, so the
    // image is not shown before then.
    Director::GetOrCreate<ModelViewer>()->Push(m_ModelViewerContext,
                                               Bind(this, [this] { SetShown(m_ModelViewerContainer, true); }));
}

void GearFusionMenu::TearDownModelViewer() {
    // Get is used here and not GetOrCreate, so closing the menu does not create a viewer just to
    // tidy it up.
    const Ref<ModelViewer> viewer = Director::Get<ModelViewer>();
    if (!viewer) return;
    // The reveal of the last fusion leaves its anvil over this menu's view: this menu, back in front, takes it out.
    if (Ref<RewardSequenceMenu> reveal; MenuManager::Instance()->TryGetMenu(reveal) && reveal->AnvilContext()) {
        // A reveal that is still open goes on using its anvil, so only a closed one loses it.
        if (!reveal->IsOpen()) viewer->Pop(reveal->AnvilContext());
    }
    if (m_ModelViewerContext) viewer->Pop(m_ModelViewerContext);
    // Clearing the reference makes a repeated teardown harmless, such as the one after a fusion
    // followed by the one in the next rebuild.
    m_ModelViewerContext = nullptr;
}

void GearFusionMenu::OnHowToClicked() {
    HowToPopup::Open(m_HowToDataID);
}

// The selection.

Ref<GearInstance> GearFusionMenu::Base() const {
    return m_MainWidget ? m_MainWidget->GearInstance() : nullptr;
}

int GearFusionMenu::GearIngredientCount() const {
    if (!Base()) return 0;
    const auto count = std::ranges::count_if(
        m_IngredientWidgets, [](const auto& slot) { return static_cast<bool>(slot->GearIngredient()); });
    // The base takes part in the fusion, so it is counted too: a base with one more piece gives 2.
    return static_cast<int>(count) + 1;
}

int GearFusionMenu::KitIngredientCount() const {
    if (!Base()) return 0;
    return static_cast<int>(std::ranges::count_if(
        m_IngredientWidgets, [](const auto& slot) { return static_cast<bool>(slot->KitIngredient()); }));
}

// A click on a selected item undoes it: on the base it clears everything, on an ingredient it
// empties that slot. A click on an unselected item makes it the base if there is none, or else
// puts it in the first free slot, provided it has the base's GearData.
void GearFusionMenu::OnGearInventoryWidgetClicked(const Ref<GearFusionGearInventoryWidget>& widget) {
    if (!widget->Available()) return;
    const Ref<GearInstance>& piece = widget->Gear();
    // The cost includes the base, so a cost of 3 asks for two ingredients. It stays 0 if the piece
    // has no GearData.
    int cost = 0;
    if (piece && piece->GearData()) GearFusionDB::TryGetFusionCost(*piece->GearData(), cost);
    const Ref<GearInstance> base = Base();
    if (widget->Selected()) {
        if (piece == base) {
            ResetAll();
        } else {
            widget->Select(false);
            const auto holder = std::ranges::find_if(m_IngredientWidgets,
                                                     [&](const auto& slot) { return slot->GearIngredient() == piece; });
            if (holder != m_IngredientWidgets.end()) {
                (*holder)->SetNullIngredient(true);
            } else {
                engine::Log::Error("It happened something wrong");
            }
        }
    } else if (!base && piece) {
        if (!IsLastRarity(piece->Rarity())) {
            m_MainWidget->Setup(piece);
            for (size_t index = 0; index < m_IngredientWidgets.size(); ++index) {
                const Ref<GearFusionIngredientWidget>& slot = m_IngredientWidgets[index];
                // Cost 3 sets up slots 0 and 1 for this piece and empties the rest. The index is
                // cast to int because with cost 0 the right side is -1, which as an unsigned
                // number would be larger than any index.
                if (static_cast<int>(index) < cost - 1) {
                    slot->Setup(piece);
                } else {
                    slot->SetNullIngredient(false);
                }
            }
            for (const Ref<GearFusionGearInventoryWidget>& item : m_GearInventoryWidgets) {
                // From now on only pieces with the base's GearData can be clicked. Items without a
                // piece are passed over and stay unavailable.
                if (item->Gear()) item->SetAvailable(item->Gear()->GearData() == piece->GearData());
            }
            for (const Ref<GearFusionGearMaterialWidget>& kit : m_MaterialInventoryWidgets) {
                kit->SetAvailable(*piece->GearData());
            }
            widget->Select(true);
        }
    } else if (base && piece && piece->GearData() == base->GearData()) {
        // Kits and pieces both take up slots, so the count asks only whether a slot is filled.
        const auto filled =
            std::ranges::count_if(m_IngredientWidgets, [](const auto& slot) { return !slot->IsEmpty(); });
        if (filled < cost - 1) {
            // Hidden slots may be empty as well but are not part of this fusion, so only active
            // ones qualify.
            const auto empty = std::ranges::find_if(m_IngredientWidgets, [](const auto& slot) {
                return slot->GetSceneObject()->ActiveSelf() && slot->IsEmpty();
            });
            if (empty != m_IngredientWidgets.end()) {
                (*empty)->SetGearIngredient(piece);
                widget->Select(true);
            }
        }
    }
    UpdateFuseButtonState();
}

void GearFusionMenu::OnMaterialInventoryWidgetClicked(const Ref<GearFusionGearMaterialWidget>& widget) {
    const Ref<GearInstance> base = Base();
    Ref<GearFusionData> fusion;
    const bool hasFusion = base && base->GearData() && GearFusionDB::TryGetForGearData(*base->GearData(), fusion);
    if (widget->Available() && widget->AvailableCount() > 0 && hasFusion) {
        const int gears = GearIngredientCount();
        const int kits = KitIngredientCount();
        // Two limits apply: the total and the number of kits. With cost 3, a base and one kit, 1 +
        // 1 < 3 leaves room, but if only one kit is allowed, 1 < 1 fails and the tooltip appears.
        if (gears + kits < fusion->FusionCost() && kits < fusion->MaxKitsAllowed()) {
            const auto empty = std::ranges::find_if(m_IngredientWidgets, [](const auto& slot) {
                return slot->GetSceneObject()->ActiveSelf() && slot->IsEmpty();
            });
            if (empty != m_IngredientWidgets.end()) {
                (*empty)->SetKitIngredient(widget->NextInstance());
                UpdateFuseButtonState();
                return;
            }
        }
    }
    // Reached by each click that placed no kit, whatever the cause, so the player gets some answer
    // to it.
    ShowKitTooltip(*widget);
}

void GearFusionMenu::ShowKitTooltip(const GearFusionGearMaterialWidget& widget) {
    const Ref<GearKitData>& kit = widget.GearKitData();
    if (!kit) return;
    const auto tooltip = New<Tooltip>();
    tooltip->TitleLocKey = kit->NameLoc();
    tooltip->DescLocKey = kit->DescriptionLoc();
    const Ref<GearInstance> base = Base();
    Ref<GearFusionData> fusion;
    if (base && base->GearData() && GearFusionDB::TryGetForGearData(*base->GearData(), fusion)) {
        // The kit limit is tested first, so its message wins when both reasons hold. Either
        // message replaces the kit's name, and the kit's description is cleared so that it does
        // not stand beneath a title it does not belong to.
        if (KitIngredientCount() >= fusion->MaxKitsAllowed()) {
            tooltip->TitleLocKey = KITS_AT_LIMIT_TITLE;
            tooltip->DescLocKey.clear();
        } else if (!widget.CanUseKits()) {
            tooltip->TitleLocKey = NO_KITS_TITLE;
            tooltip->DescLocKey.clear();
        }
    }
    tooltip->SetPrimaryImageRaw(kit->PrimaryImageRaw());
    TooltipData::TryOpenMenu(tooltip, widget.GetTransform(), true);
}

void GearFusionMenu::OnIngredientWidgetClicked(const Ref<IGearFusionIngredient>& pressed) {
    // Emptying the slot must not empty what is looked for.
    const Ref<IGearFusionIngredient> ingredient = pressed;
    const auto holder =
        std::ranges::find_if(m_IngredientWidgets, [&](const auto& slot) { return slot->Gear() == ingredient; });
    if (holder == m_IngredientWidgets.end()) return;
    (*holder)->SetNullIngredient(true);
    // The grid has to follow the slot: a piece loses its selection mark, and a kit instance goes
    // back to the material widget of its rarity, which had supplied it through NextInstance.
    if (const Ref<GearInstance> piece = Cast<GearInstance>(ingredient)) {
        const auto item =
            std::ranges::find_if(m_GearInventoryWidgets, [&](const auto& widget) { return widget->Gear() == piece; });
        if (item != m_GearInventoryWidgets.end()) (*item)->Select(false);
    } else if (const Ref<GearKitInstance> kit = Cast<GearKitInstance>(ingredient)) {
        const auto owner = std::ranges::find_if(m_MaterialInventoryWidgets, [&](const auto& widget) {
            return widget->GearKitData() && widget->GearKitData()->Rarity() == kit->Rarity();
        });
        if (owner != m_MaterialInventoryWidgets.end()) (*owner)->ReleaseInstance(kit);
    }
    UpdateFuseButtonState();
}

void GearFusionMenu::OnMainWidgetClicked(const Ref<IGearFusionIngredient>& ingredient) {
    // A click on the main widget while it is empty casts to null and changes nothing.
    if (!Cast<GearInstance>(ingredient)) return;
    ResetAll();
    UpdateFuseButtonState();
}

void GearFusionMenu::OnSlotWidgetClicked(GearSlot slot) {
    // Cleared before filtering, so no ingredient remains from a slot that is no longer listed. A
    // click on the current slot also clears the selection, although the unforced filter call then
    // returns at once.
    ResetAll();
    FilterGearInventory(slot, false);
    UpdateFuseButtonState();
}

// Returns the screen to the state without a base but leaves the fuse button and the preview alone,
// so the caller has to run UpdateFuseButtonState afterwards.
void GearFusionMenu::ResetAll() {
    if (m_MainWidget) m_MainWidget->Setup(nullptr);
    // Passes false, as for slots a new base does not need; true is passed when a single ingredient
    // is taken out and its slot remains part of the fusion.
    for (const Ref<GearFusionIngredientWidget>& slot : m_IngredientWidgets) slot->SetNullIngredient(false);
    for (const Ref<GearFusionGearInventoryWidget>& item : m_GearInventoryWidgets) {
        item->Select(false);
        if (item->Gear()) item->SetAvailable(true);
    }
    for (const Ref<GearFusionGearMaterialWidget>& kit : m_MaterialInventoryWidgets) {
        // Setting the widget up again with its own kit data renews its state, so kits handed out
        // for the dropped selection are not left reserved.
        kit->Setup(kit->GearKitData(), Bind(this, &GearFusionMenu::OnMaterialInventoryWidgetClicked));
    }
    // The minimum keeps the loop in range when fewer than two slot widgets are assigned.
    for (size_t index = 0; index < std::min<size_t>(2, m_IngredientWidgets.size()); ++index) {
        m_IngredientWidgets[index]->Setup(nullptr);
    }
}

// A piece must share the base's GearData, so the same rarity is not enough. A kit needs only the
// base's rarity, but the base's GearData must permit kits.
bool GearFusionMenu::HoldsValidIngredient(const GearFusionIngredientWidget& slot, const GearInstance& base) const {
    if (slot.IsEmpty()) return false;
    if (const Ref<GearInstance> piece = slot.GearIngredient()) return piece->GearData() == base.GearData();
    const Ref<GearKitInstance> kit = slot.KitIngredient();
    return base.GearData() && base.GearData()->UseKits() && kit->Rarity() == base.Rarity();
}

bool GearFusionMenu::CanFuse() const {
    const Ref<GearInstance> base = Base();
    if (!base || !base->GearData()) return false;
    int cost = 0;
    GearFusionDB::TryGetFusionCost(*base->GearData(), cost);
    const auto valid = std::ranges::count_if(m_IngredientWidgets,
                                             [&](const auto& slot) { return HoldsValidIngredient(*slot, *base); });
    // Valid ingredients are counted, not just filled slots, and the match must be exact: cost 3
    // needs two of them, as 2 + 1 == 3. If no cost was found it stays 0, which this sum cannot
    // equal.
    return static_cast<int>(valid) + 1 == cost;
}

// Call this after any change to the base or the slots, since neither the button nor the preview
// follows the widgets by itself.
void GearFusionMenu::UpdateFuseButtonState() {
    if (m_FuseButton) m_FuseButton->SetActive(CanFuse());
    UpdatePreview();
}

void GearFusionMenu::UpdatePreview() {
    if (!m_PreviewWidget) return;
    const Ref<GearInstance> base = Base();
    const Ref<GearData> next = base && base->GearData() ? base->GearData()->GetNextFusionData() : nullptr;
    const bool shown = CanFuse() && next;
    if (shown) {
        int level = base->Level();
        for (const Ref<GearFusionIngredientWidget>& slot : m_IngredientWidgets) {
            // The preview takes the highest level among the pieces: a base at 4 with ingredients
            // at 7 and 2 shows 7. Kits yield no piece here and so do not affect it.
            if (const Ref<GearInstance> piece = slot->GearIngredient()) level = std::max(level, piece->Level());
        }
        m_PreviewWidget->SetupTemp(*next, level);
    }
    SetShown(m_PreviewWidget, shown);
}

// Fusing.

void GearFusionMenu::OnActiveFuseButtonClicked() {
    // Checked again at the moment of the press, so the request does not depend on the button's
    // state being up to date.
    if (!CanFuse()) return;
    AccountGear::Ingredients ingredients;
    for (const Ref<GearFusionIngredientWidget>& slot : m_IngredientWidgets) {
        // Only the ingredients are collected; the base goes to FuseGear as a separate argument.
        if (!slot->IsEmpty()) ingredients.push_back(slot->Gear());
    }
    Director::Get<AccountGear>()->FuseGear(Base(), ingredients, Bind(this, &GearFusionMenu::OnFusionSuccess),
                                           Bind(this, &GearFusionMenu::OnFusionError));
}

void GearFusionMenu::OnInactiveFuseButtonClicked() {
    Ref<TooltipData> tooltip;
    // The tooltip text comes from data, so a missing row is logged by its key and the press then
    // has no visible effect.
    if (!TooltipDB::TryGet(NEED_MORE_TOOLTIP, tooltip)) {
        return engine::Log::Error(Concat("[GearFusionMenu] No tooltip row ", NEED_MORE_TOOLTIP));
    }
    TooltipData::TryOpenMenu(tooltip, m_FuseButton->GetTransform(), false);
}

void GearFusionMenu::OnFusionSuccess(const Ref<GearInstance>& newGear, const Ref<GearInstance>& oldGear,
                                     const Inventory& rewards) {
    FilterGearInventory(m_CurrentSlotFilter, true);
    // This menu's view is taken down before the reveal opens with an anvil of its own. The next
    // refocus builds it again.
    TearDownModelViewer();
    const std::vector<Inventory::Entry> pairs(rewards.begin(), rewards.end());
    MenuManager::Instance()->OpenMenu<RewardSequenceMenu>(
        RewardSequenceMenuData::CreateFullscreenFusion(pairs, newGear, oldGear, nullptr));
}

void GearFusionMenu::OnFusionError() {
    // Nothing is reset here, so the chosen base and ingredients stay in place and the player can
    // press the button again.
    engine::Log::Error("Fusion error");
}
