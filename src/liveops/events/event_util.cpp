/*
 * Resolves component and schedule IDs against the tables and finds keys that two events cannot
 * both use. A component ID may name a set or a single component; GetEventComponentData settles
 * which, and ExpandComponentEntries builds on it. For collisions,
 * CalculateKeyAndScheduleCollisions first rules out pairs by ID, dates and cheat type, then leaves
 * the rest to CalculateKeyCollisions.
 */
#include "liveops/events/event_util.h"

#include <unordered_set>

#include "account/account_inventory.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_schedule_data.h"

namespace EventUtil {

bool IsCheat(std::string_view id) {
    return id.starts_with(CheatEventPrefix);
}

std::vector<Ref<EventComponentData>> GetEventComponentData(std::string_view componentOrSetID) {
    std::vector<Ref<EventComponentData>> components;
    Ref<EventComponentSetDB::Collection> set;
    // Sets come first: an ID that names both a set and a component yields the set, and a set with
    // no resolvable entries gives an empty list without trying the single component.
    if (!componentOrSetID.empty() && EventComponentSetDB::TryGetCollection(componentOrSetID, set)) {
        for (const Ref<EventComponentSetData>& entry : *set) {
            if (Ref<EventComponentData> component = entry->Component()) components.push_back(std::move(component));
        }
        return components;
    }
    Ref<EventComponentData> component;
    if (EventComponentCatalog::TryGetFromCatalog(componentOrSetID, component)) components.push_back(component);
    return components;
}

bool IsComponentOrSet(std::string_view componentOrSetID) {
    return EventComponentSetDB::ContainsCollection(componentOrSetID) ||
           EventComponentCatalog::CatalogContains(componentOrSetID);
}

std::vector<std::string> ExpandComponentEntries(const std::string& entry01, const std::string& entry02,
                                                const std::string& entry03) {
    std::vector<std::string> ids;
    for (const std::string* entry : {&entry01, &entry02, &entry03}) {
        // Duplicates are kept: entry A followed by a set of A and B gives A, A, B.
        for (const Ref<EventComponentData>& component : GetEventComponentData(*entry)) ids.push_back(component->ID());
    }
    return ids;
}

std::string ValidateComponentEntries(std::initializer_list<ComponentEntry> entries) {
    for (const auto& [field, id] : entries) {
        // An empty entry counts as unused and passes. The pointers must be non-null and outlive
        // the call.
        if (!id->empty() && !IsComponentOrSet(*id)) {
            return Concat(field, " ", *id, " doesn't reference a valid EventComponentData or EventComponentSetData");
        }
    }
    return {};
}

bool IsPersonalEventComplete(const EventSchedulePersonalData& personalEvent) {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    // Without an inventory service the event counts as not complete.
    return inventory && inventory->HasKey(personalEvent.EventCompleteKey());
}

bool TryGetPersonalOrScheduledEventData(std::string_view eventID, Ref<EventScheduleBaseData>& row) {
    // The caller's row is overwritten in any case, so it is empty when the result is false.
    row = EventScheduleDB::GetOrDefault(eventID);
    if (!row) row = EventSchedulePersonalDB::GetOrDefault(eventID);
    return !row.IsEmpty();
}

bool CalculateKeyCollisions(const ISchedulableEvent& event1, const ISchedulableEvent& event2, std::string& keys) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    event1.AddKeyDependencies(first);
    event2.AddKeyDependencies(second);
    const std::unordered_set<std::string> needed(first.begin(), first.end());
    // Cleared first, since the return value is read from this string and old text would count as a
    // collision.
    keys.clear();
    for (const std::string& id : second) {
        if (!needed.contains(id)) continue;
        Ref<KeyData> key;
        // IDs unknown to the key catalogue are ignored, but a known key that is no IEventKey
        // counts as not sharable. If event1 needs K1, K2, K3 and event2 needs K3, K4, K1, with K1
        // sharable, the result is "K3".
        if (!EventKeyCatalog::TryGetFromCatalog(id, key)) continue;
        const Ref<IEventKey> eventKey = Cast<IEventKey>(key);
        if (eventKey && eventKey->Sharable()) continue;
        if (!keys.empty()) keys += ", ";
        keys += id;
    }
    return !keys.empty();
}

bool CalculateKeyAndScheduleCollisions(const EventScheduleBaseData& row1, const EventScheduleBaseData& row2,
                                       std::string& keys) {
    keys.clear();
    // A row does not collide with itself.
    if (row1.ID() == row2.ID()) return false;
    const auto* dated1 = dynamic_cast<const EventScheduleData*>(&row1);
    const auto* dated2 = dynamic_cast<const EventScheduleData*>(&row2);
    // Dates can rule a pair out only when both rows have them; if either is not a dated row, the
    // two are taken as able to run together.
    if (dated1 && dated2) {
        const EventTiming timing1 = dated1->GetTiming();
        const EventTiming timing2 = dated2->GetTiming();
        if (!timing1.MainOrPostPhaseOverlaps(timing2)) return false;
    }
    const auto isCheat = [](const EventScheduleBaseData& row) {
        const auto* personal = dynamic_cast<const EventSchedulePersonalData*>(&row);
        return personal && personal->IsCheatType();
    };
    // One personal row of cheat type is enough to exempt the pair.
    if (isCheat(row1) || isCheat(row2)) return false;
    return CalculateKeyCollisions(row1, row2, keys);
}

} // namespace EventUtil
