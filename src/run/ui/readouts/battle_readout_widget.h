#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "run/battle_message.h"
#include "run/ui/readouts/readout_battle.h"

class ZoneSettings;

/// The battle HUD's row of readouts of what a wave's zones give: one readout for each zone whose kind names one.
/// They add up over the waves, and go when the HUD closes.
class BattleReadoutWidget : public engine::Behaviour {
    QUOR_TYPE(BattleReadoutWidget);

public:
    void OnWaveZoneStart(const std::vector<Ref<ZoneSettings>>* zones);
    /// Destroys every placed readout, the last first.
    void Cleanup();

    const Ref<engine::SceneObject>& ActiveReadouts() const { return m_ActiveReadouts; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnZoneStartMessage(const BattleMessage::StartZoneData& data) { OnWaveZoneStart(&data.ZoneSettingTypes); }
    void Place(const ZoneSettings& zone);

    ReadoutBattleDict m_ReadoutBattleDictionary;
    Ref<engine::SceneObject> m_ExampleReadouts;
    Ref<engine::SceneObject> m_ActiveReadouts;
};
