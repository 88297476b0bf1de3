/*
 * Declares the fullscreen storage explanation and the record it opens with, which adds nothing to
 * the analytics data it inherits.
 */
#pragma once

#include "ui/menus/menu_kinds.h"

namespace engine {
class Text;
}

/// The record of the storage explanation.
class PermissionsMenuData : public AnalyticsMenuData {};

/// Explains why the game wants the device's storage, and stores that the player confirmed.
class PermissionsMenu : public FullscreenMenuT<PermissionsMenuData>, public IAnalyticsGameMenu {
    QUOR_TYPE(PermissionsMenu);

public:
    // The PlayerPrefs key of the confirmation. With another text, players who had confirmed would
    // count as not having done so.
    static constexpr const char* PERMISSION_KEY = "accepted_RW_ExternalStorage";

    SortOrder GetSortOrder() const override { return SortOrder::Top; }
    // The escape button would close the menu without storing the confirmation.
    bool CloseOnEscapeButton() const override { return false; }
    std::string ID() const override { return m_ID; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }

private:
    void Awake() override;
    void OnOpen(const Ref<PermissionsMenuData>& menuData) override;
    void AcceptClicked();

    Ref<engine::Text> m_Title;
    Ref<engine::Text> m_Description;
    Ref<UberButton> m_ConfirmationButton;
    // This and the next id are taken from the record on opening, and are empty before.
    std::string m_ID;
    std::string m_UUID;
    std::string m_ActionDone;
};
