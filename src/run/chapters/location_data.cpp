/*
 * Resolves what a location row stores as keys and IDs: texts are localized on each call, and the
 * unlocking chapter is looked up in the chapter table. The registration below names the row's
 * fields and marks those that validation must check.
 */
#include "run/chapters/location_data.h"

#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"
#include "meta/talents/talent_data.h"
#include "run/chapters/chapter_data.h"

std::string LocationData::LocalizedName() const {
    return LocUtil::Localize(m_NameLoc);
}

std::string LocationData::LocalizedDescription() const {
    return LocUtil::Localize(m_DescriptionLoc);
}

std::string LocationData::LocalizedChapterInfoPopupText() const {
    return LocUtil::Localize(m_ChapterInfoPopupLoc);
}

std::string LocationData::LocalizedRelicDescription() const {
    return LocUtil::Localize(m_RelicDescLoc);
}

Ref<ChapterData> LocationData::NarrativeChapterUnlockRequirement() const {
    return ChapterDataDB::GetOrDefault(m_NarrativeChapterUnlockRequirement);
}

int LocationData::GetSceneNumber() const {
    // The numbers are tied to these exact row IDs, so renaming either row makes its scene report
    // 0.
    if (m_ID == "Highlands") return 1;
    return m_ID == "Islands" ? 2 : 0;
}

void LocationDB::AddValidationDependencies(TypeList& dependencies) {
    // The unlock requirement holds the ID of a chapter row, which ties this table's validation to
    // the chapter table.
    dependencies.push_back(&TypeOf<ChapterDataDB>());
}

QUOR_REGISTER(LocationData) {
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ChapterInfoPopupLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_IsEnabled, m_ShowNarrativeInGameState);
    QUOR_FIELD(m_RelicDescLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PrimaryImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELD(m_NarrativeChapterSO).Mark(Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_NarrativeChapterUnlockRequirement);
}

QUOR_REGISTER(LocationDB) {}

std::vector<Ref<LocationData>> LocationDB::GetAllNonEmptyLocations() {
    std::vector<Ref<LocationData>> locations;
    for (const Ref<LocationData>& location : GetValues()) {
        // Talent sets are grouped under the location's own ID, so a location without such a group
        // is left out.
        if (TalentSetDB::ContainsCollection(location->ID())) locations.push_back(location);
    }
    return locations;
}
