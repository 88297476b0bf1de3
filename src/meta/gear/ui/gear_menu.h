#pragma once

#include <vector>

#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "ui/menus/menu_kinds.h"

class AppliedStats;
class GearInstance;
class GearSlotData;
class SOGraphicFilter;
class StatReadoutWidget;
class UIFeatureController;
class UberButton;
class VessaModelViewerContext;
struct FeatureMessageData;

namespace engine {
class Image;
class RawImage;
class Text;
} // namespace engine

/// One equipment slot of the gear menu: locked, empty, or showing the worn piece. A press opens the slot's
/// collection.
class GearSlotWidget : public engine::Behaviour, public IBreadcrumbItem {
    QUOR_TYPE(GearSlotWidget);

public:
    void Init();
    Ref<GearSlotData> SlotData() const;
    bool GearChanged() const { return m_GearChanged; }
    /// "Available" is that of the worn piece's marker; any other state that of the slot's tag.
    bool GetState(std::string_view stateName) const override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnClick();
    void OnLockedClick();
    void OnFeatureStatusChanged(const FeatureMessageData& change);
    void ApplyRarityFilter(const std::string& filterID);

    std::string m_SlotID;
    Ref<SOGraphicFilter> m_NoRarityFilter;
    Ref<engine::SceneObject> m_LockedState;
    Ref<engine::SceneObject> m_UnlockedState;
    Ref<engine::SceneObject> m_EmptyState;
    Ref<engine::SceneObject> m_EquippedState;
    Ref<engine::Text> m_LevelText;
    Ref<UberButton> m_SelectButton;
    Ref<UberButton> m_LockedButton;
    Ref<engine::Image> m_EquipmentIcon;
    Ref<engine::Image> m_EquipmentBGIcon;
    Ref<engine::SceneObject> m_NewEffect;
    Ref<engine::Image> m_EmptyIcon;
    std::vector<Ref<engine::Image>> m_RarityGraphics;

    Ref<GearInstance> m_LastEquipped;
    bool m_GearChanged = false;
    bool m_FirstInit = true;
    Ref<UIFeatureController> m_UIFeatureController;
};

/// The hub's gear screen: the hero with the loadout's stats, a widget per slot, and the way to the fusion menu.
class GearMenu : public FullscreenMenuT<NullMenuData> {
    QUOR_TYPE(GearMenu);

public:
    static constexpr const char* DefaultStageName = "VessaInventoryStage";

    const Ref<AppliedStats>& Stats() const { return m_Stats; }

protected:
    void OnOpen(const Ref<NullMenuData>& menuData) override;

private:
    void Awake() override;
    void OnRefocused() override;
    void OnBackgrounded() override { PopModelContext(); }
    void OnClosed() override { PopModelContext(); }

    void Refresh();
    void PopModelContext();
    void ShowCharacter();
    void OnCraftButtonClicked();
    void OnOutfitsButtonClicked();

    Ref<UberButton> m_CraftButton;
    Ref<UberButton> m_OutfitsButton;
    Ref<engine::RawImage> m_CharacterImage;
    std::string m_StageName = DefaultStageName;
    std::vector<Ref<GearSlotWidget>> m_Widgets;
    std::vector<Ref<StatReadoutWidget>> m_StatWidgets;
    Ref<AppliedStats> m_Stats;
    Ref<VessaModelViewerContext> m_ModelContext;
};

/// The gear screen of an A/B test's variant, which stands in for `GearMenu` and labels itself with a test number.
class GearMenu_ABTest : public GearMenu {
    QUOR_TYPE(GearMenu_ABTest);

public:
    const engine::Type& GetTypeToRegisterAs() const override;

protected:
    void OnOpen(const Ref<NullMenuData>& menuData) override;

private:
    Ref<engine::Text> m_Text;
};

/// Carries nothing to `NewGearPopup`.
class NewGearPopupData : public IMenuData {
    QUOR_TYPE(NewGearPopupData);
};

/// A popup that gear declares and never opens: opening it, or asking it about a background click, throws.
class NewGearPopup : public PopupMenuT<NewGearPopupData> {
    QUOR_TYPE(NewGearPopup);

public:
    bool CloseOnBackgroundClicked() const override;

protected:
    void OnOpen(const Ref<NewGearPopupData>& menuData) override;
};
