#pragma once

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "meta/gear/gear_data.h"

class GearInstance;
class GearKitInstance;
class IGearFusionIngredient;
class UberButton;

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

/// A slot kind that filters the fusion menu's grid, or every kind.
class GearFusionSlotWidget : public engine::Behaviour, public IBreadcrumbItem {
    QUOR_TYPE(GearFusionSlotWidget);

public:
    using ClickCallback = Delegate<void(GearSlot)>;

    void Setup(ClickCallback onClick);
    void Select(bool selected);
    bool Selected() const { return m_Selected; }
    GearSlot Slot() const { return m_Slot; }
    /// The state of the breadcrumb tag of the menu's slot kind.
    bool GetState(std::string_view stateName) const override;

private:
    void Awake() override;
    void OnClicked();
    void ApplySelected(bool selected);

    GearSlot m_Slot = GearSlot::Weapon;
    Ref<engine::Button> m_Button;
    Ref<engine::SceneObject> m_NewBadge;
    std::vector<Ref<engine::SceneObject>> m_SelectedObjects;
    std::vector<Ref<engine::SceneObject>> m_UnselectedObjects;
    std::vector<Ref<engine::Image>> m_SlotImages;
    bool m_Selected = false;
    ClickCallback m_OnClickCallback;
};

/// One owned piece in the fusion menu's grid.
class GearFusionGearInventoryWidget : public engine::Behaviour, public IBreadcrumbItem {
    QUOR_TYPE(GearFusionGearInventoryWidget);

public:
    using ClickCallback = Delegate<void(const Ref<GearFusionGearInventoryWidget>&)>;

    /// Without a piece only the piece and kind are kept.
    void Setup(const Ref<GearInstance>& gear, GearSlot slot, ClickCallback onClick);
    void Select(bool selected);
    void SetAvailable(bool available);
    const Ref<GearInstance>& Gear() const { return m_Gear; }
    GearSlot Slot() const { return m_Slot; }
    bool Selected() const { return m_Selected; }
    bool Available() const { return m_Available; }
    /// The named state of the piece's breadcrumb; false without one.
    bool GetState(std::string_view stateName) const override;
    std::string ToString() const;

private:
    void Awake() override;
    void OnClicked();
    void ApplySelected(bool selected);
    void ApplyAvailable(bool available);

    Ref<engine::Button> m_Button;
    Ref<engine::Text> m_LevelText;
    Ref<engine::SceneObject> m_NewBadge;
    Ref<engine::Image> m_GearImage;
    Ref<engine::Image> m_BackgroundImage;
    Ref<engine::SceneObject> m_EpicFx;
    Ref<engine::SceneObject> m_LegendaryFX;
    Ref<engine::Text> m_RarityText;
    std::vector<Ref<engine::Image>> m_RarityGraphics;
    Ref<engine::SceneObject> m_EquippedContainer;
    std::vector<Ref<engine::SceneObject>> m_SelectedObjects;
    std::vector<Ref<engine::SceneObject>> m_UnselectedObjects;
    std::vector<Ref<engine::SceneObject>> m_AvailableObjects;
    std::vector<Ref<engine::SceneObject>> m_UnavailableObjects;

    Ref<GearInstance> m_Gear;
    GearSlot m_Slot = GearSlot::None;
    bool m_Selected = false;
    bool m_Available = true;
    ClickCallback m_OnClickCallback;
};

/// The account's kits of one rarity, with how many are not yet placed in an ingredient slot.
class GearFusionGearMaterialWidget : public engine::Behaviour {
    QUOR_TYPE(GearFusionGearMaterialWidget);

public:
    using ClickCallback = Delegate<void(const Ref<GearFusionGearMaterialWidget>&)>;

    /// Takes the account's kits of the row's rarity afresh, none of them used.
    void Setup(const Ref<GearKitData>& kit, ClickCallback onClick);
    void SetAvailable(bool available);
    /// Available when the base's row allows kits and is of the kit's rarity.
    void SetAvailable(const GearData& gear);
    /// The first kit not yet used, now used; throws when none is left.
    Ref<GearKitInstance> NextInstance();
    void ReleaseInstance(const Ref<GearKitInstance>& kit);
    void UpdateQuantityText();

