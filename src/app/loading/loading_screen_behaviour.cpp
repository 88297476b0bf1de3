/*
 * Drives the loading screen's status line and its rotating tips. Update works in steps of
 * TEXT_UPDATE_PERIOD: it first refreshes the download status, then the tip. A tap on the button
 * goes straight to ShowTip, so the conditions for showing a tip are tested there again. The
 * download warning takes precedence and hides the tip.
 */
#include "app/loading/loading_screen_behaviour.h"

#include "app/loading/loading_screen_tips.h"
#include "content/bundles/abms.h"
#include "content/loaders/download_warning_widget.h"
#include "core/localization/loc_util.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/text.h"
#include "ui/util/core_ui_util.h"

QUOR_REGISTER(LoadingScreenBehaviour) {
    QUOR_FIELDS(m_LoadingAndDownloadingText, m_TipContainer, m_TipText, m_TapButton, m_DownloadWarning);
}

void LoadingScreenBehaviour::Awake() {
    // Comes before the Update call, which may already show a tip that this would hide again.
    ShowTipContainer(false);
    Update();
    if (m_TapButton) m_TapButton->Clicked += Bind(this, &LoadingScreenBehaviour::ShowTip);
}

void LoadingScreenBehaviour::Update() {
    m_TextUpdateTimer -= engine::Time::DeltaTime();
    if (m_TextUpdateTimer > 0) return;
    m_TextUpdateTimer = TEXT_UPDATE_PERIOD;
    RefreshStatus();
    RefreshTip();
}

void LoadingScreenBehaviour::RefreshStatus() {
    uint64_t downloaded = 0;
    uint64_t total = 0;
    ABMs::GetBytes(downloaded, total);
    // With 5 of 10 bytes the time stays at 0; at 10 of 10, or with nothing to download (0 of 0),
    // it grows by one period per refresh. A further download resets it.
    m_TimeSinceDownloadFinished = downloaded < total ? 0 : m_TimeSinceDownloadFinished + TEXT_UPDATE_PERIOD;
    if (!m_LoadingAndDownloadingText) return;

    // The byte counts stay up for a while after the last byte, so a short gap between downloads
    // does not make the text flip.
    if (m_TimeSinceDownloadFinished >= SHOW_BYTES_TEXT_DURATION)
        return m_LoadingAndDownloadingText->SetText(LocUtil::Localize("TXT_LoadingScreen_Loading"));
    // Keeps the count from running backwards when a lower figure is reported. The cap below
    // handles a total that shrinks: after a peak of 80MB, a total of 60MB shows 60MB / 60MB.
    m_Downloaded = std::max(m_Downloaded, downloaded);
    m_LoadingAndDownloadingText->SetText(Format("{0} {1}MB / {2}MB", LocUtil::Localize("TXT_LoadingScreen_Downloading"),
                                                Core::UIUtil::BytesToMB(std::min(m_Downloaded, total)),
                                                Core::UIUtil::BytesToMB(total)));
}

void LoadingScreenBehaviour::RefreshTip() {
    if (IsWarningShowing()) return ShowTipContainer(false);
    if (!DBManager::IsDataAvailable() || !m_TipText) return;
    m_TipDisplayTimer -= engine::Time::DeltaTime();
    if (m_TipDisplayTimer < 0) ShowTip();
}

void LoadingScreenBehaviour::ShowTip() {
    if (IsWarningShowing()) return ShowTipContainer(false);
    if (!DBManager::IsDataAvailable() || !m_TipText) return;
    // Shown tips leave the list, so none comes up again until the list has run out and is
    // refilled.
    if (m_TipsData.empty()) InitializeTips();
    // Still empty after the refill means there are no tips, and picking from an empty list would
    // be invalid.
    if (m_TipsData.empty()) return;

    const auto picked = m_TipsData.begin() + engine::Random::Range(0, CountOf(m_TipsData));
    // Taken before the erase, which invalidates the iterator.
    m_CurrentTip = *picked;
    m_TipsData.erase(picked);
    m_TipText->SetText(m_CurrentTip->LocalizedTip());
    ShowTipContainer(true);
    m_TipDisplayTimer = static_cast<float>(m_CurrentTip->Duration());
}

void LoadingScreenBehaviour::InitializeTips() {
    m_TipsData = LoadingScreenTipsDB::GetValues();
}

bool LoadingScreenBehaviour::IsWarningShowing() const {
    return m_DownloadWarning && m_DownloadWarning->IsShowing();
}

void LoadingScreenBehaviour::ShowTipContainer(bool show) const {
    if (m_TipContainer) m_TipContainer->SetActive(show);
}
