#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/loaders/asset_loader.h"
#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"

class ZoneSettings;
class ZoneWaveCollection;

/// A zone-wave group, which a room names; a hand-made room may find its group by its own ID instead.
class ZoneWaveGroupData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(ZoneWaveGroupData);

public:
    const std::string& LegacyRoomID() const { return m_LegacyRoomID; }
    std::string OnDataValidate() override;

private:
    std::string m_LegacyRoomID;
};

class ZoneWaveGroupDB : public DataBaseBin<ZoneWaveGroupDB, ZoneWaveGroupData> {
public:
    static bool TryGetByLegacyRoomID(const std::string& roomID, std::string& groupID);
    void AddValidationDependencies(TypeList& dependencies) override;

protected:
    void OnInitialize() override;

private:
    std::map<std::string, std::string> m_LegacyToWaveGroup;
};

/// The kind of zone that a wave places, and how long the hero stands in it for each reward.
class ZoneRewardData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(ZoneRewardData);

public:
    /// The kind, from the battle's loaded zone kinds; none outside a battle or when it names none.
    Ref<::ZoneSettings> ZoneSettings() const;
    const std::string& ZoneSettingsID() const { return m_ZoneSettingsID; }
    float DurationPerPeriod() const { return m_DurationPerPeriod; }
    std::string OnDataValidate() override;

private:
    std::string m_ZoneSettingsID;
    float m_DurationPerPeriod = -1;
};

class ZoneRewardDB : public DataBaseBin<ZoneRewardDB, ZoneRewardData> {};

namespace Services {

/// Holds the zone kinds that the reward rows name while a battle lasts, since tables name content by its name.
class ZoneSettingsLoader : public AssetLoaderDirector<ZoneSettings> {
    QUOR_TYPE(ZoneSettingsLoader);

protected:
    std::vector<std::string> GetAssetNames() override;
};

} // namespace Services

/// One kind of zone in one wave of a group, with how many of it.
class ZoneWaveData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(ZoneWaveData);

public:
    using Collection = ZoneWaveCollection;

    const std::string& CollectionID() const override { return m_WaveGroupID; }
    int WaveNum() const { return m_WaveNum; }
    /// None when the row names no reward row.
    Ref<ZoneRewardData> ZoneReward() const;
    int MinZones() const { return m_MinZones; }
    int MaxZones() const { return m_MaxZones; }
    bool Timed() const { return m_Duration > 0; }
    float Duration() const { return m_Duration; }
    float DisableAnticTime() const { return m_DisableAnticTime; }

    /// The row's own checks; the first row of a group also checks the group's waves.
    std::string OnDataValidate() override;

private:
    std::string m_WaveGroupID;
    int m_WaveNum = 1;
    std::string m_ZoneRewardID;
    int m_MinZones = -1;
    int m_MaxZones = -1;
    bool m_Timed = false;
    float m_Duration = 0;
    float m_DisableAnticTime = 0;
};

/// One wave of a group: its length, its warning time and its rows.
class ZoneWave : public virtual Object {
public:
    /// Keeps at least -1 as the duration.
    ZoneWave(float duration, float disableAnticTime);

    float Duration() const { return m_Duration; }
    float DisableAnticTime() const { return m_DisableAnticTime; }
    const std::vector<Ref<ZoneWaveData>>& WaveItems() const { return m_WaveItems; }
    bool IsTimedZone() const { return m_Duration > 0; }
    void AddItem(const Ref<ZoneWaveData>& row) { m_WaveItems.push_back(row); }

private:
    float m_Duration = 0;
    float m_DisableAnticTime = 0;
    std::vector<Ref<ZoneWaveData>> m_WaveItems;
};

/// The rows of one group, with its waves and kinds made on first use.
class ZoneWaveCollection : public DataCollection<ZoneWaveData> {
    QUOR_TYPE(ZoneWaveCollection);

public:
    const OrderedMap<int, Ref<ZoneWave>>& GetWaves() const;
    const std::vector<Ref<ZoneSettings>>& GetAllZoneWaveTypes() const;
    /// The group's wave numbering and timing; empty when sound.
    std::string ValidateWaves() const;

private:
    mutable OrderedMap<int, Ref<ZoneWave>> m_Waves;
    mutable bool m_WavesMade = false;
    mutable std::vector<Ref<ZoneSettings>> m_ZoneWaveTypes;
    mutable bool m_TypesMade = false;
};

class ZoneWaveDB : public DataBaseWithCollectionAndDictionaryBin<ZoneWaveDB, ZoneWaveData, ZoneWaveCollection> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The bonus of a zone-control run by the mob wave it reached.
class ZoneWaveBonusMultiplierData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(ZoneWaveBonusMultiplierData);

public:
    const std::string& CollectionID() const override { return m_ZoneWaveMultiplierGroupID; }
    int Wave() const { return m_Wave; }
    float Multiplier() const { return m_Multiplier; }

private:
    std::string m_ZoneWaveMultiplierGroupID;
    int m_Wave = 0;
    float m_Multiplier = 0;
};

class ZoneWaveBonusMultiplierDB
    : public DataBaseWithCollectionBin<ZoneWaveBonusMultiplierDB, ZoneWaveBonusMultiplierData> {
public:
    /// The multiplier of the last row whose wave is at most `wave`, the first row serving the waves below it; true
    /// when a later row's wave lies above `wave`. An unknown group is an error and gives 1, so that a caller that
    /// uses the multiplier anyway leaves the points as they are.
    static bool TryGetWaveMultiplier(const std::string& groupID, int wave, float& multiplier);
};