    const Ref<GearKitData>& GearKitData() const { return m_GearKitData; }
    int AvailableCount() const { return static_cast<int>(m_Instances.size() - m_UsedInstances.size()); }
    bool Available() const { return m_Available; }
    bool CanUseKits() const { return m_CanUseKits; }

private:
    void Awake() override;
    void OnPressed();

    Ref<UberButton> m_Button;
    Ref<engine::Image> m_KitImage;
    Ref<engine::Text> m_QuantityText;
    std::string m_QuantityTextFormat = "x{0}";
    std::vector<Ref<engine::Image>> m_RarityGraphics;
    std::vector<Ref<engine::SceneObject>> m_AvailableObjects;
    std::vector<Ref<engine::SceneObject>> m_UnavailableObjects;

    Ref<::GearKitData> m_GearKitData;
    ClickCallback m_OnClickCallback;
    std::vector<Ref<GearKitInstance>> m_Instances;
    std::vector<Ref<GearKitInstance>> m_UsedInstances;
    bool m_Available = true;
    bool m_CanUseKits = false;
};

/// A piece of the fusion: the base, or the preview of the result.
class GearFusionGearWidget : public engine::Behaviour {
    QUOR_TYPE(GearFusionGearWidget);

public:
    using ClickCallback = Delegate<void(const Ref<IGearFusionIngredient>&)>;

    virtual bool IsEmpty() const;
    /// Shows what the widget holds.
    virtual void SetInfo();
    virtual void Setup(const Ref<IGearFusionIngredient>& ingredient);
    /// Shows a row at a level without holding a piece: the preview.
    void SetupTemp(const GearData& gear, int level);
    void SetCallback(ClickCallback onClick) { m_OnClickCallback = std::move(onClick); }

    const Ref<IGearFusionIngredient>& Gear() const { return m_GearFusionIngredient; }
    Ref<GearInstance> GearInstance() const;

protected:
    void Awake() override;
    virtual void OnButtonClicked();
    void ShowContainers();

    Ref<UberButton> m_Button;
    Ref<engine::SceneObject> m_ActiveContainer;
    Ref<engine::Text> m_LevelText;
    Ref<engine::SceneObject> m_NewBadge;
    Ref<engine::Image> m_GearImage;
    std::vector<Ref<engine::Image>> m_RarityGraphics;
    Ref<engine::SceneObject> m_EquippedContainer;
    Ref<engine::SceneObject> m_InactiveContainer;

    Ref<IGearFusionIngredient> m_GearFusionIngredient;
    ClickCallback m_OnClickCallback;
};

/// An ingredient slot: a further copy of the base's row, or a kit of its rarity where the row allows kits.
class GearFusionIngredientWidget : public GearFusionGearWidget {
    QUOR_TYPE(GearFusionIngredientWidget);

public:
    bool IsEmpty() const override;
    void SetInfo() override;
    /// Empty and shown, for copies of the target when it is a piece.
    void Setup(const Ref<IGearFusionIngredient>& target) override;
    /// Empties the slot, keeping its target.
    void SetNullIngredient(bool visible);
    void SetGearIngredient(const Ref<::GearInstance>& gear);
    void SetKitIngredient(const Ref<GearKitInstance>& kit);

    const Ref<::GearInstance>& TargetGear() const { return m_TargetGear; }
    Ref<::GearInstance> GearIngredient() const;
    Ref<GearKitInstance> KitIngredient() const;

private:
    Ref<engine::SceneObject> m_LevelTextContainer;
    Ref<::GearInstance> m_TargetGear;
};

/// A panel that names a fused piece; the menu shows results through the reward sequence instead.
class GearFusionNewGearWidget : public engine::Behaviour {
    QUOR_TYPE(GearFusionNewGearWidget);

public:
    void Setup(const Ref<GearInstance>& newGear, const Ref<GearInstance>& oldGear);

private:
    void Awake() override;

    Ref<engine::Text> m_GearNameText;
    Ref<engine::Text> m_GearLevelText;
    Ref<engine::Text> m_GearRarityText;
    Ref<engine::Image> m_GearImage;
    Ref<engine::Button> m_CloseButton;
    std::vector<Ref<engine::Image>> m_RarityGraphics;
    Ref<GearInstance> m_NewGear;
    Ref<GearInstance> m_OldGear;
};
