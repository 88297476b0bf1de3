/*
 * Declares the screen on which a player looks through outfits, wears one and goes on to unlock or
 * upgrade it. A fullscreen menu holds the shown OutfitInstance and owns references to two
 * submenus, a details panel and a selector row, which both take an OutfitInstance through their
 * own calls. The panel in turn holds lists of growable widgets and of read-outs, and the widgets
 * report clicks back through delegates. Menu, panel, widgets, selector and list items each store
 * their own reference to an outfit, so a change of outfit has to be passed on to each of them
 * rather than set in one shared place.
 */
#pragma once

#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/routine.h"
#include "meta/outfits/outfit_instance.h"
#include "meta/outfits/ui/outfit_upgrade_popup.h"
#include "ui/lists/data_to_entry_factory.h"
#include "ui/menus/menu_kinds.h"

class CarouselPresenter;
class OutfitData;
class OutfitPerksListView;
class OutfitUpgradeButtonBreadcrumb;
class PerkEntry;
class ProgressionStatsContainer;
class RizevController;
class UIBreadcrumbBehaviour;
class CostButton;
class UberButton;
class VessaModelViewerContext;

namespace engine {
class Image;
class RawImage;
class RectTransform;
class ScrollView;
class Text;
} // namespace engine

/// A part of the outfit panel that may be enlarged while the others make room.
class OutfitPropertyWidget : public engine::Behaviour {
    QUOR_TYPE(OutfitPropertyWidget);

public:
    using ScaleDelegate = Delegate<void(const Ref<OutfitPropertyWidget>&)>;

    // Both delegates receive the widget that was clicked, so one pair of handlers can serve a
    // whole list of widgets. Their signature matches OnGrow and OnShrink of
    // OutfitPropertiesSubmenu.
    void Setup(const Ref<OutfitInstance>& instance, ScaleDelegate onGrowButtonClicked,
               ScaleDelegate onShrinkButtonClicked);
    void Show();
    void Hide();
    void Grow();
    void Shrink();
    // Returns a reference to the stored field, not a copy: it is null before an outfit has been
    // set, and a caller that keeps the reference sees later changes. Copy the Ref to hold on to
    // one outfit.
    const Ref<OutfitInstance>& Instance() const { return m_Instance; }
    /// Its four animations, then those of `AddExtraControllers`.
    void AddControllers(std::vector<Ref<RizevController>>& controllers);

protected:
    // The hooks from here to AddExtraControllers have empty bodies, so a subclass overrides just
    // those it needs. OutfitAbilityWidget takes only OnSetup, while OutfitPerksWidget takes
    // OnAwoken and OnSetup.
    virtual void OnAwoken() {}
    virtual void OnGrow() {}
    virtual void OnShrink() {}
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void OnSetup() {}
    // Appends to the caller's vector, which may already hold the controllers of other widgets; an
    // override should add to it and not clear or reorder it.
    virtual void AddExtraControllers(std::vector<Ref<RizevController>>& controllers) {}

private:
    // Private, so a subclass that declared its own Awake would replace this one without being able
    // to call it. Start-up work of a subclass belongs in OnAwoken.
    void Awake() override;
    void OnGrowClicked();
    void OnShrinkClicked();
    void OnHidden();

    Ref<UberButton> m_GrowButton;
    Ref<UberButton> m_ShrinkButton;
    // Default initialisers give each widget its own four controllers at construction, so these
    // references are already set before Awake or Setup runs.
    Ref<RizevController> m_OnGrow = New<RizevController>();
    Ref<RizevController> m_OnShrink = New<RizevController>();
    Ref<RizevController> m_OnHide = New<RizevController>();
    Ref<RizevController> m_OnShow = New<RizevController>();
    Ref<OutfitInstance> m_Instance;
    // Empty until Setup supplies the delegates, so a grow or shrink click has no one to report to
    // before that call.
    ScaleDelegate m_GrowCallback;
    ScaleDelegate m_ShrinkCallback;
};

