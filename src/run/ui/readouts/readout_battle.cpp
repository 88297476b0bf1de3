/*
 * Drives two readouts: what the run has gained of one item, and the bonus a running process gives
 * to one stat. The item readout listens to battle messages and sums its total afresh each time, so
 * it has no count of its own to fall out of step. The stat readout only marks itself dirty when
 * the player's stat changes, and does the lookup in its next Update. Both hand their number to a
 * controller that OnEnable initialises and OnDisable stops.
 */
#include "run/ui/readouts/readout_battle.h"

#include <cmath>

#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "content/sprites/sprite_util.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "run/account_battle.h"
#include "run/battle_result.h"
#include "run/loot/loot_manager.h"
#include "run/ui/readouts/battle_readout_settings.h"
#include "ui/animation/rizev_context.h"
#include "ui/tooltips/tooltip_button.h"

QUOR_REGISTER(ReadoutBattleItem) {
    QUOR_FIELDS(m_Icon, m_QuantityText, m_SetQuantity);
}

QUOR_REGISTER(ReadoutBattleStat) {
    QUOR_FIELDS(m_DescriptionText, m_QuantityText, m_SetQuantity, m_TargetProcess);
}

QUOR_REGISTER(ReadoutBattleSettingKVPair) {}
QUOR_REGISTER(ReadoutBattleDict) {}

void ReadoutBattleItem::Initialize(const Ref<ItemData>& init) {
    TooltipButtonBase::TrySetTooltipData(GetSceneObject(), init);
    OnOpen(init);
}

// Matches by ID, so a different ItemData object with the same ID is accepted. An inactive readout,
// or one not opened on an item yet, refuses.
bool ReadoutBattleItem::CanItemFlyTo(const ItemData& itemData) const {
    return GetSceneObject()->ActiveInHierarchy() && m_Data && m_Data->ID() == itemData.ID();
}

void ReadoutBattleItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_SetQuantity);
}

void ReadoutBattleItem::OnEnable() {
    m_SetQuantity->Initialize(GetSceneObject());
    BattleMessage::RegisterAction(BattleMessage::Type::LootUpdated, Bind(this, &ReadoutBattleItem::OnLootUpdated));
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &ReadoutBattleItem::OnRoomStateChanged));
}

void ReadoutBattleItem::OnDisable() {
    m_SetQuantity->Stop();
    BattleMessage::DeregisterAction(BattleMessage::Type::LootUpdated, Bind(this, &ReadoutBattleItem::OnLootUpdated));
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &ReadoutBattleItem::OnRoomStateChanged));
}

void ReadoutBattleItem::OnOpen(const Ref<Object>& init) {
    const auto item = Cast<ItemData>(init);
    // The cast gives null both for no object and for one of another type. The throw comes before
    // m_Data is set, so an earlier item stays in place.
    if (!item) throw engine::ArgumentException("ReadoutItem.Initialize() Must be initialized with ItemData");
    m_Data = item;
    SpriteUtil::SetImageSprite(m_Icon, item->PrimaryImageRaw());
    if (m_Icon) m_TopHudTarget = m_Icon->GetTransform();
    Refresh();
}

void ReadoutBattleItem::OnLootUpdated(const BattleMessage::LootUpdatedData&) {
    Refresh();
}

void ReadoutBattleItem::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State == RoomStates::Post) Refresh();
}

// Adds the battle result's delta to the pending transactions: 30 in the result with 5 and 10
// pending shows 45. A missing battle, result or loot manager adds nothing.
void ReadoutBattleItem::Refresh() {
    if (!m_Data) return;
    int64_t sum = 0;
    if (const auto battle = Director::Get<AccountBattle>(); battle && battle->Result())
        sum += battle->Result()->GetItemDelta(m_Data->ID(), "");
    if (const auto loot = Director::Get<LootManager>()) {
        LootManager::Transactions pending;
        loot->GetAllPendingTransactions(pending);
        for (const auto& transaction : pending)
            if (transaction) sum += transaction->Delta.Quantity(m_Data->ID());
    }
    if (sum == 0) {
        if (m_QuantityText) m_QuantityText->SetText("0");
        return;
    }
    m_SetQuantity->Play(New<RizevValueContext>(static_cast<float>(sum)));
}

void ReadoutBattleStat::Initialize(const Ref<SOStatUnit>& stat) {
    // Must come first: Unbind needs the old player and stat to find the handler, and both are
    // overwritten below.
    Unbind();
    m_SOStatUnit = stat;
    m_Player = CombatUnitManager::Exists() ? CombatUnitManager::Get()->GetMainPlayer() : nullptr;
    if (m_DescriptionText && stat) m_DescriptionText->SetText(stat->LocalizedName());
    if (m_QuantityText) m_QuantityText->SetText("0");
    if (m_Player && stat)
        m_Player->Stats()->RegisterStatChangedHandler(*stat, Bind(this, &ReadoutBattleStat::OnStatChanged));
}

void ReadoutBattleStat::OnEnable() {
    m_SetQuantity->Initialize(GetSceneObject());
}

// The stat handler stays registered here, so a change that arrives while the readout is disabled
// still sets the dirty flag.
void ReadoutBattleStat::OnDisable() {
    m_SetQuantity->Stop();
}

void ReadoutBattleStat::OnDestroy() {
    Unbind();
}

void ReadoutBattleStat::Unbind() {
    if (m_Player && m_SOStatUnit)
        m_Player->Stats()->DeregisterStatChangedHandler(*m_SOStatUnit, Bind(this, &ReadoutBattleStat::OnStatChanged));
    // Makes a second call do nothing, so Initialize and OnDestroy can both unbind.
    m_Player = nullptr;
}

void ReadoutBattleStat::Update() {
    if (!m_Dirty) return;
    // Cleared before the lookup: if no process is found, the text stays as it is and the next try
    // waits for another stat change. Several changes between two updates cost one lookup.
    m_Dirty = false;
    Ref<ModifyStatPassive> running;
    if (!m_Player || !m_TargetProcess || !m_Player->Processor()->TryGetProcessFromSource(*m_TargetProcess, running))
        return;
    // A fraction becomes whole percent, rounded down: 0.257 gives 25, and -0.255 gives -26.
    m_SetQuantity->Play(New<RizevValueContext>(std::floor(running->GetStatModValue() * 100)));
}
