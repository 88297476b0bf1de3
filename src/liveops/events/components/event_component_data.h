#pragma once

#include <string>
#include <vector>

#include "data/tables/data_catalog.h"
#include "data/tables/key_table.h"

class ChapterData;
class EventControllerBase;
class EventState;
struct EventComponentStateServer;

/// The row of one component of a live event. Its ID is what the server names; its kind makes the controller.
class EventComponentData : public DataBin, public virtual IDataPostImport {
    QUOR_TYPE(EventComponentData);

public:
    /// The item keys that the component depends on, each once.
    const std::vector<std::string>& KeyIDs() const { return m_KeyIDs; }
    virtual void AddKeyDependencies([[maybe_unused]] std::vector<std::string>& keyIDs) const {}
    /// None when the kind makes no controller.
    virtual Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                              const EventComponentStateServer& serverComponent) = 0;
    void OnDataPostImport() override;

protected:
    std::vector<std::string> m_KeyIDs;
};

/// The base of the milestone component's row.
class EventComponentMainData : public EventComponentData {
    QUOR_TYPE(EventComponentMainData);
};

/// The base of the components that play a chapter.
class EventComponentChapterData : public EventComponentData {
    QUOR_TYPE(EventComponentChapterData);

public:
    const std::string& ChapterID() const { return m_ChapterID; }
    /// None when the chapter table lacks it.
    Ref<ChapterData> GetChapterData() const;

protected:
    std::string m_ChapterID;
};

/// The base of every component table: a member of the component catalog.
template <class TSingleton, class TData>
using EventComponentDBBase = KeyDBBase<TSingleton, TData>;

/// What the server is told of one component row: its ID, its class and the keys it needs.
class SerializeEventCatalogData : public SerializeCatalogData {
    QUOR_TYPE(SerializeEventCatalogData);

public:
    std::vector<std::string> RequiredKeyIDs;
};

class EventComponentCatalogData : public DataCatalogData {
    QUOR_TYPE(EventComponentCatalogData);

public:
    Ref<SerializeCatalogData> CreateServerData(const IDataDictItem& data) const override;
};

/// One ID space over every component table.
class EventComponentCatalog : public DataCatalog<EventComponentCatalog, EventComponentCatalogData, EventComponentData> {
};
