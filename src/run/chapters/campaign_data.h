#pragma once

#include "data/requirements/requirement_base.h"
#include "data/tables/data_catalog.h"

namespace engine {
class Image;
}

class ChapterData;
class IChapterData;
class LocationData;

/// A campaign of either kind: a step of the main campaign, or a dungeon.
class CampaignBaseData : public DataBin, public IRequired {
    QUOR_TYPE(CampaignBaseData);

public:
    std::string RequirementCollectionID() const override { return m_Requirement; }
    /// In play order.
    virtual std::vector<Ref<IChapterData>> Chapters() const = 0;

protected:
    std::string m_Requirement;
};

/// One step of the main campaign: a chapter, set in a location.
class CampaignData : public CampaignBaseData {
    QUOR_TYPE(CampaignData);

public:
    Ref<ChapterData> Chapter() const;
    /// The ID alone, for a caller that must get by without the row.
    const std::string& ChapterID() const { return m_ChapterID; }
    std::vector<Ref<IChapterData>> Chapters() const override;
    /// Empty when there is no such row.
    Ref<LocationData> Location() const;
    /// The chapter whose completion unlocks this step, if there is one.
    Ref<ChapterData> GetRequiredChapter() const;

    /// Shown to the player. The steps are ordered by row, not by this.
    int Number() const { return m_Number; }
    std::string NumberRaw() const { return std::to_string(m_Number); }
    /// The text, not its key.
    std::string ChapterDescLoc() const;
    const std::string& CampaignBanner() const { return m_CampaignBanner; }
    void GetPrimaryImage(const Ref<engine::Image>& image) const;

    std::string UnlockedMenuSeenPref() const { return m_ChapterID + "_UnlockedMenuSeen"; }
    /// The breadcrumb that marks the step's dungeon as not yet explored.
    std::string VorrelExploredBreadcrumbID() const { return m_ChapterID + "_VorrelExplored"; }

private:
    std::string m_Location;
    std::string m_ChapterID;
    int m_Number = 0;
    std::string m_ChapterDescLoc;
    std::string m_CampaignBanner;
};

class IMainCampaignRepository : public virtual Object {
public:
    virtual const std::vector<Ref<CampaignData>>& GetCampaigns() const = 0;
};

/// The main campaign, in order. Of two steps with the same chapter, look-ups give the earlier.
class CampaignDB : public CatalogMember<DataBaseBin<CampaignDB, CampaignData>>, public IMainCampaignRepository {
public:
    /// -1 when no step has the chapter.
    static int CampaignIndexForChapter(const IChapterData& chapter);
    static bool TryGetCampaignDataForChapter(const Ref<IChapterData>& chapter, Ref<CampaignData>& campaign);
    /// Whether the run in progress plays the chapter of the campaign step numbered 1.
    static bool IsFTEChapter();

    const std::vector<Ref<CampaignData>>& GetCampaigns() const override { return m_List; }
    void AddValidationDependencies(TypeList& dependencies) override;
};

class ICampaignRepository : public virtual Object {
public:
    /// A miss is a developer error.
    virtual Ref<CampaignBaseData> GetByID(std::string_view id) const = 0;
};

class CampaignCatalogData : public DataCatalogData {};

/// Finds a campaign without knowing its kind.
class CampaignCatalog : public DataCatalog<CampaignCatalog, CampaignCatalogData, CampaignBaseData>,
                        public ICampaignRepository {
public:
    /// The first step with that chapter, or else the first dungeon with that floor; may be empty.
    static Ref<CampaignBaseData> GetOwnerCampaign(const ChapterData& chapterData);
    static Ref<CampaignBaseData> GetOwnerCampaign(std::string_view chapterID);

    Ref<CampaignBaseData> GetByID(std::string_view id) const override { return GetFromCatalog(id); }
};
