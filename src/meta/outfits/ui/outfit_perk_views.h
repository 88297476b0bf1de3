#pragma once

#include <string>
#include <vector>

#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "meta/outfits/outfit_perk_data.h"
#include "ui/lists/data_to_entry_factory.h"
#include "ui/menus/menu_kinds.h"

class OutfitData;
class OutfitInstance;
class OutfitRankSetData;
class RizevController;
class UIBreadcrumbBehaviour;
class UberButton;

namespace engine {
class Image;
class LinearLayoutGroup;
class RectTransform;
class Text;
} // namespace engine

/// Shows one perk: its ability's icon (grey while locked), name and effect, and while locked what unlocks it. A press
/// explains it and clears its marker.
class PerkEntry : public DataBasedEntryT<OutfitPerkSetData>, public IBreadcrumbItem {
    QUOR_TYPE(PerkEntry);

public:
    /// "New" is the perk's marker's; any other state is off.
    bool GetState(std::string_view stateName) const override;

private:
    void Awake() override;
    void InitInternal(const DataToEntryInfo& info) override;
    void OnClick();

    Ref<engine::SceneObject> m_Background;
    Ref<engine::Text> m_Effect;
    Ref<engine::Text> m_Title;
    Ref<engine::Text> m_UnlockCondition;
    Ref<engine::Image> m_PerkIcon;
    Ref<engine::SceneObject> m_LockedState;
    Ref<UberButton> m_Button;
    Ref<UIBreadcrumbBehaviour> m_BreadcrumbBehaviour;
};

/// One rank of the rank-up page's list, shown by the first perk of the rank. It is built from the rank row, with
/// whether the outfit has reached it as its argument.
class RankPerkEntry : public DataBasedEntryT<OutfitRankSetData>, public IBreadcrumbItem {
    QUOR_TYPE(RankPerkEntry);

public:
    /// The argument that says the rank is reached.
    static Ref<Object> UnlockedArgument();
    /// "New" is the rank's marker's; any other state is off.
    bool GetState(std::string_view stateName) const override;

private:
    void Awake() override;
    void OnDestroy() override;
    void InitInternal(const DataToEntryInfo& info) override;
    void OnClick();
    void OnRankUp(const Ref<OutfitInstance>& outfit);
    Ref<OutfitPerkSetData> Perk() const;

    Ref<engine::SceneObject> m_Background;
    Ref<engine::Text> m_Effect;
    Ref<engine::Text> m_Title;
    Ref<engine::Text> m_UnlockCondition;
    Ref<engine::Image> m_PerkIcon;
    Ref<engine::SceneObject> m_LockedState;
    Ref<UberButton> m_Button;
    Ref<UIBreadcrumbBehaviour> m_BreadcrumbBehaviour;
    std::string m_RankLoc = "Outfit_Rank";
    Ref<RizevController> m_UnlockedBehaviour = New<RizevController>();
    bool m_Unlocked = false;
};

/// The content height of a list of `itemsCount` lines of the template's height, with the layout's spacing between them.
void SetupScrollView(engine::RectTransform& content, float lineHeight, int itemsCount, float verticalSpace,
                     float footerMargin);

/// The perks of an outfit's first rank, in a scrolled list.
class OutfitPerksListView : public engine::Behaviour {
    QUOR_TYPE(OutfitPerksListView);

public:
    void UpdateView(const OutfitInstance& instance);

private:
    void Awake() override;

    Ref<PerkEntry> m_PerkEntry;
    Ref<engine::RectTransform> m_ScrollViewContent;
    Ref<engine::LinearLayoutGroup> m_LayoutGroup;
    float m_FooterMargin = 0;
    Ref<DataToEntryFactory<PerkEntry>> m_Factory;
};

/// One outfit of the perks popup: its name, icon and the perks of its first rank that serve whatever is worn.
class OutfitEntry : public DataBasedEntryT<OutfitData> {
    QUOR_TYPE(OutfitEntry);

private:
    void InitInternal(const DataToEntryInfo& info) override;

    Ref<engine::Text> m_OutfitName;
    Ref<engine::Image> m_OutfitIcon;
    Ref<PerkEntry> m_PerkEntry;
    Ref<engine::Transform> m_PerkContainer;
    Ref<DataToEntryFactory<PerkEntry>> m_PerkFactory;
};

/// Every outfit with its first rank's perks.
class OutfitPerksPopup : public PopupMenuT<NullMenuData> {
    QUOR_TYPE(OutfitPerksPopup);

public:
    SortOrder GetSortOrder() const override { return SortOrder::PopupStack; }
    bool CloseOnBackgroundClicked() const override { return true; }

private:
    void Awake() override;
    void OnOpen(const Ref<NullMenuData>& menuData) override;
    void OnInfoClicked();

    Ref<OutfitEntry> m_OufitEntry;
    Ref<engine::Transform> m_OutfitContainer;
    Ref<UberButton> m_InfoButton;
    Ref<DataToEntryFactory<OutfitEntry>> m_Factory;
};

/// The marker source of an outfit's upgrade button: new while a first-rank perk or the outfit is new, and the
/// upgrade's availability.
class OutfitUpgradeButtonBreadcrumb : public engine::Behaviour, public IBreadcrumbItem {
    QUOR_TYPE(OutfitUpgradeButtonBreadcrumb);

public:
    /// An empty ID throws `ArgumentException`.
    void SetOutfit(const std::string& id);
    bool GetState(std::string_view stateName) const override;

private:
    std::string m_OutfitId;
};

/// The marker source of the gear menu's outfits button: whether the worn outfit can be upgraded.
class GearMenuOutfitButtonBreadcrumb : public engine::Behaviour, public IBreadcrumbItem {
    QUOR_TYPE(GearMenuOutfitButtonBreadcrumb);

public:
    /// "Available" while the worn outfit can be upgraded; any other state while one of the tags has it.
    bool GetState(std::string_view stateName) const override;

private:
    std::vector<std::string> m_Tags;
};

/// Opens the tooltip of a tooltip row at a control; an unknown row is logged.
void OpenOutfitTooltip(const Ref<engine::Transform>& target, const std::string& tooltipID);
