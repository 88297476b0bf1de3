#pragma once

#include "engine/base/ref.h"
#include "items/resource_analytics_context.h"

class AccountProgress;
class CampaignData;
class DungeonData;

/// Places a transaction in one room of a dungeon's floor.
class DungeonTransactionContextBattle : public TransactionContextBattle {
public:
    DungeonTransactionContextBattle(const std::string& dungeonID, std::string uuid, std::string_view chapterID,
                                    int roomIndex, std::string_view roomID);
};

class IDungeonProgressReporter : public virtual Object {
public:
    virtual int GetCompletedFloors(const Ref<DungeonData>& dungeon) const = 0;
};

/// Counts the floors that the account has completed. A missing argument throws.
class DungeonAccountProgressReporter : public IDungeonProgressReporter {
public:
    explicit DungeonAccountProgressReporter(Ref<AccountProgress> accountProgress);

    int GetCompletedFloors(const Ref<DungeonData>& dungeon) const override;

private:
    Ref<AccountProgress> m_AccountProgress;
};

/// Questions about the dungeon of a step of the main campaign. The step may be missing, or have no dungeon.
namespace DungeonUtils {

bool IsAnyDungeonAvailable();
/// The feature is unlocked, the step is complete, and the dungeon's own requirements are met.
bool IsDungeonAvailable(const Ref<CampaignData>& campaign);
int GetCompletedDungeonFloors(const Ref<CampaignData>& campaign);
int GetDungeonFloorCount(const Ref<CampaignData>& campaign);
/// Whether the hub should mark the step's dungeon as new. The first time its dungeon is available it files the step's
/// explored breadcrumb, New, and answers false; after that, the breadcrumb's New state, until the first floor is
/// complete.
bool IsDungeonUnexplored(const Ref<CampaignData>& campaign);

} // namespace DungeonUtils
