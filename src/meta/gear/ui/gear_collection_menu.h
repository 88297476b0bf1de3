/*
 * Declares the screen for one gear slot, where a piece can be selected, equipped, upgraded or
 * dismantled, together with the list entry, the model view and the dismantle question. The slot
 * arrives in a GearCollectionData record handed to OnOpen. An entry reports its click by passing
 * itself to a delegate, and the menu turns that into a selection. Upgrading, equipping and
 * dismantling are split into click, success and error handlers, so what must last between them
 * lives in the menu's fields.
 */
#pragma once

#include <string>
#include <vector>

#include "fx/models/image_model_viewer_context.h"
#include "items/inventory.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "tutorial/game/tutorial_widget.h"
#include "ui/menus/menu_kinds.h"
#include "ui/popups/confirm_panel.h"

class GearData;
class GearInstance;
class GearServerResponse;
class GearSlotData;
class GearUpgradeData;
class IResourceAnalyticsSpecialContext;
class ItemDataListItem;
class ItemExchangeResult;
class LockingCostButton;
class ProgressionStatWidget;
class ProgressionStatsContainer;
class RizevController;
class ScrollItemCache;
class StatUpgradeBurst;
class UberButton;

namespace engine {
class Image;
class RawImage;
class ScrollView;
class Text;
} // namespace engine

namespace RPC {
enum class ErrorType;
}

/// What a slot of the gear menu opens the collection menu with.
class GearCollectionData : public IMenuData {
public:
    explicit GearCollectionData(const Ref<GearSlotData>& slot) : m_GearSlot(slot) {}

    // Returns a reference to the field, so a caller that must keep the old slot across a
    // SetGearSlot call has to copy the Ref first.
    const Ref<GearSlotData>& GearSlot() const { return m_GearSlot; }
    // Replaces the reference in this record only. The menu has a Ref of its own, m_Slot, which
    // this call does not touch.
    void SetGearSlot(const Ref<GearSlotData>& slot) { m_GearSlot = slot; }

private:
    Ref<GearSlotData> m_GearSlot;
};

/// One piece in a list, or an empty entry.
class GearEntry : public engine::Behaviour, public IBreadcrumbItem {
    QUOR_TYPE(GearEntry);

public:
    using ClickAction = Delegate<void(const Ref<GearEntry>&)>;

    void Init(const Ref<GearInstance>& instance, const Ref<GearSlotData>& slot, ClickAction onClick);
    void ChangeSelectionState(bool selected);
    void ChangeEquipState(bool equipped);
    // Null for an empty entry, so check IsEmpty before using the piece.
    const Ref<GearInstance>& Instance() const { return m_Instance; }
    Ref<GearData> Data() const;
    // Judged by the piece alone: an entry that knows its slot but has no piece still counts as
    // empty.
    bool IsEmpty() const { return !m_Instance; }
    /// The named state of the piece's marker; false for an empty entry.
    bool GetState(std::string_view stateName) const override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClicked();
    void OnGearUpgraded(const Ref<GearInstance>& piece);

    Ref<engine::Text> m_LevelText;
    Ref<UberButton> m_SelectButton;
    Ref<engine::Image> m_EquipmentIcon;
    Ref<engine::Image> m_BackgroundImage;
    Ref<engine::SceneObject> m_Parent;
    Ref<engine::SceneObject> m_EmptyParent;
    Ref<engine::Image> m_EmptyIcon;
    Ref<engine::SceneObject> m_Highlight;
    std::vector<Ref<engine::Image>> m_RarityGraphics;
    Ref<GearInstance> m_Instance;
    // Receives the clicked entry itself, so one handler can serve a whole list without a closure
    // per entry.
    ClickAction m_ClickAction;
    Ref<GearSlotData> m_GearSlotData;
};

