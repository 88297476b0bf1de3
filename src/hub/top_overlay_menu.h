#pragma once

#include "core/util/assets/serialized_type.h"
#include "items/readouts/readout_base.h"
#include "ui/menus/menu_kinds.h"

/// A menu that can hide the readouts that it is listed with. After a change it calls `TopOverlayMenu::ForceUpdate`.
class AccountEvents;

class IReadoutMenu : public virtual Object {
public:
    virtual bool ShowReadout() const = 0;
};

/// Where a readout sits: in the top row at the left or the right, or centred under it.
enum class ReadoutAnchor { Left, Right, Center };

/// The readouts that show over one menu.
struct MenuReadouts {
    SerializedType MenuType;
    Readout Readouts = Readout::None;
};

/// A readout to create.
struct ReadoutPair {
    Ref<ReadoutBase> m_Template;
    Readout m_Type = Readout::None;
    ReadoutAnchor m_Anchor = ReadoutAnchor::Left;
};

/// The currency bar. It shows the readouts that the menu on top asks for.
class TopOverlayMenu : public OverlayMenuT<NullMenuData> {
    QUOR_TYPE(TopOverlayMenu);

public:
    SortOrder GetSortOrder() const override { return static_cast<SortOrder>(2500); }

    void ForceUpdate(const GameMenu& menu);
    /// Where the item should fly to, if a readout takes it.
    bool ExistsOnHUD(const ItemData& itemData, Ref<engine::Transform>& target) const;
    const std::vector<ReadoutPair>& ReadoutPairs() const { return m_ReadoutPairs; }
    const std::vector<Ref<ReadoutBase>>& ReadoutWidgets() const { return m_ReadoutWidgets; }
    const Ref<engine::Transform>& GetAnchor(ReadoutAnchor anchor) const {
        if (anchor == ReadoutAnchor::Center && m_CenterAnchor) return m_CenterAnchor;
        return anchor == ReadoutAnchor::Right ? m_RightAnchor : m_LeftAnchor;
    }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOpen(const Ref<NullMenuData>& menuData) override;
    /// The top menu's readouts again, as the live events change what the event readouts show.
    void Refresh();

    Readout ReadoutsOf(const GameMenu& menu) const;
    void Show(Readout mask);

    Ref<engine::Transform> m_LeftAnchor;
    Ref<engine::Transform> m_RightAnchor;
    /// None: such readouts go to the left.
    Ref<engine::Transform> m_CenterAnchor;
    std::vector<MenuReadouts> m_MenuReadouts;
    std::vector<ReadoutPair> m_ReadoutPairs;
    std::vector<Ref<ReadoutBase>> m_ReadoutWidgets;
    OrderedMap<const engine::Type*, Readout> m_MenuReadoutDict;
    Weak<AccountEvents> m_Events;
};
