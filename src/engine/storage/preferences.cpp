/*
 * Keeps typed key-value pairs in memory and writes the changed ones to an SQLite table in batches.
 * One Store holds the values, the keys touched since the last save and the connection; getters and
 * setters work on that memory alone. Save turns each touched key into an insert or a delete within
 * one transaction. Attach loads the file, moving a damaged one aside to start afresh, and Detach
 * saves before it empties the store. When the file cannot be opened, the store still remembers its
 * path, so that a later Save can try again.
 */
#include "engine/storage/preferences.h"

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <variant>

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/storage/database.h"
#include "engine/storage/storage_problems.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value, std::less<>> Values;
    // A key stays here until a save commits. Whether its row is written or deleted is decided only
    // then, by whether Values still holds the key.
    std::set<std::string, std::less<>> ChangedKeys;
    // Null while no file is attached or the attached one could not be opened.
    std::unique_ptr<Database> File;
    /// Where the file belongs, also while it cannot be opened.
    fs::path Path;
    /// The player has heard that saving fails, and no save has worked since.
    bool ToldOfFailure = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

template <class T>
std::optional<T> Find(std::string_view key) {
    const auto& values = TheStore().Values;
    const auto found = values.find(key);
    // The stored type must match exactly, with no conversion: after an int 3 was set, FindFloat
    // gives nothing and GetFloat gives its fallback.
    if (found == values.end() || !std::holds_alternative<T>(found->second)) return std::nullopt;
    return std::get<T>(found->second);
}

void Set(std::string_view key, Value value) {
    Store& store = TheStore();
    // Variants are equal only when their types are too, so replacing the int 1 by the float 1.0 is
    // a change. NaN never equals itself and is therefore marked at each call.
    if (const auto found = store.Values.find(key); found != store.Values.end() && found->second == value) return;
    store.Values.insert_or_assign(std::string(key), std::move(value));
    store.ChangedKeys.emplace(key);
}

// Both number conversions widen without loss, so FromColumn can narrow them back to the same int
// or float.
Database::Value ToColumn(const Value& value) {
    if (const auto* integer = std::get_if<int>(&value)) return int64_t{*integer};
    if (const auto* real = std::get_if<float>(&value)) return double{*real};
    return std::get<std::string>(value);
}

Value FromColumn(const Database::Value& column) {
    if (const auto* integer = std::get_if<int64_t>(&column)) return static_cast<int>(*integer);
    if (const auto* real = std::get_if<double>(&column)) return static_cast<float>(*real);
    if (const auto* text = std::get_if<std::string>(&column)) return *text;
    return std::numeric_limits<float>::quiet_NaN(); // SQLite keeps NaN as null.
}

Store Load(const fs::path& file) {
    Store store{.File = std::make_unique<Database>(file), .Path = file};
    // SQLite answers with the single row "ok" when it finds nothing wrong, and otherwise with rows
    // that describe the damage.
    if (store.File->Run("PRAGMA integrity_check") != std::vector<Database::Row>{{"ok"}})
        throw DamagedDatabaseException("it fails the integrity check");
    // The value column has no declared type, so SQLite converts nothing: a float 2.0 stays a real
    // and does not come back as the integer 2.
    store.File->Run("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value)");
    for (const Database::Row& row : store.File->Run("SELECT key, value FROM preferences")) {
        const auto* key = std::get_if<std::string>(&row[0]);
        if (!key) throw DamagedDatabaseException("a key is not a text");
        store.Values.emplace(*key, FromColumn(row[1]));
    }
    return store;
}

Store LoadOrSetAside(const fs::path& file) {
    StorageProblems::SetAsideWhatIsNoFile(file);
    try {
        return Load(file);
    } catch (const DamagedDatabaseException& error) {
        // The failed Load has already destroyed its Store, and the Database in it, when this
        // handler runs, so the file is not held open here during the rename.
        const fs::path aside = SetAsideDamagedFile(file);
        std::error_code noJournal;
        // SQLite finds a rollback journal by the name of its database, so one left behind could be
        // applied to the fresh file that the next Load makes. There may be no journal, hence the
        // ignored error.
        fs::rename(file.string() + "-journal", aside.string() + "-journal", noJournal);
        Log::Warning(
            fmt::format("The preference file is damaged and was moved to '{}': {}", aside.string(), error.what()));
        StorageProblems::Report(StorageProblems::Kind::SetAside, file, error.what());
        return Load(file);
    }
}