/// The outfit's own ability, or that it has none.
class OutfitAbilityWidget : public OutfitPropertyWidget {
    QUOR_TYPE(OutfitAbilityWidget);

private:
    void OnSetup() override;

    // This layout and m_NoAbilityLayout are alternatives: an outfit has an ability to describe or
    // it has none, so a change that shows one must hide the other.
    Ref<engine::SceneObject> m_AbilityLayout;
    Ref<engine::Image> m_AbilityImage;
    Ref<engine::Text> m_AbilityNameText;
    Ref<engine::Text> m_AbilityDescriptionText;
    Ref<engine::SceneObject> m_NoAbilityLayout;
};

/// The perks of the ranks reached, small and enlarged.
class OutfitPerksWidget : public OutfitPropertyWidget {
    QUOR_TYPE(OutfitPerksWidget);

private:
    void OnAwoken() override;
    void OnSetup() override;
    // Passes no outfit along, so what the popup lists does not depend on the instance this widget
    // was set up with.
    void OnInfoClicked() { OpenOutfitPerksPopup(); }

    Ref<UberButton> m_InfoButton;
    // Each size has its own template, container and factory, because a factory is tied to one
    // template and one parent when it is created. Perk data must go to both factories, or the two
    // sizes would show different lists.
    Ref<PerkEntry> m_NormalSizePerkEntry;
    Ref<engine::Transform> m_NormalSizePerkContainer;
    Ref<PerkEntry> m_ExpandedPerkEntry;
    Ref<engine::Transform> m_ExpandedPerkContainer;
    Ref<DataToEntryFactory<PerkEntry>> m_NormalFactory;
    Ref<DataToEntryFactory<PerkEntry>> m_ExpandedFactory;
};

/// A read-out of the shown outfit.
class OutfitInformationView : public engine::Behaviour {
    QUOR_TYPE(OutfitInformationView);

public:
    // Takes a plain reference, so the caller must already have an outfit; a view cannot be told to
    // show nothing. Being pure virtual, it must be supplied by each concrete read-out, and the
    // panel can refresh a mixed list through this one call.
    virtual void UpdateView(const OutfitInstance& instance) = 0;
};

/// The level and the last level, or only that the last is reached.
class OutfitLevelInformationView : public OutfitInformationView {
    QUOR_TYPE(OutfitLevelInformationView);

public:
    void UpdateView(const OutfitInstance& instance) override;

private:
    Ref<engine::Text> m_OutfitLevelText;
    Ref<engine::Text> m_OutfitMaxLevelText;
    Ref<engine::SceneObject> m_OutfitMaxLevelLabel;
};

/// The rank and the last rank.
class OutfitRankInformationView : public OutfitInformationView {
    QUOR_TYPE(OutfitRankInformationView);

public:
    void UpdateView(const OutfitInstance& instance) override;

private:
    Ref<engine::Text> m_OutfitRankText;
    Ref<engine::Text> m_OutfitMaxRankText;
};

