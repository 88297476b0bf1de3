#pragma once

#include "ui/menus/menu_data.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/popups/system_menu_base.h"

namespace engine {
class Text;
}
class UberButton;

/// Tells a banned player so, and offers support and the terms of service. Neither button closes it. While no instance
/// exists, the static operations do nothing.
class AccountBannedPopup : public SystemMenuBase, public IAnalyticsGameMenu {
    QUOR_TYPE(AccountBannedPopup);

public:
    static bool IsMenuOpen() { return s_Singleton && s_Singleton->IsOpen(); }
    /// Ignored while it is shown. An empty `support` reads "OK".
    static void Open(std::string_view title, std::string_view body, std::string_view support, PopupMenuType popupType);
    /// Waits for its turn, opens, and ends once it is closed.
    static Routine OpenAsync(std::string title, std::string body, std::string support, PopupMenuType popupType);

    std::string ID() const override { return m_ID; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return {}; }

private:
    void OnAwake() override;
    void OnDestroy() override;
    void OnClosed() override;
    void OnTermsOfService();
    void OnSupport();

    static inline constinit Weak<AccountBannedPopup> s_Singleton;

    Ref<engine::SceneObject> m_RootObject;
    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_BodyText;
    Ref<UberButton> m_TermsOfServiceButton;
    Ref<UberButton> m_SupportButton;
    Ref<engine::Text> m_SupportButtonText;
    std::string m_ID;
    std::string m_UUID;
};
