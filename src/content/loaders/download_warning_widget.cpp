#include "content/loaders/download_warning_widget.h"

#include "content/bundles/abms.h"
#include "core/localization/loc_util.h"
#include "core/states/game_states.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "ui/util/core_ui_util.h"

QUOR_REGISTER(DownloadWarningWidget) {
    QUOR_FIELD(m_WarningLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_WarningText, m_WarningContainer);
}

void DownloadWarningWidget::Update() {
    if (!CanDecide()) return;
    m_TextSet = true;

    const uint64_t size = ABMs::GetTotalDownloadSize();
    ShowContainer(size > 0);
    if (size == 0) return;
    LocUtil::LocalizeAndAssignText(m_WarningText, m_WarningLoc, Core::UIUtil::BytesToString(size));
    m_ShownOnce = true;
}

bool DownloadWarningWidget::CanDecide() const {
    if (m_TextSet || (m_ShownOnce && !m_WarningContainer->GetSceneObject()->ActiveSelf())) return false;
    return !IGameStates::IsInGame() && ABMs::GetManagerCount() > 0 && ABMs::Initialized();
}

void DownloadWarningWidget::ShowContainer(bool shown) {
    m_WarningContainer->GetSceneObject()->SetActive(shown);
}
