/*
 * Pushes a zone kind's process onto a unit, keeps what that push returned, and reads the amount
 * and limit to display from it. `PushProcessToUnit` has to run before the two queries, which
 * answer false while nothing is kept or the kept process has no display side. For event points,
 * each activation or refresh of the process routes one loot transaction, and `ZoneTextAmount`
 * floats the same tick value as text.
 */
#include "rooms/zones/zone_settings.h"

#include <algorithm>
#include <cmath>

#include "combat/processes/processor.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "items/keys/item_source_data.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "rooms/traps/trap_model.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/ui/readouts/battle_readout_settings.h"

QUOR_REGISTER(ZoneSettings) {
    QUOR_FIELDS(m_Model, m_Process, m_ZoneTextAmount, m_BattleReadoutSettings);
}
QUOR_REGISTER(ZonePointsPassive) {
    QUOR_FIELDS(m_Value);
}
QUOR_REGISTER(ZoneTextAmount) {
    QUOR_FIELDS(m_AmountText, m_OnStart);
}

// The kind.

bool ZoneSettings::IsStackLimitReached() const {
    const auto presentation = Cast<IZoneDisplayPresentation>(m_Current);
    return presentation && presentation->IsStackLimitReached();
}

void ZoneSettings::PushProcessToUnit(CombatUnit& unit) {
    // A unit without a processor clears the kept process, so the display queries stop answering
    // for an earlier push.
    m_Current = unit.Processor() ? unit.Processor()->PushProcess(m_Process) : nullptr;
}

bool ZoneSettings::TryDisplayFloatValuePresentation(const Ref<engine::Transform>& location) const {
    const auto presentation = Cast<IZoneDisplayPresentation>(m_Current);
    if (!presentation) return false;
    const Ref<WorldUIManager> manager = WorldUIManager::Get();
    if (!manager || !m_ZoneTextAmount) {
        Core::DebugUtil::LogOnce("[ZoneSettings] No world UI or amount template: zone ticks float no amount");
        return false;
    }
    const Ref<ZoneTextAmount> amount = manager->GetOrCreatePooled(m_ZoneTextAmount, location);
    if (!amount) return false;
    // The pool may give back an amount that has been shown before, so `Setup` must rewrite the
    // text and replay the effect on each use.
    amount->Setup(presentation->FloatTickValue());
    return true;
}

// Points.

void ZonePointsPassive::OnInitialize() {
    PassiveProcess::OnInitialize();
    const auto battle = Director::Get<AccountBattle>();
    const Ref<BattleContext> context = battle ? battle->Context() : nullptr;
    Ref<EventComponentZoneControlController> zoneControl;
    // A failure here leaves `m_EventPointsID` empty, and `GiveZonePoints` then does nothing.
    if (!context || !context->TryGetEventComponentController(zoneControl) || !zoneControl->EventPoints())
        return Core::DebugUtil::Error("[ZonePointsProcess] No active EventComponent found for zone");
    m_EventPointsID = zoneControl->EventPoints()->ID();
}

void ZonePointsPassive::OnActivate() {
    PassiveProcess::OnActivate();
    GiveZonePoints();
}

// Points are paid on a refresh as well as on activation, so a process that keeps running still
// pays each time it is refreshed.
void ZonePointsPassive::OnRefresh(BaseProcess& other) {
    PassiveProcess::OnRefresh(other);
    GiveZonePoints();
}

float ZonePointsPassive::FloatTickValue() const {
    return m_Value.GetValue(Context().GiverStats());
}

void ZonePointsPassive::GiveZonePoints() {
    if (m_EventPointsID.empty()) return;
    // The fraction is dropped, so 5.9 gives 5 points. The clamp comes before the cast because
    // converting a float beyond the int32 range is undefined; 3e9 becomes 2000000000.
    const auto points = static_cast<int32_t>(std::clamp(std::trunc(FloatTickValue()), -2.0e9f, 2.0e9f));
    const auto transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Add,
                                                       ItemSourceData::ZonePoints(), m_EventPointsID, points);
    BattleMessage::Route(BattleMessage::Type::LootTransaction, BattleMessage::LootTransactionData{{}, transaction});
}

// The floating amount.

void ZoneTextAmount::Awake() {
    m_OnStart->Initialize(GetSceneObject());
    WorldUIObject::Awake();
}

void ZoneTextAmount::Setup(float amount) {
    if (m_AmountText) m_AmountText->SetText(Concat("+", amount));
    PlayZoneRizev();
}

void ZoneTextAmount::PlayZoneRizev() {
    m_OnStart->Play();
}

void ZoneTextAmount::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OnStart);
}
