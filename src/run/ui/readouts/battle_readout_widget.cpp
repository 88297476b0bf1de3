/*
 * Puts readouts on the battle HUD for the zones of a wave. While enabled it is registered for the
 * zone-start message; OnWaveZoneStart takes a list of zones and hands each to Place, which copies
 * the example object matching the zone's readout settings and gives it its item or stat. The
 * copies live under m_ActiveReadouts, whose children Cleanup destroys.
 */
#include "run/ui/readouts/battle_readout_widget.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "rooms/zones/zone_settings.h"
#include "run/ui/readouts/battle_readout_settings.h"

QUOR_REGISTER(BattleReadoutWidget) {
    QUOR_FIELDS(m_ReadoutBattleDictionary, m_ExampleReadouts, m_ActiveReadouts);
}

void BattleReadoutWidget::Awake() {
    if (m_ExampleReadouts) m_ExampleReadouts->SetActive(false);
    if (m_ActiveReadouts) m_ActiveReadouts->SetActive(true);
}

void BattleReadoutWidget::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::OnWaveZoneStart,
                                  Bind(this, &BattleReadoutWidget::OnZoneStartMessage));
}

void BattleReadoutWidget::OnDisable() {
    // Binds the same object and method as OnEnable did; the two must stay alike for the
    // registration to be found.
    BattleMessage::DeregisterAction(BattleMessage::Type::OnWaveZoneStart,
                                    Bind(this, &BattleReadoutWidget::OnZoneStartMessage));
}

// Adds to the readouts already there without clearing or comparing them: two zones with the same
// settings give two readouts, and earlier ones stay until Cleanup. Null zones are skipped.
void BattleReadoutWidget::OnWaveZoneStart(const std::vector<Ref<ZoneSettings>>* zones) {
    if (!zones) return;
    for (const Ref<ZoneSettings>& zone : *zones) {
        if (!zone) continue;
        // A readout that its data cannot set up is reported, and the others are still placed.
        try {
            Place(*zone);
        } catch (const std::exception& error) {
            const auto& settings = zone->BattleReadoutSettings();
            engine::Log::Error(Concat("[BattleReadoutWidget] The readout ", settings ? settings->Name() : "",
                                      " of zone ", zone->Name(), " is not set up: ", error.what()));
        }
    }
}

void BattleReadoutWidget::Place(const ZoneSettings& zone) {
    const auto& settings = zone.BattleReadoutSettings();
    Ref<engine::SceneObject> example;
    // A zone without settings, or with settings that have no example in the dictionary, gets no
    // readout and no error.
    if (!settings || !m_ActiveReadouts || !m_ReadoutBattleDictionary.TryGet(settings, example) || !example) return;
    const auto readout = engine::Instantiate(example, m_ActiveReadouts->GetTransform());
    readout->SetActive(true);
    // The class of the settings decides which component is filled. A kind that is neither item nor
    // stat still gets its copy, shown just as the example was made.
    if (const auto item = Cast<SOBattleReadoutItemData>(settings)) {
        if (const auto widget = readout->GetComponentInChildren<ReadoutBattleItem>(true))
            widget->Initialize(item->GetData());
    } else if (const auto stat = Cast<SOBattleReadoutStat>(settings)) {
        if (const auto widget = readout->GetComponentInChildren<ReadoutBattleStat>(true))
            widget->Initialize(stat->Stat());
    }
}

void BattleReadoutWidget::Cleanup() {
    if (!m_ActiveReadouts) return;
    const auto parent = m_ActiveReadouts->GetTransform();
    // Goes from the last child to the first, so the remaining indices hold even if a child leaves
    // the parent as it is destroyed: with three children, 2, 1, 0.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) engine::Destroy(parent->GetChild(i)->GetSceneObject());
}
