/*
 * Links dungeons to the campaign step they belong to and to the chapters that form their floors.
 * Floors are rows grouped by dungeon ID, and their chapters are looked up by ID on request.
 */
#include "run/chapters/dungeon_data.h"

#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "data/requirements/requirement_db.h"
#include "engine/reflect/register.h"
#include "run/chapters/chapter_data.h"

using Data::Validate::String::ForeignKey;

Ref<ChapterData> DungeonChapterData::Chapter() const {
    return ChapterDataDB::GetOrDefault(m_ChapterID);
}

// Missing chapters stay in the list as null, so an index keeps matching its floor: entry 2 is the
// third floor.
std::vector<Ref<IChapterData>> DungeonData::Chapters() const {
    std::vector<Ref<IChapterData>> chapters;
    for (const Ref<DungeonChapterData>& floor : *GetChapters()) chapters.emplace_back(floor->Chapter());
    return chapters;
}

Ref<DungeonData> DungeonDB::GetCampaignDungeon(const Ref<CampaignData>& campaign) {
    // By ID, so that a dungeon whose step row is missing is passed over rather than failing the walk.
    for (const Ref<DungeonData>& dungeon : GetValues()) {
        // The first dungeon that names the step wins, and a null step matches none.
        if (campaign && dungeon->CampaignID() == campaign->ID()) return dungeon;
    }
    return nullptr;
}

// Stops at the first dungeon whose requirement is met.
bool DungeonDB::IsAnyDungeonAvailable() {
    return std::ranges::any_of(GetValues(), [](const Ref<DungeonData>& dungeon) {
        const std::string requirement = dungeon->RequirementCollectionID();
        return !requirement.empty() && RequirementDB::Instance()->MeetsRequirements(requirement);
    });
}

// A dungeon refers to its campaign step and to its requirement by ID, so both tables are
// prerequisites for checking it.
void DungeonDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(), {&TypeOf<CampaignDB>(), &TypeOf<RequirementDB>()});
}

QUOR_REGISTER(DungeonChapterData) {
    QUOR_FIELDS(m_DungeonID, m_ChapterID);
}

QUOR_REGISTER(DungeonData) {
    QUOR_FIELD(m_CampaignID).Mark(ForeignKey<CampaignDB>());
    QUOR_FIELD(m_DungeonCampaignNameLoc).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(DungeonChapterDataDB) {}
QUOR_REGISTER(DungeonDB) {
    // The dungeon menu lists every dungeon.
    type.Mark(EveryRowReachedAttribute{});
}