/// Once a save has failed, the player hears of it, and then not again until one has worked.
void ReportFailedSave(Store& store, std::string_view why) {
    Log::Error(fmt::format("Cannot save the preferences: {}", why));
    if (std::exchange(store.ToldOfFailure, true)) return;
    StorageProblems::Report(StorageProblems::Kind::CannotWrite, store.Path, std::string(why));
}

/// A file that could not be opened at start may be opened later, once there is room or leave to write.
void ReopenIfNeeded(Store& store) {
    if (store.File) return;
    // Damage is not set aside here as it is in LoadOrSetAside: the exception reaches Save and
    // counts as a failed save.
    Store reopened = Load(store.Path);
    // What is in memory is newer than anything the file held.
    for (const auto& [key, value] : store.Values) store.ChangedKeys.insert(key);
    // Only the connection is taken over; the values in memory and the marked keys stay as they
    // are.
    store.File = std::move(reopened.File);
}

// Runs inside Transact and leaves ChangedKeys alone, so that after a rollback the next save can
// repeat the whole set.
void WriteChanges(Store& store) {
    for (const std::string& key : store.ChangedKeys) {
        if (const auto found = store.Values.find(key); found != store.Values.end())
            store.File->Run("INSERT OR REPLACE INTO preferences VALUES (?, ?)", {key, ToColumn(found->second)});
        else
            store.File->Run("DELETE FROM preferences WHERE key = ?", {key});
    }
}

} // namespace

std::optional<int> Preferences::FindInt(std::string_view key) {
    return Find<int>(key);
}

std::optional<float> Preferences::FindFloat(std::string_view key) {
    return Find<float>(key);
}

std::optional<std::string> Preferences::FindString(std::string_view key) {
    return Find<std::string>(key);
}

int Preferences::GetInt(std::string_view key, int fallback) {
    return FindInt(key).value_or(fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    return FindFloat(key).value_or(fallback);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return FindString(key).value_or(std::string(fallback));
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    return TheStore().Values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    // Only a key that was present is marked; WriteChanges then misses it in Values and deletes its
    // row. The key is copied because erase accepts other key types only from C++23 on.
    if (store.Values.erase(std::string(key)) > 0) store.ChangedKeys.emplace(key);
}

void Preferences::DeleteAll() {
    Store& store = TheStore();
    // The keys must be marked before the clear, which would take the names of the rows to delete
    // with it.
    for (const auto& [key, value] : store.Values) store.ChangedKeys.insert(key);
    store.Values.clear();
}

bool Preferences::Save() {
    Store& store = TheStore();
    // Without an attached path this reports success, and the changes stay marked.
    if (store.Path.empty() || store.ChangedKeys.empty()) return true;
    Flushing()(FlushStage::Before);
    try {
        // Stands inside the try block so that a file which still cannot be opened is handled like
        // a failed write.
        ReopenIfNeeded(store);
        store.File->Transact([&] { WriteChanges(store); });
    } catch (const IOException& error) {
        ReportFailedSave(store, error.what());
        return false;
    }
    store.ToldOfFailure = false;
    // Reached only once the transaction has committed; clearing any earlier would lose the changes
    // of a failed save.
    store.ChangedKeys.clear();
    Flushing()(FlushStage::After);
    return true;
}

Event<Preferences::FlushStage>& Preferences::Flushing() {
    static Event<FlushStage> event;
    return event;
}

void Preferences::Attach(const fs::path& file) {
    try {
        TheStore() = LoadOrSetAside(file);
    } catch (const IOException& error) {
        // Kept in memory; each save tries the file again.
        Log::Warning(fmt::format("Cannot open the preferences: {}", error.what()));
        // Starts as true because the report is made right below; failing saves are then only
        // logged until one has worked.
        TheStore() = {.Path = file, .ToldOfFailure = true};
        StorageProblems::Report(StorageProblems::Kind::CannotWrite, file, error.what());
    }
}

void Preferences::Detach() {
    // Must come first, since the reset drops the values, the marks and the connection.
    Save();
    TheStore() = {};
}

} // namespace engine
