/*
 * Regenerates the rows of a data source when its own class or one of its dependencies is dirty,
 * then compares the declared dependencies with the tables that were read. ImportData drives this:
 * it clears the access record in DBManager, runs GenerateData, and either raises the error or
 * hands over to CheckDependencies. That record is shared with the other editor look-ups, so
 * clearing, generating and checking must stay in this order.
 */
#include "data/tables/data_source.h"

#include "data/authoring/data_validation_util.h"
#include "data/tables/db_manager.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

using engine::Type;

QUOR_REGISTER(DataSO) {
    QUOR_FIELDS(m_ID);
}

QUOR_REGISTER(DataSourceBase) {
    QUOR_FIELDS(m_RawData);
}

namespace {

// A table declared twice would otherwise be named twice in the reason and in the report of unread
// tables.
TypeList WithoutRepeats(const TypeList& types) {
    return OrderedSet<const Type*>(types.begin(), types.end()).values_container();
}

// Names come out in declared order: with A, B, C declared and C and A dirty, the result is "A, C".
// It is empty when none is dirty, which ImportData takes as nothing to do.
std::string DirtyNamesAmong(const TypeList& types, const std::set<std::string>& dirtyData) {
    std::vector<std::string> names;
    for (const Type* type : types) {
        if (dirtyData.contains(type->Name())) names.push_back(type->Name());
    }
    return engine::Join(", ", names);
}

} // namespace

bool DataSourceBase::ImportData(const std::set<std::string>& dirtyData, std::string& message) {
    TypeList dependencies;
    AddDependencies(dependencies);
    dependencies = WithoutRepeats(dependencies);

    const std::string reason =
        dirtyData.contains(TypeName()) ? "\n" + TypeName() : DirtyNamesAmong(dependencies, dirtyData);
    if (reason.empty()) return false;
    message += Concat("Generating ", TypeName(), " because dependencies were dirty: [", reason, "]\n");

    DBManager::EditorClearDBsAccessed();
    std::string error;
    GenerateData(error);
    // A generation that failed may have stopped before it read all its tables, so its dependencies
    // are not checked.
    if (error.empty()) {
        CheckDependencies(dependencies);
    } else {
        DataValidationUtil::RaiseCode(GetType(), error);
    }
    return true;
}

void DataSourceBase::CheckDependencies(const TypeList& declared) const {
    const TypeList& accessed = DBManager::EditorDBsAccessed();
    for (const Type* table : accessed) {
        if (ContainsItem(declared, table)) continue;
        DataValidationUtil::RaiseCode(GetType(), Concat("Accessed ", table->Name(),
                                                        " during data generation which is not listed as a dependency. "
                                                        "Make sure AddDependencies() is filled out properly."));
    }
    // With no rows generated, the reads may depend on data that was not there, so unread
    // dependencies are not reported. Undeclared reads were already reported above.
    if (RawDataCount() == 0) return;
    for (const Type* table : declared) {
        if (ContainsItem(accessed, table)) continue;
        DataValidationUtil::RaiseCode(
            GetType(), Concat(table->Name(),
                              " is marked as a dependency but it wasn't accessed during import. Uneeded depedencies "
                              "will increase import times. Make sure AddDependencies() is filled out properly."));
    }
}

std::string DataSourceBase::AssetRowsError(const Type& rowType) const {
    return Concat(TypeName(), " must use DataSourceSO as a base class in order to import ", rowType.Name(),
                  ", whose rows are asset data");
}

std::string DataSourceBase::SimpleListError() const {
    return Concat(TypeName(),
                  " must use DataSourceSOList as a base class. This base class is more optimized for simple data and "
                  "will reduce import times");
}
