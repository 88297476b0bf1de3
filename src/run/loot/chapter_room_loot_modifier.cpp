/*
 * Adjusts the item counts in a killed mob's loot by table rows that belong to the current room.
 * Validation rejects rows that name unknown items or requirement groups, and groups that list an
 * item twice. When a room enters `Pre`, the rows whose requirements hold are copied into a list,
 * and each kill then runs the loot through that list in order. A row acts only on an item the roll
 * already produced, so no row can bring a new item into the loot.
 */
#include "run/loot/chapter_room_loot_modifier.h"

#include <cmath>

#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "data/requirements/requirement_db.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "items/keys/key_data.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"

QUOR_ENUM(ChapterRoomLootModifierData::ModifierType, None, Add, MultiplyDelta, MultiplyDeltaWithChance);

QUOR_REGISTER(ChapterRoomLootModifierData) {
    QUOR_FIELDS(m_GroupID, m_ItemID, m_ModType, m_Value, m_RequirementGroupID);
}

QUOR_REGISTER(ChapterRoomLootModifierDB) {
    type.Mark(DatabaseSourceAttribute{"ChapterData.xlsx"});
}

// The empty check comes first, so a row without a requirement group never touches RequirementDB.
bool ChapterRoomLootModifierData::MeetsRequirement() const {
    return m_RequirementGroupID.empty() || RequirementDB::Instance()->MeetsRequirements(m_RequirementGroupID);
}

// Returns the first problem found; an empty string means that the row passed.
std::string ChapterRoomLootModifierData::OnDataValidate() {
    const std::string prefix = Concat("[ChapterRoomLootModifierData] ", m_ID, " : ");
    if (m_GroupID.empty()) return Concat(prefix, m_GroupID, " cannot be empty");
    if (m_ModType == ModifierType::None) return prefix + "a modifier value must be set";
    if (Ref<KeyData> item; !KeyCatalog::TryGetFromCatalog(m_ItemID, item))
        return Concat(prefix, m_ItemID, " is not a valid ItemData");
    if (!m_RequirementGroupID.empty() && !RequirementDB::ContainsCollection(m_RequirementGroupID))
        return Concat(prefix, m_RequirementGroupID, " is not a valid RequirementGroupID");
    return {};
}

// The row checks look up IDs in both of these, so validation here depends on them.
void ChapterRoomLootModifierDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<RequirementDB>());
    dependencies.push_back(&TypeOf<KeyCatalog>());
}

// Rows apply one after another, so two rows for one item would make the result depend on their
// order: on a count of 3, Add 2 then MultiplyDelta 1 gives 10, the reverse gives 8. The set starts
// afresh per group, so different groups may share an item.
std::string ChapterRoomLootModifierDB::OnDataValidate() {
    for (const auto& group : GetCollections()) {
        OrderedSet<std::string> items;
        for (const Ref<ChapterRoomLootModifierData>& row : *group) {
            if (!items.insert(row->ItemID()).second)
                return Concat("ID ", row->ID(), " there is already a modifier with the same item as ", row->ItemID());
        }
    }
    return {};
}

void ChapterRoomLootModifier::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State != RoomStates::Pre) return;
    // Cleared before the lookups, so a room without rows does not inherit those of the room before
    // it.
    m_ChapterLootModifiers.clear();
    const auto director = Director::Get<ChapterDirector>();
    Ref<ChapterRoomListData> row;
    Ref<DataCollection<ChapterRoomLootModifierData>> rows;
    if (!director || !director->TryGetChapterRoomListData(row) || !row->TryGetChapterRoomLootCollection(rows)) return;
    for (const Ref<ChapterRoomLootModifierData>& modifier : *rows) {
        if (modifier->MeetsRequirement()) m_ChapterLootModifiers.push_back(modifier);
    }
}

void ChapterRoomLootModifier::OnUnitKilled(Inventory& loot, const MobData&) {
    for (const Ref<ChapterRoomLootModifierData>& modifier : m_ChapterLootModifiers) {
        auto entry = loot.find(modifier->ItemID());
        if (entry == loot.end() || !modifier->MeetsRequirement()) continue;
        const int before = entry->second;
        const int after = ApplyModifier(before, *modifier);
        Core::DebugUtil::Log(
            QuorDebugOptions::LogsRoomLootModifier,
            Format("[ChapterRoomLootModifier] ItemID:{0} ModType:{1} ModValue:{2} Original:{3} "
                   "Result:{4}",
                   modifier->ItemID(), engine::EnumName(modifier->ModType()), modifier->Value(), before, after));
        // A loss that takes the count to nothing drops the item, rather than turning it into a gain when the loot is
        // stored as an Add transaction.
        if (after > 0) {
            entry.value() = after;
        } else {
            // An Add of -3 on a count of 2 ends here, for example. Erasing is possible because the
            // loop walks the modifiers, not the loot.
            loot.erase(entry);
        }
    }
}

int ChapterRoomLootModifier::ApplyModifier(int current, const ChapterRoomLootModifierData& modifier) {
    const float c = static_cast<float>(current);
    const float v = modifier.Value();
    float result = c;
    switch (modifier.ModType()) {
        case ChapterRoomLootModifierData::ModifierType::None:
            Core::DebugUtil::DevException(modifier.ID() + " Chapter loot Modifier should not be none");
            break;
        case ChapterRoomLootModifierData::ModifierType::Add: result = c + v; break;
        // The value is a change, not a factor: 0.5 turns 3 into 4.5, which is cut to 4, and -1
        // gives 0.
        case ChapterRoomLootModifierData::ModifierType::MultiplyDelta: result = (v + 1) * c; break;
        case ChapterRoomLootModifierData::ModifierType::MultiplyDeltaWithChance: {
            result = (v + 1) * c;
            // The fractional part of the value doubles as the chance of one extra item: 0.25 on a
            // count of 4 gives 5, or 6 when the draw is below 25. Whole values such as 1 leave 0
            // percent and negative values leave 0 or less, so neither makes a draw.
            const float percent = std::fmod(v * 100.0f, 100.0f);
            if (percent > 0.00001f && percent > static_cast<float>(engine::Random::Range(0, 100))) result += 1;
            break;
        }
    }
    return std::max(0, engine::Saturate<int>(result));
}
