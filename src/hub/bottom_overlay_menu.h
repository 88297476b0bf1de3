#pragma once

#include "core/states/game_state_message.h"
#include "core/util/assets/serialized_type.h"
#include "ui/menus/menu_kinds.h"

class NavButtonWidget;

/// The navigation bar. It opens when one of its menus comes to the top, and closes for any other fullscreen menu.
class BottomOverlayMenu : public OverlayMenuT<NullMenuData> {
    QUOR_TYPE(BottomOverlayMenu);

public:
    struct NavButtonSetup {
        /// The menu that the button opens.
        SerializedType Type;
        Ref<NavButtonWidget> Widget;
        /// The key of its label, and its breadcrumb tag.
        std::string LocName;
    };

    SortOrder GetSortOrder() const override { return static_cast<SortOrder>(1500); }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnOpen(const Ref<NullMenuData>& menuData) override { UpdateForTopMenu(); }

    void OnStateChangeFinish(const GameStateMessage::StateChange&) { UpdateForTopMenu(); }
    void UpdateForTopMenu();
    void UpdateButtons(const GameMenu& topMenu);

    std::vector<NavButtonSetup> m_NavButtons;
    /// Menus that leave the bar as it is.
    std::vector<SerializedType> m_ShowNavButtons;
    OrderedSet<const engine::Type*> m_NavMenuTypes;
    OrderedSet<const engine::Type*> m_ShowMenuTypes;
};
