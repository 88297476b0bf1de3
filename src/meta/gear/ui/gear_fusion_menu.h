#pragma once

#include <string>
#include <vector>

#include "fx/models/image_model_viewer_context.h"
#include "meta/gear/gear_data.h"
#include "ui/menus/menu_kinds.h"

class GearFusionGearInventoryWidget;
class GearFusionGearMaterialWidget;
class GearFusionGearWidget;
class GearFusionIngredientWidget;
class GearFusionNewGearWidget;
class GearFusionSlotWidget;
class GearInstance;
class IGearFusionIngredient;
class Inventory;
class UberButton;

namespace engine {
class RawImage;
}

/// Fuses copies of one piece, or kits of its rarity where its row allows them, into the piece of the same group at the
/// next rarity. The player filters the grid by slot kind, picks the base, fills the ingredient slots by pressing grid
/// and kit items, and fuses once the slots hold what the base's fusion costs; the gear substate does the rest, and
/// the reward sequence shows the result.
class GearFusionMenu : public FullscreenMenuT<NullMenuData> {
    QUOR_TYPE(GearFusionMenu);

public:
    /// The workbench, drawn into the menu's image.
    class FusionModelViewerContext : public ImageModelViewerContext {
    public:
        explicit FusionModelViewerContext(Ref<engine::RawImage> image)
            : ImageModelViewerContext(std::move(image), {}, {}) {}
    };

    static constexpr const char* StageAssetName = "WorkBenchStage";
    static constexpr const char* ModelAssetName = "WorkBench01";

    bool CanFuse() const;
    GearSlot CurrentSlotFilter() const { return m_CurrentSlotFilter; }
    const Ref<GearFusionGearWidget>& MainWidget() const { return m_MainWidget; }
    const std::vector<Ref<GearFusionIngredientWidget>>& IngredientWidgets() const { return m_IngredientWidgets; }
    const Ref<GearFusionGearWidget>& PreviewWidget() const { return m_PreviewWidget; }
    const std::vector<Ref<GearFusionGearInventoryWidget>>& GearInventoryWidgets() const {
        return m_GearInventoryWidgets;
    }
    const std::vector<Ref<GearFusionGearMaterialWidget>>& MaterialInventoryWidgets() const {
        return m_MaterialInventoryWidgets;
    }
    const Ref<FusionModelViewerContext>& ModelViewerContext() const { return m_ModelViewerContext; }

    // The presses, as the widgets make them.
    void OnGearInventoryWidgetClicked(const Ref<GearFusionGearInventoryWidget>& widget);
    void OnMaterialInventoryWidgetClicked(const Ref<GearFusionGearMaterialWidget>& widget);
    void OnIngredientWidgetClicked(const Ref<IGearFusionIngredient>& pressed);
    void OnMainWidgetClicked(const Ref<IGearFusionIngredient>& ingredient);
    void OnSlotWidgetClicked(GearSlot slot);
    void OnActiveFuseButtonClicked();
    void OnInactiveFuseButtonClicked();

    /// Negative puts `x` first.
    int CompareGearInstances(const Ref<GearInstance>& x, const Ref<GearInstance>& y) const;

private:
    void Awake() override;
    void OnInitialize() override;
    void OnOpen(const Ref<NullMenuData>&) override;
    void OnRefocused() override;
    void OnClosing() override;

    void Rebuild();
    void SetupFusion();
    void SetupSlots();
    void SetupGearInventory();
    void FilterGearInventory(GearSlot slot, bool force);
    void SetupMaterialInventory();
    void UpdateFuseButtonState();
    void UpdatePreview();
    void SetupModelViewer();
    void TearDownModelViewer();
    void ResetAll();
    void ShowKitTooltip(const GearFusionGearMaterialWidget& widget);
    void OnHowToClicked();

    Ref<GearInstance> Base() const;
    int GearIngredientCount() const;
    int KitIngredientCount() const;
    bool HoldsValidIngredient(const GearFusionIngredientWidget& slot, const GearInstance& base) const;

    void OnFusionSuccess(const Ref<GearInstance>& newGear, const Ref<GearInstance>& oldGear, const Inventory& rewards);
    void OnFusionError();

    std::string m_HowToDataID;
    Ref<UberButton> m_HowToButton;
    Ref<engine::SceneObject> m_ModelViewerContainer;
    Ref<engine::RawImage> m_ModelViewerImage;
    std::string m_ModelViewerNodeName = "Idle";
    Ref<GearFusionGearWidget> m_MainWidget;
    std::vector<Ref<GearFusionIngredientWidget>> m_IngredientWidgets;
    Ref<GearFusionGearWidget> m_PreviewWidget;
    Ref<UberButton> m_FuseButton;
    Ref<GearFusionNewGearWidget> m_NewGearWidget;
    GearSlot m_DefaultSlotFilter = GearSlot::Weapon;
    std::vector<Ref<GearFusionSlotWidget>> m_SlotWidgets;
    Ref<engine::Transform> m_GearInventoryWidgetParent;
    Ref<GearFusionGearInventoryWidget> m_GearInventoryWidgetExample;
    Ref<engine::Transform> m_MaterialInventoryWidgetParent;
    Ref<GearFusionGearMaterialWidget> m_MaterialInventoryWidgetExample;

    GearSlot m_CurrentSlotFilter = GearSlot::Weapon;
    std::vector<Ref<GearFusionGearInventoryWidget>> m_GearInventoryWidgets;
    std::vector<Ref<GearFusionGearMaterialWidget>> m_MaterialInventoryWidgets;
    Ref<FusionModelViewerContext> m_ModelViewerContext;
};