/// The model view of one piece, on the stage of the slot it is worn in, or of the first slot of its kind.
class GearCollectionModelViewerContext : public ImageModelViewerContext {
public:
    // The piece comes in by plain reference and this class declares no field for it, only for its
    // GearData. Read anything that belongs to the single piece, such as its level, from the
    // GearInstance and not from here.
    GearCollectionModelViewerContext(const GearInstance& instance, Ref<engine::RawImage> image);

    std::string ModelAssetName() const override;
    // The leading :: is needed because the method has the same name as the type: inside this
    // class, plain GearData means the method.
    const Ref<::GearData>& GearData() const { return m_GearData; }

private:
    Ref<::GearData> m_GearData;
};

/// The record of the dismantle question.
class GearDismantleMenuData : public IConfirmMenudata {
public:
    GearDismantleMenuData(Ref<GearInstance> instance, Delegate<void()> callback, Ref<GearSlotData> slot)
        : m_GearInstance(std::move(instance)), m_Callback(std::move(callback)), m_GearSlotData(std::move(slot)) {}

    std::string Title() const override;
    std::string Description() const override;
    Delegate<void()> Callback() const override { return m_Callback; }
    bool IsAutoClose() const override { return false; }
    const Ref<GearInstance>& GearInstance() const { return m_GearInstance; }

private:
    Ref<::GearInstance> m_GearInstance;
    Delegate<void()> m_Callback;
    Ref<GearSlotData> m_GearSlotData;
};

/// Asks before a dismantle, listing what it returns.
class DismantleConfirm : public BaseConfirmPanel<GearDismantleMenuData> {
    QUOR_TYPE(DismantleConfirm);

public:
    SortOrder GetSortOrder() const override { return SortOrder::PopupStack; }
    bool CloseOnBackgroundClicked() const override { return true; }
    // Refers to the panel's own inventory. Copy it if the contents are needed after the panel has
    // gone or has been opened for another piece.
    const Inventory& Returned() const { return m_Inventory; }

private:
    void OnOpen(const Ref<GearDismantleMenuData>& data) override;
    void OnConfirmClicked() override;

    Ref<GearEntry> m_TargetItem;
    Ref<ScrollItemCache> m_ScrollItemCache;
    Inventory m_Inventory;
};

/// The pieces of one slot: the worn one in a fixed entry, the others that fit in a list, and the selected piece's
/// name, level, stats and model, with equip, upgrade and dismantle.
class GearCollectionMenu : public FullscreenMenuT<GearCollectionData> {
    QUOR_TYPE(GearCollectionMenu);

public:
    // Escape is refused while a server call is pending, so the menu is not closed that way before
    // the reply. Whoever sets m_WaitingOnRpc must clear it on success and on error alike, or
    // Escape stays blocked.
    bool CloseOnEscapeButton() const override { return !m_WaitingOnRpc; }
    void CloseClicked() override;

    const Ref<GearEntry>& SelectedEntry() const { return m_SelectedEntry; }
    void SelectEntry(const Ref<GearEntry>& entry);
    bool IsEquipableEntry() const;
    bool IsSelectedNotMaxLevel() const;
    bool IsGearDismantable() const;

private:
    void Awake() override;
    void OnOpen(const Ref<GearCollectionData>& data) override;
    // Going to the background starts the clean-up of the model view and nothing else: neither the
    // list nor the selected entry is updated from here.
    void OnBackgrounded() override { CleanUpModelViewer(); }
    void OnClosed() override;

    void UpdateList();
    void UpdateInformation();
    void UpdateModelViewer();
    void CleanUpModelViewer();
    void OnModelLoaded();
    void InitEntry(GearEntry& entry, const Ref<GearInstance>& piece);
    void SetAbilityStats();
    /// The piece's stats now and at the next level, in the stats container.
    void SetGearStats(const GearInstance& piece);
    // Forwards to the public SelectEntry, so a click and a selection made from code take the same
    // path and cannot drift apart.
    void OnEntryClicked(const Ref<GearEntry>& entry) { SelectEntry(entry); }
    void ShowTooltip(const Ref<UberButton>& button, const std::string& key);

