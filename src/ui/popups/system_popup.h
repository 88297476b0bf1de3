#pragma once

#include "core/time/time_scale_manager.h"
#include "ui/menus/menu_data.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/popups/system_menu_base.h"

namespace engine {
class Text;
}

class UberButton;

/// Shows a message that must be seen in any game state, one at a time, and holds the game still meanwhile. While no
/// instance exists, the static operations do nothing. A development build also shows a developer body, below the
/// message, with the tools that copy the debug information and mail a problem report; a release build never does.
class SystemPopup : public SystemMenuBase, public IAnalyticsGameMenu {
    QUOR_TYPE(SystemPopup);

public:
    using Action = Delegate<void()>;

    enum class CloseResult { Accept, Decline };

    /// What the developer body's two tools do, registered by the debug tools where they are defined:
    /// `const engine::Registered<SystemPopup::DeveloperTools> s_Tools{{"DebugUtil", &Copy, &Mail}};`. Each press runs
    /// the tool of every entry.
    struct DeveloperTools {
        const char* Name;
        /// Puts the debug information on the clipboard.
        void (*CopyDebugInfo)();
        /// Opens a mail draft of a bug report.
        void (*OpenBugEmail)();
    };

    /// Ignored while a message is shown. An empty `accept` reads "OK", and an empty `declineText` hides that button.
    /// At most one of the callbacks runs, and it may open the next message.
    static void Open(std::string_view title, std::string_view body, std::string_view accept = {},
                     const Action& onAccept = nullptr, std::string_view declineText = {},
                     const Action& onDecline = nullptr, std::string_view devTitle = {}, std::string_view devBody = {},
                     PopupMenuType popupType = PopupMenuType::Undefined);
    /// Waits for its turn, opens, and ends once it has been answered.
    static Routine OpenAsync(std::string title, std::string body, std::string accept = {}, std::string declineText = {},
                             PopupMenuType popupType = PopupMenuType::Undefined);
    /// A developer's message, in a development build only: the title and, in the developer body, the text and its
    /// tools. `onConfirm` runs when it is accepted.
    static void DevOpen(std::string_view devTitle, std::string_view devBody, const Action& onConfirm = nullptr,
                        PopupMenuType popupType = PopupMenuType::Undefined);
    static Routine DevOpenAsync(std::string devTitle, std::string devBody);

    static bool IsMenuOpen() { return s_Singleton && s_Singleton->IsOpen(); }
    /// The last answer.
    static CloseResult Result() { return s_Singleton ? s_Singleton->m_Result : CloseResult::Accept; }

    std::string ID() const override { return m_ID; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_Result == CloseResult::Accept ? "accept" : "decline"; }

private:
    void OnAwake() override;
    void OnDestroy() override;
    void OnClosed() override;

    void SetMessage(std::string_view title, std::string_view body, PopupMenuType popupType);
    /// Shows the developer body in a development build, when there is one.
    void SetDevBody(std::string_view devBody);
    void SetAnswers(std::string_view accept, const Action& onAccept, std::string_view declineText,
                    const Action& onDecline);
    void OnAccept() { Answer(CloseResult::Accept); }
    void OnDecline() { Answer(CloseResult::Decline); }
    void Answer(CloseResult result);
    void EndPause();
    void OnBug();
    void OnJira();

    static inline constinit Weak<SystemPopup> s_Singleton;

    Ref<engine::SceneObject> m_RootObject;
    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_BodyText;
    Ref<UberButton> m_AcceptButton;
    Ref<engine::Text> m_AcceptText;
    Ref<UberButton> m_DeclineButton;
    Ref<engine::Text> m_DeclineText;
    Ref<engine::SceneObject> m_DevBody;
    Ref<engine::Text> m_DevBodyText;
    Ref<UberButton> m_BugButton;
    Ref<UberButton> m_JiraButton;

    Action m_OnAccept;
    Action m_OnDecline;
    int32_t m_PauseID = Core::TimeScaleManager::INVALID_HANDLE;
    CloseResult m_Result = CloseResult::Accept;
    std::string m_ID;
    std::string m_UUID;
};
