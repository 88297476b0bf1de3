#pragma once

#include "core/util/assets/data_asset_dictionary.h"
#include "items/readouts/readout_base.h"
#include "run/battle_message.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class CombatUnit;
class ModifyStatPassive;
class SOBattleReadoutSettings;
class SOStatUnit;

/// What the run has gained of an item so far, banked and still pending.
class ReadoutBattleItem : public ReadoutBase, public IRizevControllerSource {
    QUOR_TYPE(ReadoutBattleItem);

public:
    /// Gives the readout's tooltip button the item, and opens on it.
    void Initialize(const Ref<ItemData>& init);

    bool CanItemFlyTo(const ItemData& itemData) const override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnOpen(const Ref<Object>& init) override;
    void OnLootUpdated(const BattleMessage::LootUpdatedData& data);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void Refresh();

    Ref<engine::Image> m_Icon;
    Ref<engine::Text> m_QuantityText;
    Ref<RizevController> m_SetQuantity = New<RizevController>();
    Ref<ItemData> m_Data;
};

/// The hero's running bonus of one stat, from the stat passive that the zones push, in percent.
class ReadoutBattleStat : public engine::Behaviour {
    QUOR_TYPE(ReadoutBattleStat);

public:
    /// Binds to the main player; a readout without one shows 0 and follows nothing.
    void Initialize(const Ref<SOStatUnit>& stat);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnStatChanged() { m_Dirty = true; }
    void Unbind();

    Ref<engine::Text> m_DescriptionText;
    Ref<engine::Text> m_QuantityText;
    Ref<RizevController> m_SetQuantity = New<RizevController>();
    Ref<ModifyStatPassive> m_TargetProcess;
    Ref<CombatUnit> m_Player;
    Ref<SOStatUnit> m_SOStatUnit;
    bool m_Dirty = false;
};

struct ReadoutBattleSettingKVPair : Core::DataAssetDictionary<SOBattleReadoutSettings, Ref<engine::SceneObject>> {};

/// The template of the readout that each kind of battle readout shows with.
class ReadoutBattleDict : public Core::DataAssetAutoDictionary<ReadoutBattleSettingKVPair, SOBattleReadoutSettings,
                                                               Ref<engine::SceneObject>> {};
