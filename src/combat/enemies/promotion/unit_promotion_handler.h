#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/states/game_state_message.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "run/battle_message.h"

class AffixData;
class BattleHudBar;
class BattleHudHealthController;
class CombatUnit;
class PromotionConfigData;
class SOUnitPromotion;

/// One promoted pack while it lives: its units, the health controller behind its HUD bar, and its clean-up when the
/// room completes, the pack dies or the game state changes. Each live pack holds the smallest index that no other
/// live pack holds, which picks its colour variant. Main thread only.
class UnitPromotionHandler : public virtual Object {
public:
    /// The live handlers, in ascending index.
    static const std::vector<Ref<UnitPromotionHandler>>& Instances() { return InstanceList(); }

    UnitPromotionHandler(const Ref<PromotionConfigData>& data, const Ref<SOUnitPromotion>& promotion,
                         std::vector<Ref<AffixData>> affixes, std::string_view unitName);

    int InstanceIndex() const { return m_InstanceIndex; }
    const Ref<PromotionConfigData>& Data() const { return m_Data; }
    const Ref<SOUnitPromotion>& Promotion() const { return m_Promotion; }
    const std::vector<Ref<AffixData>>& Affixes() const { return m_AffixDatas; }
    bool IsDestroyed() const { return m_IsDestroyed; }
    int UnitCount() const { return m_UnitCount; }
    int QueuedCount() const { return static_cast<int>(m_UnitQueue.size()); }
    const Ref<BattleHudHealthController>& HealthController() const { return m_HealthController; }

    /// The configuration's name with the unit name, singular or plural as the pack is.
    std::string GetName() const { return GetName(m_UnitName); }
    std::string GetName(const std::string& unitName) const;

    void SetHUDBar(const Ref<BattleHudBar>& bar, bool closeBarWithController);
    void ClearHUDBar();
    void AddUnit(const Ref<CombatUnit>& unit, bool healthIsAlreadyAdded);
    void AddUnitsToQueue(const std::vector<Ref<CombatUnit>>& units);
    /// Promotes the queued units into the pack.
    void ClearQueue();
    /// A unit that a member of the pack spawned joins it with the child affixes; its health was counted already.
    void PromoteAndAddUnit(const Ref<CombatUnit>& unit);
    std::vector<Ref<AffixData>> GetChildAffixData() const;

    /// Closes the bar with its animation, then destroys the handler.
    void Cleanup();
    /// Closes the bar at once, then destroys the handler.
    void CleanupInstant();
    void Destroy();

    void Log(std::string_view message) const;
    void LogError(std::string_view message) const;
    void DevException(std::string_view message) const;

private:
    static std::vector<Ref<UnitPromotionHandler>>& InstanceList();

    void TakeFreeIndex();
    std::string Prefix() const;
    std::string AssetName() const;
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnStateChangeStart(const GameStateMessage::StateChange& change);

    std::string m_UnitName;
    int m_UnitCount = 0;
    int m_InstanceIndex = 0;
    Ref<SOUnitPromotion> m_Promotion;
    Ref<PromotionConfigData> m_Data;
    std::vector<Ref<AffixData>> m_AffixDatas;
    Ref<BattleHudHealthController> m_HealthController;
    std::vector<Ref<CombatUnit>> m_UnitQueue;
    bool m_IsDestroyed = false;
};
