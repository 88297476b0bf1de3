#pragma once

#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"
#include "ui/menus/menu_data.h"

class AbilitySetCollection;
class AbilitySetData;
class CampaignBaseData;
class ChapterRoomListData;
class ChapterUnitPromotionData;
class ItemDispenserData;
class ItemSetCollection;

/// What progress needs to know of a chapter.
class IChapterData : public virtual IDataDictItem {
public:
    virtual int RoomCount() const = 0;
    int LastRoomIndex() const { return RoomCount() - 1; }
};

/// What one run plays: a list of rooms, with its cost, its modifiers and its presentation.
class ChapterData : public DataBin, public IChapterData, public virtual IDataPostImport, public virtual IDataValidate {
    QUOR_TYPE(ChapterData);

public:
    /// -1 when its room list is missing.
    int RoomCount() const override { return m_RoomCount; }
    bool HasFirstPlayRooms() const { return !m_FirstPlayRoomListID.empty(); }
    const std::string& FirstPlayRoomListID() const { return m_FirstPlayRoomListID; }
    /// The usual rooms, where there is no list for the first play.
    Ref<DataCollection<ChapterRoomListData>> GetRooms(bool firstPlay) const;

    std::string NameText() const;
    std::string InfoBodyText() const;
    std::string InfoImageTitle() const;
    const std::string& SpriteName() const { return m_SpriteName; }
    const std::string& InfoImage() const { return m_InfoImage; }
    /// Empty leaves the choice to chance.
    const std::string& ForcedBattleMusic() const { return m_ForcedBattleMusic; }
    const std::string& Region() const { return m_Region; }

    float HPMod() const { return m_HPMod; }
    float DMGMod() const { return m_DMGMod; }
    float HealthOrbScale() const { return m_HealthOrbScale; }
    float AdRerollProbability() const { return m_AdRerollProbability; }
    int AdRerollTimesPerRun() const { return m_AdRerollTimesPerRun; }

    /// Empty when a run is free.
    Ref<ItemSetCollection> Cost() const;
    Ref<ItemDispenserData> FirstCompleteBonusDispenser() const;
    /// The campaign step or dungeon that holds it, if any.
    Ref<CampaignBaseData> GetOwnerCampaign() const;

    const std::string& AbilitySetID() const { return m_AbilitySetID; }
    /// The ability sets of the chapter; a missing set is a developer error.
    Ref<AbilitySetCollection> AbilitySet() const;
    Ref<AbilitySetCollection> FirstPlayAbilitySet() const;
    /// What level-ups offer in a run of this chapter: the first-play set on a first play when there is one; else, for
    /// a campaign's chapter, the sets of every campaign up to its own; else the chapter's own set.
    std::vector<Ref<AbilitySetData>> GetCampaignAbilitySet() const;
    /// The chapter's promotion data; none when it names none.
    Ref<ChapterUnitPromotionData> UnitPromotion() const;

    void OnDataPostImport() override;
    std::string OnDataValidate() override;

private:
    std::string m_ChapterRoomListID;
    std::string m_UnitPromotionID;
    int m_RoomCount = -1;
    std::string m_FirstPlayRoomListID;
    std::string m_NameLoc;
    std::string m_SpriteName;
    std::string m_CostID;
    std::string m_AbilitySetID;
    std::string m_FirstPlayAbilitySetID;
    std::string m_FirstCompleteBonusDispenser;
    float m_HPMod = 0;
    float m_DMGMod = 0;
    std::string m_InfoBodyText;
    std::string m_InfoImage;
    std::string m_InfoImageTitle;
    std::string m_ForcedBattleMusic;
    float m_HealthOrbScale = 1;
    float m_AdRerollProbability = 30;
    int m_AdRerollTimesPerRun = 1;
    std::string m_Region;
};

class ChapterDataDB : public DataBaseBin<ChapterDataDB, ChapterData>, public virtual IOverrideExcelToJsonSerialization {
public:
    static Ref<IChapterData> GetByID(std::string_view id) { return Get(id); }

    /// The chapters whose rooms and layouts predate the cost budgets, and are spared their checks. No chapter of this
    /// data build is one.
    static const std::vector<std::string>& GRANDFATHERED_CHAPTERS();
    /// Whether a room of some slot of a grandfathered chapter's room lists is that room, or uses that layout.
    static bool EditorIsRoomGrandfathered(std::string_view roomID);
    static bool EditorIsLayoutGrandfathered(std::string_view layoutID);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnSerializeServerJson() override { return SerializeDefaultServerJson(); }
};

/// One member of a set of chapters, to which a part of an event applies.
class ChapterSetData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(ChapterSetData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    Ref<ChapterData> GetChapterData() const { return ChapterDataDB::Get(m_ChapterID); }

private:
    std::string m_ChapterID;
    std::string m_SetID;
};

class ChapterSetDB : public DataBaseWithCollectionAndDictionaryBin<ChapterSetDB, ChapterSetData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override {
        dependencies.push_back(&TypeOf<ChapterDataDB>());
    }
};

/// What the chapter info popup is opened with.
class ChapterInfoData : public IMenuData {
public:
    explicit ChapterInfoData(Ref<ChapterData> chapter) : m_Chapter(std::move(chapter)) {}

    const Ref<ChapterData>& Chapter() const { return m_Chapter; }
    std::string ChapterName() const { return m_Chapter->NameText(); }
    std::string ChapterText() const { return m_Chapter->InfoBodyText(); }
    const std::string& ImageName() const { return m_Chapter->InfoImage(); }
    std::string ImageTitle() const { return m_Chapter->InfoImageTitle(); }

private:
    Ref<ChapterData> m_Chapter;
};