/// The panel of the shown outfit: name, stats with the next level's, equip, unlock and the ways to the upgrade popup,
/// the property widgets and the read-outs. It changes nothing but the worn outfit.
class OutfitPropertiesSubmenu : public engine::Behaviour {
    QUOR_TYPE(OutfitPropertiesSubmenu);

public:
    // Takes the outfit the panel works on from then on. Instance returns null until one has been
    // set.
    void Setup(const Ref<OutfitInstance>& instance);
    void Open();
    void OnOutfitUnlocked(const Ref<OutfitInstance>& instance);
    void OnUpgradeComplete(const Ref<OutfitInstance>& instance);
    void OpenUpgradePopup(OutfitUpgradePopupTab tab);
    const Ref<OutfitInstance>& Instance() const { return m_Instance; }

private:
    void Awake() override;
    void SetupStats();
    void SetupEquip();
    void SetupUnlock();
    void SetupPropertyWidgets();
    void SetupBase();
    void SetupBreadcrumbs();
    // OnGrow and OnShrink have the shape of OutfitPropertyWidget::ScaleDelegate and get the
    // clicked widget as argument, which tells them which entry of m_PropertyWidgets is meant.
    void OnGrow(const Ref<OutfitPropertyWidget>& widget);
    void OnShrink(const Ref<OutfitPropertyWidget>& widget);
    void OnEquipClicked();
    void OnEquipLockedClicked();
    // Unlocking opens the same tab as upgrading, so both the unlock button and the upgrade
    // navigation button lead to OutfitUpgradePopupTab::Upgrade. Only rank-up navigation uses the
    // other tab.
    void OnUnlockClicked() { OpenUpgradePopup(OutfitUpgradePopupTab::Upgrade); }
    void OnUnlockLockedClicked();
    void OnUpgradeNavigationClicked() { OpenUpgradePopup(OutfitUpgradePopupTab::Upgrade); }
    void OnRankUpNavigationClicked() { OpenUpgradePopup(OutfitUpgradePopupTab::RankUp); }

    Ref<engine::Text> m_OutfitNameText;
    Ref<ProgressionStatsContainer> m_ProgressionStatsContainer;
    Ref<RizevController> m_OnEquip = New<RizevController>();
    Ref<RizevController> m_OnUnlock = New<RizevController>();
    Ref<RizevController> m_OnUnlockReady = New<RizevController>();
    Ref<UberButton> m_EquipButton;
    // Two opposite groups: objects meant for the worn outfit and objects meant for one that is not
    // worn. m_UnlockedObjects and m_LockedObjects split in the same way, so a new object must go
    // into the group whose state it depicts.
    std::vector<Ref<engine::SceneObject>> m_EquippedObjects;
    std::vector<Ref<engine::SceneObject>> m_NotEquippedObjects;
    Ref<CostButton> m_UnlockButton;
    std::vector<Ref<engine::SceneObject>> m_UnlockedObjects;
    std::vector<Ref<engine::SceneObject>> m_LockedObjects;
    std::vector<Ref<OutfitPropertyWidget>> m_PropertyWidgets;
    std::vector<Ref<OutfitInformationView>> m_InformationViews;
    Ref<UberButton> m_RankUpNavigationButton;
    Ref<UberButton> m_UpgradeNavigationButton;
    Ref<OutfitUpgradeButtonBreadcrumb> m_UpgradeButtonBreadcrumb;
    Ref<UIBreadcrumbBehaviour> m_UnlockButtonBreadcrumb;
    Ref<UIBreadcrumbBehaviour> m_RankUpButtonBreadcrumb;
    Ref<UIBreadcrumbBehaviour> m_UpgradeButtonMarker;
    Ref<OutfitInstance> m_Instance;
    // A single reference, so at most one enlarged widget is remembered at a time. It starts null,
    // which stands for none being enlarged.
    Ref<OutfitPropertyWidget> m_GrownWidget;
};

/// One outfit of the selector: its picture, whether it is locked or worn, its level and what its next step needs.
class OutfitListItem : public engine::Behaviour {
    QUOR_TYPE(OutfitListItem);

public:
    void Initialize(const Ref<OutfitData>& outfitData);
    void Select();
    void Deselect();
    void Refresh();
    // Null until Initialize has given the item its outfit.
    const Ref<OutfitInstance>& Outfit() const { return m_OutfitInstance; }
    /// The item rows that count as currencies, by exact type; the progress never shows them.
    static const std::array<const std::type_info*, 1> CURRENCY_ITEM_TYPES;
    /// Whether the item's exact type is one of `CURRENCY_ITEM_TYPES`.
    static bool IsCurrencItem(const Object& item);

private:
    void Awake() override;
    void OnClicked();
    void ShowProgress(bool upgrade);

