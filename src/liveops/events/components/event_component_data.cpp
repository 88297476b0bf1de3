/*
 * Turns component rows into the key lists that their dependencies need. After import a row gathers
 * its keys through the virtual `AddKeyDependencies`, which each kind of component can override,
 * and the catalog asks the same method again when it builds the record for the server.
 */
#include "liveops/events/components/event_component_data.h"

#include <unordered_set>

#include "engine/reflect/register.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(EventComponentData) {
    type.Abstract();
    QUOR_FIELDS(m_KeyIDs);
}

QUOR_REGISTER(EventComponentMainData) {
    type.Abstract();
}

QUOR_REGISTER(EventComponentChapterData) {
    type.Abstract();
    QUOR_FIELDS(m_ChapterID);
}

QUOR_REGISTER(SerializeEventCatalogData) {
    QUOR_FIELDS(RequiredKeyIDs);
}

QUOR_REGISTER(EventComponentCatalogData) {}
QUOR_REGISTER(EventComponentCatalog) {}

// Rebuilds the list from nothing, so a second import adds no leftovers. First appearances keep
// their order: A, B, A gives A, B. The set copies the key, which leaves the original free to be
// moved.
void EventComponentData::OnDataPostImport() {
    std::vector<std::string> keys;
    AddKeyDependencies(keys);
    m_KeyIDs.clear();
    std::unordered_set<std::string> seen;
    for (std::string& key : keys) {
        if (seen.insert(key).second) m_KeyIDs.push_back(std::move(key));
    }
}

Ref<ChapterData> EventComponentChapterData::GetChapterData() const {
    return m_ChapterID.empty() ? nullptr : ChapterDataDB::GetOrDefault(m_ChapterID);
}

Ref<SerializeCatalogData> EventComponentCatalogData::CreateServerData(const IDataDictItem& data) const {
    const Ref<SerializeEventCatalogData> record = New<SerializeEventCatalogData>();
    record->ID = data.ID();
    record->Type = data.TypeName();
    if (const auto* component = dynamic_cast<const EventComponentData*>(&data)) {
        component->AddKeyDependencies(record->RequiredKeyIDs);
    }
    return record;
}
