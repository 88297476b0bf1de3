/*
 * Runs the settings menu: sound, targeted ads, notifications, language, account links, support and
 * legal pages. Awake connects the handlers and creates the language buttons; OnOpen then reads the
 * current state from the managers that own it and shows it. A handler for sound or notifications
 * changes the manager first and reports to analytics second, because the report reads the settings
 * back from the managers. Tavorin builds hide several entries and use web links for support and
 * account deletion.
 */
#include "account/settings/account_settings_menu.h"

#include "account/credits/in_game_credits_popup.h"
#include "account/link/account_link_state_transition.h"
#include "account/link/account_link_status_director.h"
#include "account/quor_account.h"
#include "account/settings/language_button.h"
#include "analytics/events/analytics_button.h"
#include "analytics/model/analytics_message.h"
#include "app/config/endpoint_manager.h"
#include "app/states/game_state_manager.h"
#include "core/build_config.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/player_prefs.h"
#include "data/authoring/validate_attributes.h"
#include "data/values/global_tunables.h"
#include "engine/device/clipboard.h"
#include "engine/device/url_opener.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/text.h"
#include "fx/audio/audio_mixer_manager.h"
#include "platform/device/core_web_util.h"
#include "platform/device/customer_support.h"
#include "platform/notifications/notification_data.h"
#include "platform/notifications/notification_manager.h"
#include "store/ads/ad_manager.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(AccountSettingsMenu) {
    QUOR_FIELDS(m_ToggleMusicButton, m_ToggleMusicSlider, m_ActiveMusicController, m_UnactiveMusicController);
    QUOR_FIELDS(m_ToggleSFXButton, m_ToggleSFXSlider, m_ActiveSFXController, m_UnactiveSFXController);
    QUOR_FIELDS(m_TargetedAdsButton, m_TargetedAdsSlider, m_TargetedAdsObjects, m_ActiveTargetedAdsController,
                m_UnactiveTargetedAdsController);
    QUOR_FIELDS(m_EnergyToggle, m_StoreToggle, m_DashToggle);
    QUOR_FIELDS(m_ContactSupportButton, m_DeleteAccountRequestButton, m_PrivacyPolicyButton, m_TermsOfServiceButton,
                m_CommunityButton, m_OpenInGameCreditsButton);
    QUOR_FIELDS(m_PlayerIDButton, m_PlayerID);
    // The tooltip ID may be left blank; CopyPlayerID then copies without showing a notice.
    QUOR_FIELD(m_PlayerIDCopiedToolTipID).Mark(Data::Validate::String::ForeignKey<TooltipDB>(Data::Blanks::Allowed));
    QUOR_FIELD(m_AccountDeletionEmailSubjectLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_AccountDeletionEmailBodyLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_OpenLanguageButton, m_CloseLanguageButton, m_CloseLanguageBackgroundButton, m_LanguagePopup,
                m_LanguageButtonTemplate, m_Container);
    QUOR_FIELDS(m_SocialLinkingGO, m_FirstPartyButtonAndroid, m_FirstPartyButtonTextAndroid,
                m_AccountLinkedCheckmarkAndroid, m_FirstPartyButtonIOS, m_SocialNetworkButton);
}

using Core::CoreWebUtil::OpenLinkOrSayUnavailable;

namespace {

// These words become the Modality of the analytics event.
std::string StateText(bool on) {
    return on ? "on" : "off";
}

bool IsChannelOn(std::string_view channelID) {
    return NotificationManager::Instance()->GetChannelState(channelID);
}

// Linking happens in a game state of its own; the context tells that state which authenticator to
// use.
void RequestLink(SocialAuthenticatorType type) {
    GameStateManager::RequestState(GameState::AccountLink, New<AccountLinkStateTransition::Context>(type));
}

void ShowConnectedTooltip(const UberButton& button) {
    const auto tooltip =
        SimpleTooltip::CreateSimple("ToolTip_FirstPartyConnected_Title", "ToolTip_FirstPartyConnected_Body");
    TooltipData::TryOpenMenu(tooltip, button.GetTransform(), true);
}

} // namespace

