#pragma once

#include "data/tables/db_base.h"
#include "engine/base/delegate.h"

/// The registry of live tables, keyed by their exact class. It owns them: each is a built copy of a stored asset.
class DBManager {
public:
    /// The place of one table class in the registry. It never moves, so accessors keep it to save the search.
    struct Slot {
        const engine::Type* Class;
        Ref<DBBase> Table;
    };
    using TypeAction = Delegate<void(const engine::Type&)>;

    /// The variant whose tables are loaded.
    static const std::string& Variant();
    /// Replaces the whole registry with the tables among `dataSOs`, fed by the data sources among them.
    static void Initialize(std::string variant, const std::vector<Ref<DBSO>>& dataSOs);
    static void AddDB(const Ref<DBBase>& db, const DataSourceList& srcs);
    static void SetVariantAndClear(std::string variant);
    static void Clear();
    static void Clear(const engine::Type& dbType);
    template <class T>
    static void Clear() {
        Clear(TypeOf<T>());
    }

    static bool TryGet(const engine::Type& dbType, Ref<DBBase>& dataBase);
    template <class T>
    static bool TryGet(Ref<T>& dataBase) {
        dataBase = static_cast<T*>(Find(SlotOf(TypeOf<T>())));
        return !dataBase.IsEmpty();
    }
    static bool Exists(const engine::Type& dbType);
    /// For code that can run before the data is loaded.
    static bool IsDataAvailable();

    /// Changes whenever a table is added or cleared, so that a cache of rows can tell cheaply that it may be stale.
    static uint64_t Generation() { return s_Generation; }

    static Slot& SlotOf(const engine::Type& dbType);
    /// The live table, or null.
    static DBBase* Find(const Slot& slot);
    /// The same, but logs an error when there is none.
    static DBBase* Require(const Slot& slot);

    /// In the authoring tool every look-up is recorded, to check what data sources say they depend on.
    static const TypeList& EditorDBsAccessed();
    static void EditorClearDBsAccessed();
    static void RegisterOnEditorAccessAction(const TypeAction& action);
    static void DeregisterOnEditorAccessAction(const TypeAction& action);
    static void EditorAccessDB(const engine::Type& dbType, DBBase& dataBase);
    static bool EditorTryGetDB(const engine::Type& dbType, Ref<DBBase>& dataBase);
    /// Searches every table whose row class is a `dataType`.
    static bool EditorTryGetData(const engine::Type& dataType, std::string_view id, Ref<IDataDictItem>& data);
    /// Tables are never loaded by path, so this always fails.
    static bool EditorTryInitializeDB(std::string_view path, Ref<DBBase>& dataBase);
    /// `loader` is asked to add a table that a look-up misses. Its own look-ups stay out of the access record.
    static void EditorSetLoader(const TypeAction& loader);

private:
    static inline uint64_t s_Generation = 1;
};

/// Gives a table class the static accessors of its one live instance. Without one they log an error and answer as
/// an empty table does.
template <class TSingleton, class TBase>
class DBSingleton : public TBase {
public:
    static bool Exists() { return DBManager::Find(OwnSlot()) != nullptr; }
    static Ref<TSingleton> Instance() { return Live(); }
    /// The live instance, or none, without a report: for a cache that must notice a reload.
    static TSingleton* Current() { return static_cast<TSingleton*>(DBManager::Find(OwnSlot())); }

protected:
    static TSingleton* Live() { return static_cast<TSingleton*>(DBManager::Require(OwnSlot())); }

    template <class T>
    static const std::vector<Ref<T>>& None() {
        static const std::vector<Ref<T>> none;
        return none;
    }

private:
    static const DBManager::Slot& OwnSlot() {
        static const DBManager::Slot& slot = DBManager::SlotOf(TypeOf<TSingleton>());
        return slot;
    }
};
