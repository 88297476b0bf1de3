/*
 * Lays out the relic screen in three levels: a menu, one list item per location, and one button
 * per relic, beside a component that swaps materials on a relic model's parts. A single click
 * delegate type links the levels: `RelicSetListItem::Setup` and `RelicSelectorButton::Initialize`
 * both take one, and `RelicMenu::OnRelicClicked` has its signature, so a press reports both the
 * button and its relic. Selection is held twice, as an ID in the menu and as a flag on the button,
 * so a change to one has to be matched in the other.
 */
#pragma once

#include <string>
#include <vector>

#include "hub/top_overlay_menu.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "meta/talents/talent_data.h"
#include "ui/animation/rizev_state_machine.h"
#include "ui/menus/menu_kinds.h"
#include "ui/tooltips/tooltip_data.h"

// Forward declarations are enough here because the header uses these types only through `Ref`
// handles. A source file that calls their methods needs their own headers as well.
class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummaryEntry;
class LocationData;
class RelicModelViewerContext;
class RelicSelectorButton;
class TalentAbilityWidget;
class UberButton;
class UIBreadcrumbBehaviour;

namespace engine {
class Image;
class RawImage;
class Renderer;
class Material;
class Text;
} // namespace engine

/// One relic's button in a region: its picture, pieces found and in all, and its locked and selected looks.
class RelicSelectorButton : public engine::Behaviour, public IBreadcrumbItem, public IRizevControllerSource {
    QUOR_TYPE(RelicSelectorButton);

public:
    // There is no value for locked: that look has its own pair of controllers, `m_IsLocked` and
    // `m_IsNotLocked`, apart from the selected pair.
    enum class State { IsSelected = 0, IsNotSelected = 1 };
    using OnClickDelegate = Delegate<void(const Ref<RelicSelectorButton>&, const Ref<TalentSetData>&)>;

    // Supplies the relic and the callback. Until `TalentSet` is filled, `GetID` returns an empty
    // string.
    void Initialize(const Ref<TalentSetData>& relic, OnClickDelegate onRelicClicked);
    void OnOpen();
    void SelectButton();
    void Deselect();
    void OnButtonClicked();
    std::string GetID() const { return TalentSet ? TalentSet->ID() : std::string(); }
    // Both parts must agree. `m_Selected` starts false, so a new button reports not selected
    // whatever state its state machine starts in.
    bool IsSelected() const { return m_StateMachine.State() == State::IsSelected && m_Selected; }
    bool GetState(std::string_view stateName) const override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    Ref<TalentSetData> TalentSet;

private:
    void Awake() override;
    void OnDestroy() override;

    Ref<UberButton> m_Button;
    Ref<engine::Image> m_RelicImage;
    Ref<engine::Text> m_OwnedRelicCountText;
    Ref<engine::Text> m_TotalRelicCountText;
    Ref<engine::Image> m_GlowFX;
    // Created with the button by the member initializers, so all four controllers exist before
    // `Awake` or `Initialize` can run.
    Ref<RizevController> m_IsLocked = New<RizevController>();
    Ref<RizevController> m_IsNotLocked = New<RizevController>();
    Ref<RizevController> m_IsSelected = New<RizevController>();
    Ref<RizevController> m_IsNotSelected = New<RizevController>();
    OnClickDelegate m_OnClickCallback;
    RizevStateMachine<State> m_StateMachine;
    bool m_Selected = false;
};

/// The relics of one location, with the location's relic text.
class RelicSetListItem : public engine::Behaviour {
    QUOR_TYPE(RelicSetListItem);

public:
    /// Throws `KeyNotFoundException` for a location without relics.
    void Setup(const Ref<LocationData>& location, RelicSelectorButton::OnClickDelegate onRelicClicked);
    void RefreshLocationText();
    std::string Location() const;
    /// Every button made, in order, the template first.
    const std::vector<Ref<RelicSelectorButton>>& GetWidgets() const { return m_Widgets; }

private:
    void Awake() override;
    void TakeTemplate();
    void SetupRelicWidget(const Ref<TalentSetData>& relic, const Ref<RelicSelectorButton>& button);

    Ref<engine::Text> m_LocationRelicText;
    Ref<RelicSelectorButton> m_RelicSelectorButton;
    Ref<engine::Transform> m_RelicWidgetParent;
    Ref<LocationData> m_Location;
    // `GetWidgets` hands out this vector by reference, so callers see later changes, and iterators
    // they hold may become invalid when a button is added.
    std::vector<Ref<RelicSelectorButton>> m_Widgets;
    RelicSelectorButton::OnClickDelegate m_OnRelicClicked;
};

/// Shows the owned pieces of a relic model in the reveal material.
class RelicPartMaterialSwapper : public engine::Behaviour {
    QUOR_TYPE(RelicPartMaterialSwapper);

private:
    void Update() override;

    std::vector<Ref<engine::Renderer>> m_RelicPartMesh;
    std::vector<std::string> m_RelicPartID;
    Ref<engine::Material> m_RevealMaterial;
};

/// The relics region by region: a list of relic buttons per location, and the selected relic's name, model and
/// pieces found. A relic whose reward can be claimed opens on the completion panel; one with a piece found and not
/// presented yet opens on the piece-found presentation.
class RelicMenu : public FullscreenMenuT<NullMenuData>, public IBreadcrumbItem, public IReadoutMenu {
    QUOR_TYPE(RelicMenu);

public:
    enum class RelicMenuState { Normal = 0, RelicPieceFound = 1, RelicComplete = 2 };

