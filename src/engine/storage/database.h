#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/exception.h"

struct sqlite3;

namespace engine {

/// The file is not a database, or its contents are broken.
class DamagedDatabaseException : public IOException {
public:
    using IOException::IOException;
};

/// One SQLite file whose commits are durable. Failures throw IOException. One thread at a time may use it.
class Database {
public:
    using Value = std::variant<std::monostate, int64_t, double, std::string>;
    using Row = std::vector<Value>;

    /// Makes the file when it is missing.
    explicit Database(const std::filesystem::path& file);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    /// Runs one statement with a value for each of its "?" marks, and gives the rows it selects.
    std::vector<Row> Run(std::string_view sql, std::initializer_list<Value> values = {});
    /// Commits everything that `work` runs, or nothing of it if it throws.
    void Transact(const std::function<void()>& work);

private:
    void Check(int status) const;

    std::string m_Name;
    sqlite3* m_Connection = nullptr;
};

} // namespace engine