    void OnUpgradeButtonClicked();
    void OnUpgradeButtonClickedForInactive();
    void OnMaximumLevelLocked();
    void OnUpgradeItemExchangeSuccess(const Ref<ItemExchangeResult>& result);
    void StartUpgrade(const Ref<IResourceAnalyticsSpecialContext>& context);
    void OnGearUpgradeSuccess(const Ref<GearUpgradeData>& previous);
    void OnGearUpgradeError();
    void OnEquipButtonClicked();
    void OnEquipClickLocked();
    void OnDismantleButtonClicked();
    void OnDismantleClickLocked();
    void OnDismantleConfirm();
    void OnDismantleSuccess(const Ref<GearServerResponse>& response);
    void OnDismantleError(RPC::ErrorType type, int code);

    Ref<engine::Image> m_HeaderBGImage;
    Ref<LockingCostButton> m_UpgradeButton;
    Ref<LockingCostButton> m_EquipButton;
    Ref<LockingCostButton> m_DismantleButton;
    Ref<engine::Image> m_NoSelectedItemImages;
    Ref<engine::Text> m_EmptyListText;
    Ref<ScrollItemCache> m_ScrollItemCache;
    Ref<engine::SceneObject> m_ModelViewerContainer;
    Ref<engine::RawImage> m_ModelViewerRawImage;
    Ref<engine::Text> m_SelectedName;
    Ref<engine::Text> m_SelectedRarity;
    Ref<engine::SceneObject> m_SelectedLevelContainer;
    Ref<engine::Text> m_SelectedLevel;
    std::vector<Ref<engine::Text>> m_NoEquippedItemTexts;
    Ref<engine::Text> m_SlotText;
    Ref<engine::Text> m_EquippedGearText;
    Ref<engine::SceneObject> m_UpgradePanel;
    Ref<engine::Text> m_MaxLevelText;
    std::vector<Ref<ProgressionStatWidget>> m_AbilityStatWidgets;
    Ref<ProgressionStatsContainer> m_StatsContainer;
    Ref<engine::ScrollView> m_StatsScrollView;
    Ref<engine::SceneObject> m_BGForCosts;
    std::vector<Ref<engine::Image>> m_RarityGraphics;
    // The controllers here are created with the menu itself, so they already exist when Awake
    // runs. Upgrades have one for each of five rarities, and equipping has its own.
    Ref<RizevController> m_UpgradeAnimCommon = New<RizevController>();
    Ref<RizevController> m_UpgradeAnimUncommon = New<RizevController>();
    Ref<RizevController> m_UpgradeAnimRare = New<RizevController>();
    Ref<RizevController> m_UpgradeAnimEpic = New<RizevController>();
    Ref<RizevController> m_UpgradeAnimLegendary = New<RizevController>();
    Ref<RizevController> m_EquipAnim = New<RizevController>();
    std::string m_UpgradeOneShotName = "UI_GEAR_UPGRADE_EFFECT";
    Ref<StatUpgradeBurst> m_StatUpgradeBurst;
    Ref<GearEntry> m_EquippedEntry;

    Ref<GearSlotData> m_Slot;
    // Points at a widget, not at a piece: read the piece through Instance(). It is null until
    // something is selected, and it may be the fixed entry or one from the list.
    Ref<GearEntry> m_SelectedEntry;
    Ref<GearCollectionModelViewerContext> m_ModelViewerContext;
    // No value and an empty Inventory are different states: the first means that no costs are
    // held, the second that the costs contain nothing. Test for a value before reading.
    std::optional<Inventory> m_UpgradeCosts;
    // Kept in a field because a dismantle runs through several handlers, from the click over the
    // confirmation to the reply, and a local variable would be lost between them.
    bool m_DismantleInstanceWasEquipped = false;
    bool m_WaitingOnRpc = false;
    bool m_firstEntry = true;
    /// The tutorial's name for the first entry of the list, and where its pointer goes instead of the entry's middle.
    SOTutorialWidgetIDSet m_ID;
    Ref<engine::RectTransform> m_OverrideLocation;
};
