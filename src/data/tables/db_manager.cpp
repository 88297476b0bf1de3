/*
 * Holds at most one live table per class in a process-wide registry and answers look-ups from it.
 * Initialize empties the registry, sorts the assets into tables and sources, and has AddDB put a
 * copy of each table in the slot of its class and build it. Outside the editor a look-up just
 * reads the slot. In the editor it goes through EditorFind, which can load a missing table and
 * records the access, and DataSourceBase checks its declared dependencies against that record.
 */
#include "data/tables/db_manager.h"

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "data/tables/data_catalog.h"
#include "data/tables/data_source.h"
#include "data/variants/data_variant.h"
#include "engine/base/event.h"
#include "engine/base/format.h"

using engine::Type;

namespace {

// DataBases names the classes whose slot holds a table; AddDB and Clear change both together.
struct Registry {
    std::string Variant = DataVariant::Base().Name();
    // Slots are emptied but not erased, and this map does not move its elements when it grows, so
    // a reference from SlotOf stays valid.
    std::unordered_map<const Type*, DBManager::Slot> Slots;
    /// The classes of the live tables, in the order they were added.
    TypeList DataBases;
    Event<const Type&> EditorAccessAction;
    TypeList EditorDBsAccessed;
    DBManager::TypeAction EditorLoader;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// The event fires on each call, even for a class already in the list, while the list holds a class
// once.
void RecordAccess(const Type& dbType) {
    State().EditorAccessAction(dbType);
    if (!ContainsItem(State().EditorDBsAccessed, &dbType)) State().EditorDBsAccessed.push_back(&dbType);
}

// Tables read while loading are not reads of the code that asked, so the record is set aside and
// put back afterwards. Otherwise a data source would be told of undeclared dependencies that it
// never read itself.
void LoadOnDemand(const Type& dbType) {
    TypeList accessed = std::exchange(State().EditorDBsAccessed, {});
    State().EditorLoader(dbType);
    State().EditorDBsAccessed = std::move(accessed);
}

DBBase* EditorFind(const DBManager::Slot& slot) {
    if (!slot.Table && State().EditorLoader) LoadOnDemand(*slot.Class);
    // The loader returns nothing, so the slot is looked at again to see whether it added the
    // table.
    if (!slot.Table) return nullptr;
    DBManager::EditorAccessDB(*slot.Class, *slot.Table);
    return slot.Table.Get();
}

} // namespace

const std::string& DBManager::Variant() {
    return State().Variant;
}

// Sources are gathered before the first table is built, so a source that stands after its table in
// the list still feeds it.
void DBManager::Initialize(std::string variant, const std::vector<Ref<DBSO>>& dataSOs) {
    SetVariantAndClear(std::move(variant));
    std::vector<Ref<DBBase>> tables;
    DataSourceList sources;
    for (const Ref<DBSO>& asset : dataSOs) {
        if (!asset) {
            Core::DebugUtil::DevException(
                "DBManager.Initialize() Null data, a DB asset is likely corrupted, with a missing class reference");
        } else if (const auto table = Cast<DBBase>(asset)) {
            tables.push_back(table);
        } else if (const auto source = Cast<DataSourceBase>(asset)) {
            sources.push_back(source);
        } else {
            Core::DebugUtil::DevException(
                Format("DBManager.Initialize() {0} has invalid type {1}", asset->Name(), asset->GetType().FullName()));
        }
    }
    for (const Ref<DBBase>& table : tables) AddDB(table, sources);
}

// The first table of a class wins and a second one is logged and dropped. Building a copy keeps
// the look-ups out of the asset that was passed in.
void DBManager::AddDB(const Ref<DBBase>& db, const DataSourceList& srcs) {
    Slot& slot = SlotOf(db->GetType());
    if (slot.Table) {
        Core::DebugUtil::Error("DBManager.AddDB() Cannot load two DBs of the same type " + slot.Class->FullName());
        return;
    }
    const Ref<DBBase> copy = engine::Instantiate(db);
    // The slot is filled before Initialize runs, so the table can already be found during its own
    // OnInitialize.
    slot.Table = copy;
    ++s_Generation;
    State().DataBases.push_back(slot.Class);
    copy->Initialize(srcs);
}

void DBManager::SetVariantAndClear(std::string variant) {
    State().Variant = std::move(variant);
    Clear();
}

// Removes the tables in reverse order of adding. The inner call takes the last entry off the list,
// which is what ends the loop.
void DBManager::Clear() {
    while (!State().DataBases.empty()) Clear(*State().DataBases.back());
}

// Does nothing for a class that is not live, and leaves s_Generation as it was. The slot is
// emptied before the table is destroyed, so a look-up cannot return a table that is going away.
void DBManager::Clear(const Type& dbType) {
    if (!RemoveFirst(State().DataBases, &dbType)) return;
    const Ref<DBBase> table = std::exchange(SlotOf(dbType).Table, nullptr);
    ++s_Generation;
    if (Core::BuildConfig::Current().IsEditor) {
        DestroyImmediate(table);
    } else {
        Destroy(table);
    }
}

bool DBManager::TryGet(const Type& dbType, Ref<DBBase>& dataBase) {
    dataBase = Find(SlotOf(dbType));
    return !dataBase.IsEmpty();
}

// In the editor this is a full look-up: it may load the table, and it counts as an access.
bool DBManager::Exists(const Type& dbType) {
    return Find(SlotOf(dbType)) != nullptr;
}

// True in the editor even with no live table, since tables can be loaded there on demand.
bool DBManager::IsDataAvailable() {
    return Core::BuildConfig::Current().IsEditor || !State().DataBases.empty();
}

DBManager::Slot& DBManager::SlotOf(const Type& dbType) {
    return State().Slots.try_emplace(&dbType, Slot{&dbType, nullptr}).first->second;
}

DBBase* DBManager::Find(const Slot& slot) {
    if (Core::BuildConfig::Current().IsEditor) return EditorFind(slot);
    return slot.Table ? slot.Table.Get() : nullptr;
}

DBBase* DBManager::Require(const Slot& slot) {
    if (DBBase* table = Find(slot)) return table;
    Core::DebugUtil::Error(slot.Class->Name() +
                           ".Instance Unavaliable make sure DBManager is initialized before calling Instance");
    return nullptr;
}

// This is the live list, not a copy, so later look-ups and EditorClearDBsAccessed change what the
// caller sees.
const TypeList& DBManager::EditorDBsAccessed() {
    return State().EditorDBsAccessed;
}

void DBManager::EditorClearDBsAccessed() {
    State().EditorDBsAccessed.clear();
}

void DBManager::RegisterOnEditorAccessAction(const TypeAction& action) {
    State().EditorAccessAction += action;
}

void DBManager::DeregisterOnEditorAccessAction(const TypeAction& action) {
    State().EditorAccessAction -= action;
}

// A class already recorded returns at once, so repeated reads cost little and do not fire the
// event again. Reading a catalog with two members records three classes.
void DBManager::EditorAccessDB(const Type& dbType, DBBase& dataBase) {
    if (ContainsItem(State().EditorDBsAccessed, &dbType)) return;
    RecordAccess(dbType);
    if (const auto catalog = Cast<IDataCatalog>(&dataBase)) {
        for (const Type* member : catalog->GetCatalogDBTypes()) RecordAccess(*member);
    }
}

bool DBManager::EditorTryGetDB(const Type& dbType, Ref<DBBase>& dataBase) {
    dataBase = EditorFind(SlotOf(dbType));
    return !dataBase.IsEmpty();
}

// Searches the live tables in the order they were added, without loading others or recording an
// access. The data type may be a base class of the table's row class, and the first table that has
// the ID wins.
bool DBManager::EditorTryGetData(const Type& dataType, std::string_view id, Ref<IDataDictItem>& data) {
    for (const Type* dbType : State().DataBases) {
        const Ref<DBBase>& table = SlotOf(*dbType).Table;
        if (table->DataType().IsA(dataType) && table->EditorTryGetData(id, data)) return true;
    }
    data = nullptr;
    return false;
}

bool DBManager::EditorTryInitializeDB(std::string_view, Ref<DBBase>& dataBase) {
    dataBase = nullptr;
    return false;
}

// An empty action turns loading on demand off.
void DBManager::EditorSetLoader(const TypeAction& loader) {
    State().EditorLoader = loader;
}
