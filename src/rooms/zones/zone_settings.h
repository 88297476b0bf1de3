#pragma once

#include <string>
#include <vector>

#include "combat/processes/base_process.h"
#include "combat/stats/stat_value.h"
#include "core/util/assets/so_cache_name.h"
#include "rooms/zones/zone_display_presentation.h"
#include "ui/animation/rizev_controller.h"
#include "ui/world/world_ui_object.h"

class CombatUnit;
class SOBattleReadoutSettings;
class SOTrapModel;
class ZoneTextAmount;

namespace engine {
class Text;
class Transform;
} // namespace engine

/// One kind of zone, shared by every zone of that kind: its model, the process that each tick pushes onto the hero,
/// and the floating amount. The process of the last push of any zone of the kind is kept here.
class ZoneSettings : public Core::SOCacheName {
    QUOR_TYPE(ZoneSettings);

public:
    const Ref<SOTrapModel>& Model() const { return m_Model; }
    const Ref<BaseProcess>& Process() const { return m_Process; }
    const Ref<BaseProcess>& Current() const { return m_Current; }
    /// How the battle HUD shows what this kind gives; may be empty.
    const Ref<SOBattleReadoutSettings>& BattleReadoutSettings() const { return m_BattleReadoutSettings; }

    /// False unless the running process can show itself and has reached its limit.
    bool IsStackLimitReached() const;
    void PushProcessToUnit(CombatUnit& unit);
    /// Floats the tick's amount over `location`; false when the process cannot show one.
    bool TryDisplayFloatValuePresentation(const Ref<engine::Transform>& location) const;

private:
    Ref<SOTrapModel> m_Model;
    Ref<BaseProcess> m_Process;
    Ref<ZoneTextAmount> m_ZoneTextAmount;
    Ref<SOBattleReadoutSettings> m_BattleReadoutSettings;
    Ref<BaseProcess> m_Current;
};

/// Points of the running zone-control event, given at each tick into the run's loot.
class ZonePointsPassive : public PassiveProcess, public IZoneDisplayPresentation {
    QUOR_TYPE(ZonePointsPassive);

public:
    /// Not defined for this process; answered as harmless.
    bool IsHostile() const override { return false; }
    bool AllowedByDefault() const override { return false; }
    float FloatTickValue() const override;
    bool IsStackLimitReached() const override { return false; }
    void GiveZonePoints();
    const std::string& EventPointsID() const { return m_EventPointsID; }

protected:
    void OnInitialize() override;
    void OnActivate() override;
    void OnRefresh(BaseProcess& other) override;

private:
    StatValue::Unit::Float m_Value{5};
    std::string m_EventPointsID;
};

/// The "+" amount that rises over a zone at each tick.
class ZoneTextAmount : public WorldUIObject, public IRizevControllerSource {
    QUOR_TYPE(ZoneTextAmount);

public:
    /// Only `Teardown` ends its use: the pool may hand its effect out again while it still shows.
    bool IsInUse() const override { return m_InUse; }
    void Setup(float amount);
    void PlayZoneRizev();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    const Ref<engine::Text>& AmountText() const { return m_AmountText; }

protected:
    void Awake() override;

private:
    Ref<engine::Text> m_AmountText;
    Ref<RizevController> m_OnStart = New<RizevController>();
};
