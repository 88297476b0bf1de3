/*
 * Runs SQL over one SQLite connection and hands the results back as plain values. Opening checks
 * the file's header, then sets the connection up through Run, which prepares, binds and steps one
 * statement and releases it before it returns. Check turns a failed status into an exception, and
 * Transact relies on exceptions to know when to roll back.
 */
#include "engine/storage/database.h"

#include <fstream>
#include <memory>

#include <fmt/format.h>
#include <sqlite3.h>

namespace engine {
namespace {

int BindValue(sqlite3_stmt* statement, int index, const Database::Value& value) {
    if (const auto* integer = std::get_if<int64_t>(&value)) return sqlite3_bind_int64(statement, index, *integer);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *real);
    // SQLite does not copy the text, so it must live as long as the statement uses it; the values
    // passed to Run outlast the statement.
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
    return sqlite3_bind_null(statement, index);
}

Database::Value ReadColumn(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: return int64_t{sqlite3_column_int64(statement, column)};
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        default:
            // Text and blobs both become strings. The length comes from SQLite, so zero bytes
            // inside are kept.
            const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
            return std::string(text, text + sqlite3_column_bytes(statement, column));
    }
}

/// SQLite reuses a file too short to hold its header as an empty database, so that check is ours.
void CheckHeader(const std::filesystem::path& file) {
    constexpr std::string_view Header{"SQLite format 3\0", 16};
    std::error_code absent;
    // A missing or empty file passes, since SQLite makes a new database of it.
    if (std::filesystem::file_size(file, absent) == 0 || absent) return;
    std::ifstream stream(file, std::ios::binary);
    std::string start(Header.size(), '\0');
    stream.read(start.data(), static_cast<std::streamsize>(start.size()));
    if (!stream || start != Header)
        throw DamagedDatabaseException(fmt::format("Database '{}': not a database", file.string()));
}

} // namespace

Database::Database(const std::filesystem::path& file) : m_Name(file.string()) {
    CheckHeader(file);
    try {
        Check(sqlite3_open(file.c_str(), &m_Connection));
        // EXTRA also syncs the removal of the journal, which is the moment of commit.
        Run("PRAGMA synchronous = EXTRA");
        Run("PRAGMA secure_delete = ON");
    } catch (...) {
        // The destructor does not run when the constructor throws, and even a failed open can
        // leave a handle to close.
        sqlite3_close(m_Connection);
        throw;
    }
}

Database::~Database() {
    sqlite3_close(m_Connection);
}

std::vector<Database::Row> Database::Run(std::string_view sql, std::initializer_list<Value> values) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(m_Connection, sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, &sqlite3_finalize);
    int index = 0;
    // Parameters count from 1. A value too many is an error, and a parameter without a value stays
    // null.
    for (const Value& value : values) Check(BindValue(statement, ++index, value));

    std::vector<Row> rows;
    int status = 0;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        Row& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.push_back(ReadColumn(statement, column));
    }
    // The loop also ends on an error, and the rows read so far are then dropped.
    Check(status);
    return rows;
}

void Database::Transact(const std::function<void()>& work) {
    // Takes the write lock at once, so a busy database fails here, before the work has begun.
    // Calls cannot nest: BEGIN inside a transaction is an error.
    Run("BEGIN IMMEDIATE");
    try {
        work();
        Run("COMMIT");
    } catch (...) {
        // Some errors have rolled back already, so this may fail harmlessly.
        sqlite3_exec(m_Connection, "ROLLBACK", nullptr, nullptr, nullptr);
        // The rollback goes past Run and Check, so that the first error is the one that reaches
        // the caller.
        throw;
    }
}

void Database::Check(int status) const {
    if (status == SQLITE_OK || status == SQLITE_DONE) return;
    const std::string message = fmt::format("Database '{}': {}", m_Name, sqlite3_errmsg(m_Connection));
    // A plain error here means that the file's tables are not the ones the statement was written for.
    if (status == SQLITE_CORRUPT || status == SQLITE_NOTADB || status == SQLITE_ERROR)
        throw DamagedDatabaseException(message);
    throw IOException(message);
}

} // namespace engine