// Call this after the change has been applied. Apart from the type and the new state, the event
// holds a snapshot read from the managers: switching music off while sound effects are on gives
// Modality "off", Music false and SFX true.
void AccountSettingsMenu::ReportSettingsChanged(SettingsType type, std::string state) const {
    const auto mixer = AudioMixerManager::Instance();
    AnalyticsSettingsChange change;
    change.Type = type;
    change.Modality = std::move(state);
    change.Music = !mixer->IsMusicMuted();
    change.SFX = !mixer->IsSFXMuted();
    change.Language = engine::Localizer::CurrentLanguage();
    change.NotificationEnergy = IsChannelOn(NotificationData::EnergyChannelID);
    change.NotificationStore = IsChannelOn(NotificationData::StoreChannelID);
    change.NotificationDash = IsChannelOn(NotificationData::DashChannelID);
    AnalyticsMessage::Route(AnalyticsMessage::Type::SettingsChanged, change);
}

void AccountSettingsMenu::Awake() {
    GameMenu::Awake();
    BindButtons();
    MusicSwitch().Initialize(m_ToggleMusicSlider, Bind(this, &AccountSettingsMenu::ToggleMusic));
    SFXSwitch().Initialize(m_ToggleSFXSlider, Bind(this, &AccountSettingsMenu::ToggleSFX));
    TargetedAdsSwitch().Initialize(m_TargetedAdsSlider, Bind(this, &AccountSettingsMenu::ToggleTargetedAds));
    CreateLanguageButtons();
    // The kind of build does not change while the app runs, so hiding these two once is enough.
    if (GameUtil::IsTavorinBuild()) {
        m_TermsOfServiceButton->GetSceneObject()->SetActive(false);
        m_CommunityButton->GetSceneObject()->SetActive(false);
    }
}

// Settings can change while the menu is closed, so the shown states are read afresh on each
// opening.
void AccountSettingsMenu::OnOpen(const Ref<NullMenuData>&) {
    m_SocialLinkingGO->SetActive(!GameUtil::IsTavorinBuild());
    const auto account = Director::Get<QuorAccount>();
    // CopyPlayerID takes its text from this label, so without an account the placeholder is what
    // gets copied.
    m_PlayerID->SetText(account ? account->GenericUserData()->ID() : "No Account");
    // The popup may still be active from the last visit.
    CloseLanguagePopup();
    MusicSwitch().Show(!AudioMixerManager::Instance()->IsMusicMuted());
    SFXSwitch().Show(!AudioMixerManager::Instance()->IsSFXMuted());
    RefreshTargetedAds();
    RefreshSocialButtons();
    m_OpenLanguageButton->GetSceneObject()->SetActive(!GameUtil::IsTavorinBuild());
    m_EnergyToggle->SetToggleState(IsChannelOn(NotificationData::EnergyChannelID));
    m_StoreToggle->SetToggleState(IsChannelOn(NotificationData::StoreChannelID));
    m_DashToggle->SetToggleState(IsChannelOn(NotificationData::DashChannelID));
}

// Escape closes the innermost layer first: the language popup if it is showing, otherwise the
// menu.
void AccountSettingsMenu::OnCloseOnEscapeButton() {
    if (m_LanguagePopup->ActiveSelf()) {
        CloseLanguagePopup();
    } else {
        CloseMenu();
    }
}

