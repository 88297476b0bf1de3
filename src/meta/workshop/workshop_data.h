#pragma once

#include "data/tables/data_table.h"

class ItemDispenserData;

/// A level of the workshop. Its ID is the level number.
class WorkshopLevelData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(WorkshopLevelData);

public:
    /// The ID as a number; 0 for an ID that is none.
    int Level() const;
    /// Seconds of one cycle before the statuses apply.
    float BaseCycleTime() const { return m_BaseCycleTime; }

    std::string OnDataValidate() override;

private:
    float m_BaseCycleTime = 0;
};

class WorkshopLevelDB : public DataBaseBin<WorkshopLevelDB, WorkshopLevelData> {};

/// Something that speeds the workshop up or slows it down. "Online" is the one that the player's presence brings.
class WorkshopStatusData : public DataBin {
    QUOR_TYPE(WorkshopStatusData);

public:
    static constexpr const char* OnlineID = "Online";

    float Speed() const { return m_Speed; }
    const std::string& NameText() const { return m_NameLoc; }
    const std::string& TypeText() const { return m_TypeLoc; }
    const std::string& DescriptionText() const { return m_DescriptionLoc; }
    std::string NameLoc() const;
    std::string TypeLoc() const;
    std::string DescriptionLoc() const;
    const std::string& PrimaryImage() const { return m_PrimaryImage; }
    bool IsOnline() const { return ID() == OnlineID; }

private:
    float m_Speed = 1;
    std::string m_NameLoc;
    std::string m_TypeLoc;
    std::string m_DescriptionLoc;
    std::string m_PrimaryImage;
};

class WorkshopStatusDB : public DataBaseBin<WorkshopStatusDB, WorkshopStatusData> {};

/// A status of a cycle. Only the server reads these rows; the client loads and checks them.
class WorkshopCycleData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(WorkshopCycleData);

public:
    int CycleIndex() const { return m_CycleIndex; }
    const std::string& Status() const { return m_Status; }

    std::string OnDataValidate() override;

private:
    int m_CycleIndex = 0;
    std::string m_Status;
};

class WorkshopCycleDB : public DataBaseBin<WorkshopCycleDB, WorkshopCycleData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// What a gear group of the workshop produces. Only the server reads these rows; the client loads and checks them.
class WorkshopRewardData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(WorkshopRewardData);

public:
    const std::string& RewardDispenserID() const { return m_RewardDispenserID; }
    Ref<ItemDispenserData> ActualDispenser() const;

    std::string OnDataValidate() override;

private:
    std::string m_RewardDispenserID;
};

class WorkshopRewardDB : public DataBaseBin<WorkshopRewardDB, WorkshopRewardData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
