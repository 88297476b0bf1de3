/*
 * Turns a chapter's stored IDs into room lists, ability sets, cost and text, and checks that its
 * room lists agree. OnDataPostImport records the length of the usual room list, and OnDataValidate
 * later measures the first-play list against it. GetCampaignAbilitySet also depends on the run in
 * progress, which it reads from the director. The grandfathered look-ups share a pair of maps
 * built from the room lists on first use.
 */
#include "run/chapters/chapter_data.h"

#include "combat/abilities/ability_set.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/sets/item_set.h"
#include "rooms/encounters/room_data.h"
#include "run/chapter_director.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_room_list.h"

using Data::Validate::String::ForeignKey;

// A first-play list that can't be found also falls back to the usual one, so HasFirstPlayRooms,
// which looks only at the ID, can be true while this returns the usual rooms.
Ref<ChapterRoomListCollection> ChapterData::GetRooms(bool firstPlay) const {
    Ref<ChapterRoomListCollection> rooms;
    if (firstPlay && ChapterRoomListDataDB::TryGetCollection(m_FirstPlayRoomListID, rooms)) return rooms;
    return ChapterRoomListDataDB::GetCollection(m_ChapterRoomListID);
}

// Checks that the table exists before using it, so a chapter can name promotion data while that
// table is absent and simply get none.
Ref<ChapterUnitPromotionData> ChapterData::UnitPromotion() const {
    Ref<ChapterUnitPromotionData> data;
    if (!m_UnitPromotionID.empty() && ChapterUnitPromotionDataDB::Exists())
        ChapterUnitPromotionDataDB::TryGet(m_UnitPromotionID, data);
    return data;
}

Ref<AbilitySetCollection> ChapterData::AbilitySet() const {
    return AbilitySetDB::GetCollection(m_AbilitySetID);
}

Ref<AbilitySetCollection> ChapterData::FirstPlayAbilitySet() const {
    return AbilitySetDB::GetCollection(m_FirstPlayAbilitySetID);
}

std::vector<Ref<AbilitySetData>> ChapterData::GetCampaignAbilitySet() const {
    // Skips an empty set, but doesn't remove duplicates: a set shared by two steps is added twice.
    const auto append = [](std::vector<Ref<AbilitySetData>>& rows, const Ref<AbilitySetCollection>& set) {
        if (set) rows.insert(rows.end(), set->begin(), set->end());
    };
    std::vector<Ref<AbilitySetData>> rows;
    const Ref<ChapterDirector> director = Director::Get<ChapterDirector>();
    // The director answers for the run in progress, not for this chapter. Without a run, the
    // first-play set is never chosen here.
    if (director && director->IsFirstPlaythrough() && !m_FirstPlayAbilitySetID.empty()) {
        append(rows, FirstPlayAbilitySet());
        return rows;
    }
    Ref<CampaignData> campaign;
    // The cast is needed only to form the reference that the look-up takes; the chapter isn't
    // changed.
    if (CampaignDB::TryGetCampaignDataForChapter(Ref<IChapterData>(const_cast<ChapterData*>(this)), campaign)) {
        for (const Ref<CampaignData>& step : CampaignDB::GetValues()) {
            // Compares numbers but keeps row order. With steps numbered 1, 2 and 3 and this
            // chapter in step 2, the sets of 1 and 2 are added and 3 is skipped.
            if (step->Number() > campaign->Number()) continue;
            if (const Ref<ChapterData> chapter = step->Chapter()) append(rows, chapter->AbilitySet());
        }
        return rows;
    }
    append(rows, AbilitySet());
    return rows;
}

std::string ChapterData::NameText() const {
    return LocUtil::Localize(m_NameLoc);
}

std::string ChapterData::InfoBodyText() const {
    return LocUtil::Localize(m_InfoBodyText);
}

std::string ChapterData::InfoImageTitle() const {
    return LocUtil::Localize(m_InfoImageTitle);
}

// An ID without a matching set gives an empty result, just as a blank ID does; OnDataValidate
// tells the two apart.
Ref<ItemSetCollection> ChapterData::Cost() const {
    Ref<ItemSetCollection> cost;
    ItemSetDB::TryGetCollection(m_CostID, cost);
    return cost;
}

Ref<ItemDispenserData> ChapterData::FirstCompleteBonusDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_FirstCompleteBonusDispenser);
}

Ref<CampaignBaseData> ChapterData::GetOwnerCampaign() const {
    return CampaignCatalog::GetOwnerCampaign(*this);
}

