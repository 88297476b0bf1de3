/*
 * Declares the popup's state and handlers. Each sound or ad-consent switch has a button, a slider
 * and two animation controllers as fields, and `MusicSwitch`, `SFXSwitch` and `TargetedAdsSwitch`
 * return an `AnimatedSwitch` for them. The three notification channels use toggles of another
 * type. The language picker has its own popup object, open and close buttons, and a list of
 * entries. `ReportSettingsChanged` is public because `LanguageButton` calls it on the menu after a
 * confirmed change.
 */
#pragma once

#include "analytics/events/analytics_settings.h"
#include "ui/buttons/animated_switch.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
// The members hold these types only through `Ref`, so the full headers are needed only where the
// objects are used.
class Button;
class Text;
} // namespace engine
class LanguageButton;
class UberToggle;

/// The hub's settings: sound, consent to targeted ads, notifications, language, sign-ins, and the links to support,
/// the legal texts and the credits.
class AccountSettingsMenu : public PopupMenuT<NullMenuData> {
    QUOR_TYPE(AccountSettingsMenu);

public:
    using SettingsType = AnalyticsSettings::SettingsType;

    // The menu can therefore go away without any of its own buttons being pressed.
    bool CloseOnBackgroundClicked() const override { return true; }
    /// Reports one setting's new state, with the state of all the others.
    void ReportSettingsChanged(SettingsType type, std::string state) const;

private:
    /// The parts of one animated switch. The button is active while the setting is on.
    using Switch = AnimatedSwitch;

    void Awake() override;
    void OnOpen(const Ref<NullMenuData>& menuData) override;
    void OnCloseOnEscapeButton() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;

    void BindButtons();
    void CreateLanguageButtons();
    void RefreshTargetedAds();
    void RefreshSocialButtons();
    // Returned by value: no switch is stored as a field, only its parts are.
    Switch MusicSwitch() const;
    Switch SFXSwitch() const;
    Switch TargetedAdsSwitch() const;

    void ToggleMusic();
    void ToggleSFX();
    void ToggleTargetedAds();
    void ToggleEnergyNotificationChannel();
    void ToggleStoreNotificationChannel();
    void ToggleDashNotificationChannel();
    // Takes the channel and its setting type as arguments, so the same steps can serve more than
    // one channel.
    void ToggleChannel(const std::string& channelID, SettingsType type);

    void ContactSupport();
    void AccountDeletionRequest();
    void OnCommunityButton();
    void CopyPlayerID();
    void PrivacyPolicyLink();
    void TermsOfServiceLink();
    void LinkFirstParty();
    void LinkedFirstPartyAndroid();
    void LinkedFirstPartyIOS();
    void LinkSocialNetwork();
    void LinkedSocialNetwork();
    void ClickedLanguage();
    void CloseLanguagePopup();
    void ChangeSelectedLanguage();
    void ClickedInGameCredits();

    // Button, slider and controllers go together: a further animated switch needs one button, one
    // slider and two controllers of its own.
    Ref<UberButton> m_ToggleMusicButton;
    Ref<engine::SceneObject> m_ToggleMusicSlider;
    Ref<UberButton> m_ToggleSFXButton;
    Ref<engine::SceneObject> m_ToggleSFXSlider;
    Ref<UberButton> m_TargetedAdsButton;
    Ref<engine::SceneObject> m_TargetedAdsSlider;
    std::vector<Ref<engine::SceneObject>> m_TargetedAdsObjects;
    /// An "active" controller moves its switch from on to off, and an "unactive" one back.
    Ref<RizevController> m_ActiveMusicController = New<RizevController>();
    // One controller for each direction of each switch, created with the menu, so no two switches
    // share one.
    Ref<RizevController> m_UnactiveMusicController = New<RizevController>();
    Ref<RizevController> m_ActiveSFXController = New<RizevController>();
    Ref<RizevController> m_UnactiveSFXController = New<RizevController>();
    Ref<RizevController> m_ActiveTargetedAdsController = New<RizevController>();
    Ref<RizevController> m_UnactiveTargetedAdsController = New<RizevController>();
    Ref<UberToggle> m_EnergyToggle;
    Ref<UberToggle> m_StoreToggle;
    Ref<UberToggle> m_DashToggle;

    Ref<UberButton> m_ContactSupportButton;
    Ref<UberButton> m_DeleteAccountRequestButton;
    Ref<UberButton> m_PrivacyPolicyButton;
    Ref<UberButton> m_TermsOfServiceButton;
    Ref<UberButton> m_CommunityButton;
    Ref<UberButton> m_OpenInGameCreditsButton;
    Ref<UberButton> m_PlayerIDButton;
    Ref<engine::Text> m_PlayerID;
    // Has no default, unlike the two email keys below, so it stays empty until something sets it.
    std::string m_PlayerIDCopiedToolTipID;
    std::string m_AccountDeletionEmailSubjectLoc = "SupportEmail_Delete_Subject";
    std::string m_AccountDeletionEmailBodyLoc = "SupportEmail_Delete_Body";

    Ref<UberButton> m_OpenLanguageButton;
    Ref<UberButton> m_CloseLanguageButton;
    Ref<engine::Button> m_CloseLanguageBackgroundButton;
    Ref<engine::SceneObject> m_LanguagePopup;
    // `LanguageButton::Init` ends by activating its object, so an entry made from an inactive
    // template shows up only once it is filled in.
    Ref<LanguageButton> m_LanguageButtonTemplate;
    Ref<engine::Transform> m_Container;
    // `CheckState` updates only the entry it is called on, so moving the mark means calling it on
    // the old entry and the new one.
    std::vector<Ref<LanguageButton>> m_LanguageButtons;

    Ref<engine::SceneObject> m_SocialLinkingGO;
    // The Android button comes with a text and a checkmark of its own; the iOS button has neither
    // here.
    Ref<UberButton> m_FirstPartyButtonAndroid;
    Ref<engine::Text> m_FirstPartyButtonTextAndroid;
    Ref<engine::SceneObject> m_AccountLinkedCheckmarkAndroid;
    Ref<UberButton> m_FirstPartyButtonIOS;
    /// Optional.
    Ref<UberButton> m_SocialNetworkButton;
};