Ref<IGameMenuDisplayHandler> AccountSettingsMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void AccountSettingsMenu::BindButtons() {
    using Self = AccountSettingsMenu;
    m_ContactSupportButton->RegisterOnActivePressed(Bind(this, &Self::ContactSupport));
    m_DeleteAccountRequestButton->RegisterOnActivePressed(Bind(this, &Self::AccountDeletionRequest));
    m_CommunityButton->RegisterOnActivePressed(Bind(this, &Self::OnCommunityButton));
    m_PlayerIDButton->RegisterOnActivePressed(Bind(this, &Self::CopyPlayerID));
    m_PrivacyPolicyButton->RegisterOnActivePressed(Bind(this, &Self::PrivacyPolicyLink));
    m_TermsOfServiceButton->RegisterOnActivePressed(Bind(this, &Self::TermsOfServiceLink));

    // A link button is inactive once its account is linked. An active press therefore starts
    // linking, and an inactive press explains that the account is already connected.
    m_FirstPartyButtonAndroid->RegisterOnActivePressed(Bind(this, &Self::LinkFirstParty));
    m_FirstPartyButtonAndroid->RegisterOnInactivePressed(Bind(this, &Self::LinkedFirstPartyAndroid));
    m_FirstPartyButtonIOS->RegisterOnActivePressed(Bind(this, &Self::LinkFirstParty));
    m_FirstPartyButtonIOS->RegisterOnInactivePressed(Bind(this, &Self::LinkedFirstPartyIOS));
    // This button is optional in the menu's layout; RefreshSocialButtons makes the same check.
    if (m_SocialNetworkButton) {
        m_SocialNetworkButton->RegisterOnActivePressed(Bind(this, &Self::LinkSocialNetwork));
        m_SocialNetworkButton->RegisterOnInactivePressed(Bind(this, &Self::LinkedSocialNetwork));
    }

    m_EnergyToggle->RegisterOnActivePressed(Bind(this, &Self::ToggleEnergyNotificationChannel));
    m_StoreToggle->RegisterOnActivePressed(Bind(this, &Self::ToggleStoreNotificationChannel));
    m_DashToggle->RegisterOnActivePressed(Bind(this, &Self::ToggleDashNotificationChannel));

    m_OpenLanguageButton->RegisterOnActivePressed(Bind(this, &Self::ClickedLanguage));
    m_CloseLanguageButton->RegisterOnActivePressed(Bind(this, &Self::CloseLanguagePopup));
    // The background is a plain button with a click event, unlike the others, and a press outside
    // the popup's content closes it as well.
    m_CloseLanguageBackgroundButton->Clicked += Bind(this, &Self::CloseLanguagePopup);
    m_OpenInGameCreditsButton->RegisterOnActivePressed(Bind(this, &Self::ClickedInGameCredits));
}

void AccountSettingsMenu::CreateLanguageButtons() {
    // The template serves only as the source of the copies and is not shown itself.
    m_LanguageButtonTemplate->GetSceneObject()->SetActive(false);
    const std::vector<std::string> languages = engine::Localizer::Languages();
    for (size_t i = 0; i < languages.size(); ++i) {
        // A button is created only where the list is too short, and existing ones are set up
        // again. With three languages and an empty list, the passes for 0, 1 and 2 each add one; a
        // second call would add none.
        if (i == m_LanguageButtons.size())
            m_LanguageButtons.push_back(engine::Instantiate(m_LanguageButtonTemplate, m_Container));
        m_LanguageButtons[i]->GetSceneObject()->SetName(languages[i]);
        m_LanguageButtons[i]->Init(languages[i], Bind(this, &AccountSettingsMenu::ChangeSelectedLanguage));
    }
}

void AccountSettingsMenu::RefreshTargetedAds() {
    // The ads row stays hidden until the acceptance question has been resolved. The instance is
    // not asked when ads are disabled.
    const bool shown = QuorAdDirector::IsAdsEnabled() && QuorAdDirector::Instance()->AdAcceptanceResolved();
    for (const auto& object : m_TargetedAdsObjects) object->SetActive(shown);
    // A stored value of 1 or more shows as on, 0 or less as off.
    TargetedAdsSwitch().Show(PlayerPrefs::GetInt(AdManager::AD_ACCEPTED_PREF) >= 1);
}