    static constexpr const char* KMODELSTATENAME = "Relic_Orvane_Stage";
    static constexpr const char* RELIC_FOUND_FORMAT = "TXT_Relic_Found_Format";
    static constexpr const char* RELIC_NOT_FOUND_FORMAT = "TXT_Relic_NotFound_Format";
    static constexpr const char* TALENT_RELIC_COMPLETE = "TXT_TalentRewards_RelicComplete";
    static constexpr const char* RIGHT_ARROW_BREADCRUMB_ID = "RelicArrowNextRegion";
    static constexpr const char* LEFT_ARROW_BREADCRUMB_ID = "RelicArrowPreviousRegion";

    // Only reports the flag, which starts false; the menu has to set `m_ShowReadout` itself for
    // the readout to appear.
    bool ShowReadout() const override { return m_ShowReadout; }
    bool GetState(std::string_view stateName) const override;

    // Two overloads: text picks a region by name, an integer picks it by position.
    void DisplayRegionRelics(const std::string& region);
    void DisplayRegionRelics(int index);
    /// Shows the list of the region at that position alone, and takes its first relic as the selected one.
    void ShowRegionList(int index);
    void ShowNextRegion();
    void ShowPreviousRegion();
    void SelectRelic(const std::string& id);
    void ShowNoRelic();
    bool TryFindNewRelicPieces();
    std::vector<std::string> GetTalentSetIDs() const;
    std::string GetAnimationForRelic(const std::string& setID) const;
    void UpdateArrowBreadcrumbs();
    bool RegionHasNewRelicPieces(int index) const;
    bool RegionHasUpgradeableRelicPieces(int index) const;

    void OnRelicClicked(const Ref<RelicSelectorButton>& button, const Ref<TalentSetData>& relic);
    void OnViewClicked();
    void OnForegroundClicked();
    void OnCollectRewardClicked();

    RelicMenuState MenuState() const { return m_RelicMenuState; }
    // Refers to the menu's own string. Copy it if the old ID is still needed after the selection
    // changes.
    const std::string& SelectedRelicID() const { return m_SelectedRelicID; }
    int CurrentRegionIndex() const { return m_CurrentRegionIndex; }
    // Null until the menu has made a context, so test it before use.
    const Ref<RelicModelViewerContext>& ModelContext() const { return m_ModelContext; }

private:
    // These overrides are private, yet the menu system still reaches them through virtual calls on
    // the base class. Code that holds a `RelicMenu` cannot call them directly.
    void Awake() override;
    void OnOpen(const Ref<NullMenuData>& data) override;
    void OnFinishedOpening() override;
    void OnClosed() override;
    void OnBackgrounded() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    void SetUpModelViewer(const TalentSetData& relic);
    void PopModelContext();
    void SetupLocationWidget(const Ref<LocationData>& location, const Ref<RelicSetListItem>& item);
    void CollectRewardWidgetSetup(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                                  const Ref<ItemDispenserDisplayEntryWidget>& widget);
    void OnCollectRewardSuccess(const Inventory& rewards);
    void OnCollectRewardError() {}
    void OnModelViewerLoaded();
    // The arrow handlers only forward, so a press and a direct call to `ShowNextRegion` or
    // `ShowPreviousRegion` take the same path.
    void OnRightArrowClicked() { ShowNextRegion(); }
    void OnLeftArrowClicked() { ShowPreviousRegion(); }
    /// Whether a piece is held, new and not yet presented.
    bool IsUnpresentedPiece(const TalentData& piece) const;
    void ShowPresentation(const TalentSetData& relic);

    /// The tooltip of a locked relic.
    Ref<SimpleTooltip> m_ToolTip =
        SimpleTooltip::CreateSimple("Txt_Tooltip_RelicLockedTitle", "Txt_Tooltip_RelicLockedMessage");
    Ref<engine::SceneObject> m_RelicContainer;
    Ref<engine::RawImage> m_RelicImage;
    Ref<UberButton> m_ViewButton;
    Ref<UberButton> m_ForegroundButton;
    Ref<UberButton> m_BtnClose;
    Ref<engine::SceneObject> m_RelicButtonPanel;
    Ref<RelicSetListItem> m_RegionTemplate;
    Ref<engine::Transform> m_RelicSetWidgetParent;
    Ref<engine::SceneObject> m_RelicCompletePanel;
    Ref<engine::Text> m_RelicCompleteText;
    Ref<engine::SceneObject> m_RelicDetailsPanels;
    Ref<engine::Text> m_RelicNameText;
    Ref<engine::Text> m_RelicCountText;
    std::vector<Ref<engine::Text>> m_RelicDetailsText;
    Ref<engine::SceneObject> m_CollectPanel;
    Ref<UberButton> m_CollectButton;
    Ref<TalentAbilityWidget> m_CollectTalentAbilityWidget;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_CollectRewardWidgets;
    Ref<UIBreadcrumbBehaviour> m_ViewBreadcrumb;
    // Like the button's controllers, these three are made with the menu and are never null at the
    // start of `Awake`.
    Ref<RizevController> m_RelicSelectedController = New<RizevController>();
    Ref<RizevController> m_RelicPieceFoundController = New<RizevController>();
    Ref<RizevController> m_RelicCompletedController = New<RizevController>();
    Ref<UberButton> m_RightArrowButton;
    Ref<UberButton> m_LeftArrowButton;
    std::vector<Ref<RelicSetListItem>> m_RelicSetWidgets;
    Ref<RelicModelViewerContext> m_ModelContext;
    // Empty until a relic has been selected, so an empty ID must not be taken for a real relic.
    std::string m_SelectedRelicID;
    RelicMenuState m_RelicMenuState = RelicMenuState::Normal;
    bool m_ShowReadout = false;
    // Counts from 0 and starts at the first region; the methods that take an `int index` speak of
    // regions by position too.
    int m_CurrentRegionIndex = 0;
};
