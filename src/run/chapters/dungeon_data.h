#pragma once

#include "data/tables/collection_table.h"
#include "run/chapters/campaign_data.h"

/// One floor of a dungeon.
class DungeonChapterData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(DungeonChapterData);

public:
    const std::string& CollectionID() const override { return m_DungeonID; }
    /// Empty when there is no such row.
    Ref<ChapterData> Chapter() const;

private:
    std::string m_DungeonID;
    std::string m_ChapterID;
};

/// The floors of each dungeon, from the first.
class DungeonChapterDataDB : public DataBaseWithCollectionBin<DungeonChapterDataDB, DungeonChapterData> {};

using DungeonChapterDataCollection = DataCollection<DungeonChapterData>;

/// An optional chain of floors that opens once its step of the main campaign is complete. A floor is open when all
/// before it are complete.
class DungeonData : public CampaignBaseData {
    QUOR_TYPE(DungeonData);

public:
    Ref<CampaignData> Campaign() const { return CampaignDB::Get(m_CampaignID); }
    const std::string& CampaignID() const { return m_CampaignID; }
    /// The key, not its text.
    const std::string& DungeonCampaignNameLoc() const { return m_DungeonCampaignNameLoc; }
    Ref<DungeonChapterDataCollection> GetChapters() const { return DungeonChapterDataDB::GetCollection(m_ID); }
    /// A floor without a chapter row has an empty entry.
    std::vector<Ref<IChapterData>> Chapters() const override;

    /// The preference that holds how many floors were complete when the map last showed one opening.
    std::string LastFloorUnlockedPref() const { return "LastFloorUnlockedForDungeon" + m_ID; }

private:
    std::string m_CampaignID;
    std::string m_DungeonCampaignNameLoc;
};

class DungeonDB : public CatalogMember<DataBaseBin<DungeonDB, DungeonData>> {
public:
    /// May be empty.
    static Ref<DungeonData> GetCampaignDungeon(const Ref<CampaignData>& campaign);
    /// Dungeons without a requirement don't count here, unlike in `DungeonUtils`.
    static bool IsAnyDungeonAvailable();

    void AddValidationDependencies(TypeList& dependencies) override;
};