void AccountSettingsMenu::RefreshSocialButtons() {
    const auto links = AccountLinkStatusDirector::Instance();
    const bool available = links->IsLinksAvailable();
    LinkStatusInfo info;
    // Both conditions are needed: the lookup must succeed and the entry it fills must say that the
    // account is linked.
    const bool linked = links->TryGetFirstPartyLinkInfo(info) && info.islinked;

    const Core::BuildPlatform platform = Core::BuildConfig::Current().Platform;
    // Android shows the link state through a caption and a checkmark as well, iOS through the
    // button's state alone.
    if (platform == Core::BuildPlatform::Android) {
        LocUtil::LocalizeAndAssignText(m_FirstPartyButtonTextAndroid,
                                       linked ? "Menu_AccountSettings_Connected" : "Menu_AccountSettings_Connect");
        m_AccountLinkedCheckmarkAndroid->SetActive(linked);
        m_FirstPartyButtonAndroid->SetActive(!linked);
    } else if (platform == Core::BuildPlatform::IOS) {
        m_FirstPartyButtonIOS->SetActive(!linked);
    } else {
        // A newly supported platform needs a branch above, since any other value throws out of
        // OnOpen and the rest of the menu is not refreshed.
        throw engine::NotSupportedException(Format("Unsupported platform! {0}", static_cast<int>(platform)));
    }
    // SetActive on the button, used above, chooses between its active and inactive press;
    // SetActive on its scene object decides whether it is shown. Each platform shows just its own
    // button, and only while links are available.
    m_FirstPartyButtonAndroid->GetSceneObject()->SetActive(available && platform == Core::BuildPlatform::Android);
    m_FirstPartyButtonIOS->GetSceneObject()->SetActive(available && platform == Core::BuildPlatform::IOS);

    if (m_SocialNetworkButton)
        m_SocialNetworkButton->SetActive(available &&
                                         !links->IsAuthenticatorTypeLinked(SocialAuthenticatorType::SocialNetwork));
}

// A Switch is put together from the menu's widgets at each use and returned by value, so whatever
// must last between calls has to live in the widgets or the managers. The values are matched by
// position: button, active controller, inactive controller.
AccountSettingsMenu::Switch AccountSettingsMenu::MusicSwitch() const {
    return {m_ToggleMusicButton, m_ActiveMusicController, m_UnactiveMusicController};
}

AccountSettingsMenu::Switch AccountSettingsMenu::SFXSwitch() const {
    return {m_ToggleSFXButton, m_ActiveSFXController, m_UnactiveSFXController};
}

AccountSettingsMenu::Switch AccountSettingsMenu::TargetedAdsSwitch() const {
    return {m_TargetedAdsButton, m_ActiveTargetedAdsController, m_UnactiveTargetedAdsController};
}

void AccountSettingsMenu::ToggleMusic() {
    bool on = false;
    // When the flip is refused, nothing is muted and nothing is reported.
    if (!MusicSwitch().TryFlip(on)) return;
    // The mixer stores muting, the opposite of what the switch shows: a flip to on calls
    // MuteMusic(false) and reports "on".
    AudioMixerManager::Instance()->MuteMusic(!on);
    ReportSettingsChanged(SettingsType::Music, StateText(on));
}

void AccountSettingsMenu::ToggleSFX() {
    bool on = false;
    if (!SFXSwitch().TryFlip(on)) return;
    AudioMixerManager::Instance()->MuteSFX(!on);
    ReportSettingsChanged(SettingsType::SFX, StateText(on));
}

void AccountSettingsMenu::ToggleTargetedAds() {
    // Unlike the sound switches, this one hands the choice to the ad director and sends no
    // settings event from here.
    if (bool on = false; TargetedAdsSwitch().TryFlip(on)) QuorAdDirector::Instance()->SetAdAcceptance(on);
}

void AccountSettingsMenu::ToggleEnergyNotificationChannel() {
    ToggleChannel(NotificationData::EnergyChannelID, SettingsType::Notification_Energy);
}

void AccountSettingsMenu::ToggleStoreNotificationChannel() {
    ToggleChannel(NotificationData::StoreChannelID, SettingsType::Notification_Store);
}

void AccountSettingsMenu::ToggleDashNotificationChannel() {
    ToggleChannel(NotificationData::DashChannelID, SettingsType::Notification_Dash);
}

// The new state is the opposite of what the notification manager holds, not of what the toggle
// displays. It is set before the report, so that the snapshot already contains it.
void AccountSettingsMenu::ToggleChannel(const std::string& channelID, SettingsType type) {
    const bool on = !IsChannelOn(channelID);
    NotificationManager::Instance()->SetChannelState(channelID, on);
    ReportSettingsChanged(type, StateText(on));
}