    Ref<engine::Image> m_OutfitImage;
    Ref<engine::SceneObject> m_Border;
    Ref<engine::SceneObject> m_LockIcon;
    Ref<UberButton> m_SelectButton;
    Ref<engine::SceneObject> m_LevelPanel;
    Ref<engine::Text> m_LevelNumber;
    Ref<engine::SceneObject> m_EquippedBanner;
    Ref<engine::SceneObject> m_ProgressPanel;
    Ref<engine::Image> m_ProgressIcon;
    Ref<engine::Text> m_ProgressText;
    Ref<UIBreadcrumbBehaviour> m_Breadcrumb;
    // An item starts unselected. Select and Deselect change one item only; keeping a single
    // selection across the row is the job of OutfitSelectorSubmenu, which holds the list of items.
    bool m_Selected = false;
    Ref<OutfitInstance> m_OutfitInstance;
};

/// The row of every outfit, to pick one from.
class OutfitSelectorSubmenu : public engine::Behaviour {
    QUOR_TYPE(OutfitSelectorSubmenu);

public:
    void Open(const Ref<OutfitInstance>& outfit);
    void SelectOutfit(const Ref<OutfitInstance>& outfit);
    void DeselectOutfits();
    // Null as long as no outfit has been selected, so callers must check it before use.
    const Ref<OutfitInstance>& SelectedOutfit() const { return m_SelectedOutfit; }
    /// The middle of the row, where the carousel brings the selected outfit.
    const Ref<engine::RectTransform>& CenterTarget() const { return m_CenterTargetTransform; }

private:
    void Awake() override;
    void OnViewClicked();

    Ref<engine::SceneObject> m_OutfitLevelParent;
    Ref<engine::Text> m_OutfitNameText;
    Ref<engine::Text> m_OutfitLevelText;
    Ref<engine::Text> m_OutfitMaxLevelText;
    Ref<engine::SceneObject> m_OutfitMaxLevelLabel;
    Ref<engine::SceneObject> m_LockedText;
    Ref<UberButton> m_ViewButton;
    Ref<engine::RectTransform> m_CenterTargetTransform;
    Ref<CarouselPresenter> m_CarouselPresenter;
    Ref<engine::Transform> m_OutfitSelectorContent;
    Ref<engine::ScrollView> m_OutfitScrollRect;
    // The pattern for the row's items, kept apart from m_OutfitListItems, which holds the items
    // themselves.
    Ref<OutfitListItem> m_ItemTemplate;
    std::vector<Ref<OutfitListItem>> m_OutfitListItems;
    Ref<OutfitInstance> m_SelectedOutfit;
};

/// The hero's outfits on her model: every outfit of the table in turn, the panel of the shown one, and the selector.
class OutfitMenu : public FullscreenMenuT<OutfitInstance> {
    QUOR_TYPE(OutfitMenu);

public:
    // One value covers zoom and slide alike, so the menu cannot be recorded as zooming and sliding
    // at once. Zooming is the passage between states, while ZoomedIn is a state to rest in.
    enum class MenuMotionState { None = 0, ZoomedIn = 1, Zooming = 2, Sliding = 3 };

    void Reload(const Ref<OutfitInstance>& instance);
    void ExitSelectionMode();
    bool IsInSelectionSubMenu() const;
    bool CloseOnEscapeButton() const override;
    void CloseClicked() override;
    const Ref<OutfitInstance>& Shown() const { return m_OutfitInstance; }

private:
    void Awake() override;
    void OnOpen(const Ref<OutfitInstance>& instance) override;
    void OnClosed() override;
    // Gives up the model context when another menu covers this one, not just on closing. The push
    // and pop calls must stay balanced across covering, returning and closing.
    void OnBackgrounded() override { PopModelContext(); }
    void OnCloseOnEscapeButton() override;

