/*
 * Resolves the IDs held in campaign rows into chapters, locations, requirements and text, and
 * finds which campaign owns a given chapter. Rows keep IDs rather than objects, so the tables are
 * consulted at each call. CampaignIndexForChapter does the search of the main campaign;
 * TryGetCampaignDataForChapter turns its index into a row, which IsFTEChapter then tests. The
 * catalog instead compares the chapters each campaign lists, because a dungeon has to be searched
 * too.
 */
#include "run/chapters/campaign_data.h"

#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_requirements.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/location_data.h"

using Data::Validate::String::ForeignKey;

namespace {

// A template because the two tables hold different row types. The first match in table order wins;
// no match gives an empty reference.
template <class Campaigns>
Ref<CampaignBaseData> FirstWithChapter(const Campaigns& campaigns, const ChapterData& chapter) {
    for (const auto& campaign : campaigns) {
        if (ContainsItem(campaign->Chapters(), &chapter)) return campaign;
    }
    return nullptr;
}

} // namespace

Ref<ChapterData> CampaignData::Chapter() const {
    return ChapterDataDB::Get(m_ChapterID);
}

// The list has one entry whatever the look-up yields, so its size doesn't show that the chapter
// exists.
std::vector<Ref<IChapterData>> CampaignData::Chapters() const {
    return {Chapter()};
}

Ref<LocationData> CampaignData::Location() const {
    return LocationDB::GetOrDefault(m_Location);
}

// Only the first chapter requirement counts; further ones are ignored. front() relies on a true
// result meaning that the vector isn't empty.
Ref<ChapterData> CampaignData::GetRequiredChapter() const {
    std::vector<Ref<ChapterCompleteRequirement>> requirements;
    return RequirementDB::TryGetRequirementsByType(m_Requirement, requirements) ? requirements.front()->Chapter()
                                                                                : nullptr;
}

std::string CampaignData::ChapterDescLoc() const {
    return LocUtil::Localize(m_ChapterDescLoc);
}

void CampaignData::GetPrimaryImage(const Ref<engine::Image>& image) const {
    SpriteUtil::SetImageSprite(image, m_CampaignBanner);
}

// A position in the table, not the step's Number: a match in the third row gives 2.
int CampaignDB::CampaignIndexForChapter(const IChapterData& chapter) {
    const auto& steps = GetValues();
    // By the step's chapter ID, so that a step whose chapter row is missing is passed over rather than failing.
    const auto found = std::ranges::find_if(steps, [&](const auto& step) { return step->ChapterID() == chapter.ID(); });
    return found == steps.end() ? -1 : static_cast<int>(found - steps.begin());
}

// False outside a run. The order of the tests matters, since campaign is filled only once the
// look-up succeeds.
bool CampaignDB::IsFTEChapter() {
    const auto director = Director::Get<ChapterDirector>();
    Ref<CampaignData> campaign;
    return director && TryGetCampaignDataForChapter(director->GetChapterData(), campaign) && campaign->Number() == 1;
}

// A null chapter counts as a miss. On a miss the caller's campaign is cleared, so no earlier value
// survives.
bool CampaignDB::TryGetCampaignDataForChapter(const Ref<IChapterData>& chapter, Ref<CampaignData>& campaign) {
    const int index = chapter ? CampaignIndexForChapter(*chapter) : -1;
    campaign = index < 0 ? nullptr : GetAtIndex(index);
    return index >= 0;
}

// These match the tables that the foreign keys registered below refer to.
void CampaignDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(),
                        {&TypeOf<LocationDB>(), &TypeOf<ChapterDataDB>(), &TypeOf<RequirementDB>()});
}

// Dungeons are searched only when no step matches, so a chapter found in both belongs to the step.
Ref<CampaignBaseData> CampaignCatalog::GetOwnerCampaign(const ChapterData& chapterData) {
    const Ref<CampaignBaseData> step = FirstWithChapter(CampaignDB::GetValues(), chapterData);
    return step ? step : FirstWithChapter(DungeonDB::GetValues(), chapterData);
}

Ref<CampaignBaseData> CampaignCatalog::GetOwnerCampaign(std::string_view chapterID) {
    const Ref<ChapterData> chapter = ChapterDataDB::Get(chapterID);
    return chapter ? GetOwnerCampaign(*chapter) : nullptr;
}

QUOR_REGISTER(CampaignBaseData) {
    QUOR_FIELD(m_Requirement).Mark(ForeignKey<RequirementDB>(Data::Blanks::Allowed));
}

QUOR_REGISTER(CampaignData) {
    QUOR_FIELD(m_Location).Mark(ForeignKey<LocationDB>());
    QUOR_FIELD(m_ChapterID).Mark(ForeignKey<ChapterDataDB>());
    QUOR_FIELDS(m_Number);
    QUOR_FIELD(m_ChapterDescLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_CampaignBanner).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
}

QUOR_REGISTER(CampaignDB) {
    // The hub's chapter list shows every campaign.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(CampaignCatalogData) {}
QUOR_REGISTER(CampaignCatalog) {}