void AccountSettingsMenu::ContactSupport() {
    if (GameUtil::IsTavorinBuild()) return OpenLinkOrSayUnavailable(GlobalTunableDB::TavorinSupportLink());
    // When the support conversation cannot be shown, the player gets a notice instead of a button
    // that seems dead.
    if (!CustomerSupportManager::Instance()->ShowConvo()) Core::CoreWebUtil::SayUnavailable();
}

void AccountSettingsMenu::AccountDeletionRequest() {
    if (GameUtil::IsTavorinBuild()) return OpenLinkOrSayUnavailable(GlobalTunableDB::TavorinDeleteAccountLink());
    // The press is reported before the mail is attempted, so it counts even when no mail can be
    // sent. The Tavorin path above returns without this event.
    AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed,
                            AnalyticsButtonPressMessage(AnalyticsButtonBehaviour::ButtonType::Account_Deleted));
    if (!EmailUtility::SendCustomerSupportEmail(m_AccountDeletionEmailSubjectLoc, m_AccountDeletionEmailBodyLoc))
        Core::CoreWebUtil::SayUnavailable();
}

void AccountSettingsMenu::OnCommunityButton() {
    OpenLinkOrSayUnavailable(GlobalTunableDB::CommunityLink());
}

void AccountSettingsMenu::CopyPlayerID() {
    if (Ref<TooltipData> tooltip; TooltipDB::TryGet(m_PlayerIDCopiedToolTipID, tooltip)) {
        // The notice opens above and to the left of the row's centre: it covers the caption and the button above,
        // never the ID that was just copied.
        auto data = New<TooltipMenuData>(m_PlayerIDButton->GetTransform(), tooltip, true);
        data->m_Pivot = TooltipOverlayMenu::PivotPoint::LowerRight;
        TooltipOverlayMenu::TryOpen(data);
    }
    // Copying does not depend on the tooltip: the ID reaches the clipboard even when none was
    // found.
    engine::Clipboard::SetText(m_PlayerID->GetText());
}

void AccountSettingsMenu::PrivacyPolicyLink() {
    // Before an endpoint document has arrived there is no link, and the player is told that it is unavailable.
    Ref<Endpoint> endpoint;
    OpenLinkOrSayUnavailable(EndpointManager::TryGetCurrentEndpoint(endpoint) ? endpoint->PrivacyURL : "");
}

void AccountSettingsMenu::TermsOfServiceLink() {
    Ref<Endpoint> endpoint;
    // As for the privacy policy, a missing endpoint gives an empty link, which leads to the
    // unavailable notice.
    OpenLinkOrSayUnavailable(EndpointManager::TryGetCurrentEndpoint(endpoint) ? endpoint->TOSURL : "");
}

void AccountSettingsMenu::LinkFirstParty() {
    RequestLink(SocialAuthenticatorType::FirstParty);
}

// Each platform has its own handler because the tooltip is attached to the button that was
// pressed.
void AccountSettingsMenu::LinkedFirstPartyAndroid() {
    ShowConnectedTooltip(*m_FirstPartyButtonAndroid);
}

void AccountSettingsMenu::LinkedFirstPartyIOS() {
    ShowConnectedTooltip(*m_FirstPartyButtonIOS);
}

void AccountSettingsMenu::LinkSocialNetwork() {
    RequestLink(SocialAuthenticatorType::SocialNetwork);
}

void AccountSettingsMenu::LinkedSocialNetwork() {
    // The handler is bound only when the optional button exists, so the pointer can be used
    // without a check.
    ShowConnectedTooltip(*m_SocialNetworkButton);
}

void AccountSettingsMenu::ClickedLanguage() {
    m_LanguagePopup->SetActive(true);
}

void AccountSettingsMenu::CloseLanguagePopup() {
    m_LanguagePopup->SetActive(false);
}

void AccountSettingsMenu::ChangeSelectedLanguage() {
    // The callback does not say which language was chosen, so every button checks its own state
    // again, including the one that was selected before.
    for (const auto& button : m_LanguageButtons) button->CheckState();
}

void AccountSettingsMenu::ClickedInGameCredits() {
    // A press is ignored while something else covers this menu.
    if (!IsCovered()) InGameCreditsPopup::OpenItSelf();
}