    void Log(std::string_view message) const;
    void PushModelContext();
    void PopModelContext();
    void ShowCharacter();
    void UpdateWhereToFind();
    void UpdateStepBreadcrumbs();
    int CurrentIndex() const;
    void Step(int direction);
    // Previous and next share Step and differ only in sign: -1 goes back one outfit and 1 goes
    // forward one, counted from CurrentIndex.
    void OnPreviousPressed() { Step(-1); }
    void OnNextPressed() { Step(1); }
    void OnZoomInPressed();
    void OnZoomOutPressed();
    void OnChangeOutfitPressed();
    void OnWhereToFindPressed();
    // Model and stage are driven by separate node names, which is why the equip and
    // next-or-previous fields below come in pairs.
    void PlayNodes(const std::string& modelNode, const std::string& stageNode);

    void OnOutfitUnlocked(const Ref<OutfitInstance>& instance);
    void OnOutfitUpgraded(const Ref<OutfitInstance>& instance);
    void OnOutfitRankedUp(const Ref<OutfitInstance>& instance);
    void OnOutfitEquipped(const Ref<OutfitInstance>& instance);
    // Takes its arguments by value so the routine has its own copies. It can still be running
    // after the caller has returned, when a reference to the caller's string would dangle.
    Routine ChangeView(Ref<OutfitInstance> instance, std::string oneShot, std::string node);

    Ref<engine::RawImage> m_CharacterImage;
    std::string m_StageAssetName = "VessaInventoryStage";
    // This and the other node names without an initialiser start as empty strings, unlike the
    // stage asset and the one-shot names, which carry defaults.
    std::string m_UnlockNodeName;
    std::string m_UpgradeNodeName;
    std::string m_RankUpNodeName;
    std::string m_EquipModelNodeName;
    std::string m_EquipStageNodeName;
    std::string m_NextOrPreviousModelNodeName;
    std::string m_NextOrPreviousStageNodeName;
    std::string m_ZoomInNodeName;
    std::string m_ZoomOutNodeName;
    std::string m_UpgradeOneShotName = "UI_OUTFIT_UPGRADE";
    // Holds the same default as the upgrade one-shot but is a field of its own, so either can be
    // changed without affecting the other.
    std::string m_RankUpOneShotName = "UI_OUTFIT_UPGRADE";
    Ref<UberButton> m_WhereToFindButton;
    Ref<engine::Text> m_WhereToFindText;
    Ref<UberButton> m_PreviousOutfitButton;
    Ref<UberButton> m_NextOutfitButton;
    Ref<UIBreadcrumbBehaviour> m_PreviousOutfitBreadcrumb;
    Ref<UIBreadcrumbBehaviour> m_NextOutfitBreadcrumb;
    // Four slides, because each direction has one for the outfit that leaves and one for the
    // outfit that arrives. Both halves of a step must come from the same direction.
    Ref<RizevController> m_OnPreviousOutfitSlideOut = New<RizevController>();
    Ref<RizevController> m_OnPreviousOutfitSlideIn = New<RizevController>();
    Ref<RizevController> m_OnNextOutfitSlideOut = New<RizevController>();
    Ref<RizevController> m_OnNextOutfitSlideIn = New<RizevController>();
    Ref<RizevController> m_OnZoomIn = New<RizevController>();
    Ref<RizevController> m_OnZoomOut = New<RizevController>();
    Ref<UberButton> m_ZoomInButton;
    Ref<UberButton> m_ZoomOutButton;
    Ref<UberButton> m_ChangeOutfitButton;
    Ref<engine::SceneObject> m_StatsPanel;
    Ref<engine::SceneObject> m_RightSideWidgets;
    Ref<engine::SceneObject> m_BottomWidgets;
    Ref<OutfitPropertiesSubmenu> m_PropertiesSubmenu;
    Ref<OutfitSelectorSubmenu> m_OutfitSelectorSubmenu;

    Ref<OutfitInstance> m_OutfitInstance;
    Ref<VessaModelViewerContext> m_ModelContext;
    MenuMotionState m_MotionState = MenuMotionState::None;
    // Handle of the view update in progress. Keeping it lets a later change or the closing of the
    // menu refer to that routine.
    RoutineHandle m_OutfitUpgradeViewUpdate;
};
