#pragma once

#include "data/requirements/requirement_db.h"

class CampaignBaseData;
class ChapterData;

/// A requirement about the chapter in its row's "ReqVar01".
class ChapterRequirementBase : public RequirementData {
    QUOR_TYPE(ChapterRequirementBase);

public:
    Ref<ChapterData> Chapter() const;
    std::string OnDataValidate() override;

protected:
    std::string m_ChapterID;

private:
    void ImportReqVar01(std::string chapterID) { m_ChapterID = std::move(chapterID); }
};

/// Holds while the run in progress plays the chapter.
class ChapterRequirement : public ChapterRequirementBase {
    QUOR_TYPE(ChapterRequirement);

public:
    bool Evaluate(const RequirementArgs& args) const override;
    std::string Loc() const override { return "Requirement_ChapterDesc"; }
    std::vector<std::string> Vars() const override;
};

/// Holds once the chapter of the run in progress has been run more than a number of times. Its own chapter is only
/// checked for existence.
class ChapterRunRequirement : public ChapterRequirementBase {
    QUOR_TYPE(ChapterRunRequirement);

public:
    bool Evaluate(const RequirementArgs& args) const override;
    std::string OnDataValidate() override;

private:
    void ImportReqVar02(int runs) { m_NumRuns = runs; }

    int m_NumRuns = 0;
};

/// Holds once the player has completed a room of the chapter or, without a room index, all of it.
class ChapterCompleteRequirement : public ChapterRequirementBase {
    QUOR_TYPE(ChapterCompleteRequirement);

public:
    bool Evaluate(const RequirementArgs& args) const override;

private:
    void ImportReqVar02(int roomIndex) { m_RoomIndex = roomIndex; }

    int m_RoomIndex = -1;
};

/// Holds once every chapter of a campaign step or dungeon is complete.
class CampaignCompleteRequirement : public RequirementData {
    QUOR_TYPE(CampaignCompleteRequirement);

public:
    /// Empty when there is no such campaign.
    Ref<CampaignBaseData> Campaign() const;
    bool Evaluate(const RequirementArgs& args) const override;
    std::string OnDataValidate() override;

private:
    void ImportReqVar01(std::string campaignID) { m_CampaignID = std::move(campaignID); }

    std::string m_CampaignID;
};
