/*
 * Shows the panel's object and whichever of its three readouts are set; closing switches off the
 * panel's object alone and leaves the readouts' own flags on.
 */
#include "run/ui/battle_zones_sub_menu.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(BattleZonesSubMenu) {
    QUOR_FIELDS(m_WaveBar, m_PuzzleTimerHUDWidget, m_ZoneTimerHUDWidget);
}

void BattleZonesSubMenu::OnOpen() {
    GetSceneObject()->SetActive(true);
    if (m_WaveBar) m_WaveBar->SetActive(true);
    if (m_PuzzleTimerHUDWidget) m_PuzzleTimerHUDWidget->SetActive(true);
    if (m_ZoneTimerHUDWidget) m_ZoneTimerHUDWidget->SetActive(true);
}

void BattleZonesSubMenu::OnClosed() {
    GetSceneObject()->SetActive(false);
}