// Replaces whatever count was imported. The room lists must be in place by now, or the count
// becomes -1. A list that exists but has no rows gives 0.
void ChapterData::OnDataPostImport() {
    Ref<ChapterRoomListCollection> rooms;
    m_RoomCount = ChapterRoomListDataDB::TryGetCollection(m_ChapterRoomListID, rooms) ? rooms->Count() : -1;
}

// An empty string means that the row passed. The two lists must be equally long because RoomCount
// reports one number for both: a usual list of 20 rooms with a first-play list of 18 gives the
// message.
std::string ChapterData::OnDataValidate() {
    if (!m_CostID.empty() && !Cost()) return "Cost " + m_CostID + " doesn't exist";

    Ref<ChapterRoomListCollection> firstPlay;
    // Without a positive count or a first-play list there is nothing to compare.
    if (m_RoomCount <= 0 || !ChapterRoomListDataDB::TryGetCollection(m_FirstPlayRoomListID, firstPlay)) return {};
    if (firstPlay->Count() == m_RoomCount) return {};
    return Format("FirstPlayRoomList {0} has {1} rooms. It must have {2} rooms, to match the default Room List {3}",
                  m_FirstPlayRoomListID, firstPlay->Count(), m_RoomCount, m_ChapterRoomListID);
}

// While this is empty, both maps below stay empty and both look-ups answer false.
const std::vector<std::string>& ChapterDataDB::GRANDFATHERED_CHAPTERS() {
    static const std::vector<std::string> chapters;
    return chapters;
}

namespace {

/// Room ID or layout ID to the grandfathered chapter that it belongs to; built on first use, never again.
struct GrandfatheredMaps {
    OrderedMap<std::string, std::string> Rooms;
    OrderedMap<std::string, std::string> Layouts;
};

// The result is kept for the life of the program, so the tables must be loaded before the first
// call; rows added later aren't seen.
const GrandfatheredMaps& Grandfathered() {
    static const GrandfatheredMaps maps = [] {
        GrandfatheredMaps built;
        for (const std::string& chapterID : ChapterDataDB::GRANDFATHERED_CHAPTERS()) {
            Ref<ChapterData> chapter;
            if (!ChapterDataDB::TryGet(chapterID, chapter)) continue;
            // Covers both lists. Where a chapter has no first-play list, GetRooms returns the
            // usual rows twice, and the second pass adds nothing.
            for (const bool firstPlay : {true, false}) {
                const auto rows = chapter->GetRooms(firstPlay);
                if (!rows) continue;
                for (const Ref<ChapterRoomListData>& row : *rows) {
                    for (const std::string& roomID : row->GetAllRoomIDs()) {
                        Ref<RoomLegacyData> legacy;
                        const bool isLegacy = RoomLegacyDB::TryGet(roomID, legacy);
                        // try_emplace keeps the first entry, so a room used by two listed chapters
                        // stays with the earlier one.
                        if (isLegacy) built.Rooms.try_emplace(roomID, chapterID);
                        // A legacy room names its layout separately; for any other room, the room
                        // ID itself serves as the layout ID.
                        built.Layouts.try_emplace(isLegacy ? legacy->RoomLayoutID() : roomID, chapterID);
                    }
                }
            }
        }
        return built;
    }();
    return maps;
}

} // namespace

bool ChapterDataDB::EditorIsRoomGrandfathered(std::string_view roomID) {
    return Grandfathered().Rooms.contains(roomID);
}

bool ChapterDataDB::EditorIsLayoutGrandfathered(std::string_view layoutID) {
    return Grandfathered().Layouts.contains(layoutID);
}

// OnDataValidate reads the room lists and item sets, so it needs those tables.
void ChapterDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(),
                        {&TypeOf<ChapterRoomListDataDB>(), &TypeOf<ItemSetDB>(), &TypeOf<ItemDispenserDB>()});
}

QUOR_REGISTER(ChapterData) {
    QUOR_FIELDS(m_ChapterRoomListID, m_UnitPromotionID, m_RoomCount, m_FirstPlayRoomListID);
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_SpriteName).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_CostID, m_AbilitySetID, m_FirstPlayAbilitySetID, m_FirstCompleteBonusDispenser, m_HPMod, m_DMGMod);
    QUOR_FIELD(m_InfoBodyText).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_InfoImage, m_InfoImageTitle, m_ForcedBattleMusic, m_HealthOrbScale, m_AdRerollProbability,
                m_AdRerollTimesPerRun, m_Region);
}

QUOR_REGISTER(ChapterSetData) {
    QUOR_FIELD(m_ChapterID).Mark(ForeignKey<ChapterDataDB>());
    QUOR_FIELDS(m_SetID);
}

QUOR_REGISTER(ChapterDataDB) {}
QUOR_REGISTER(ChapterSetDB) {}
