#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Equations {

/// The named values that a caller hands to an equation. They are few, so a list beats a hash table.
class Identifiers {
public:
    using Entry = std::pair<std::string, double>;

    Identifiers() = default;
    Identifiers(std::initializer_list<Entry> entries) {
        for (const auto& [name, value] : entries) (*this)[name] = value;
    }

    /// The value of that name, added as 0 when it is new.
    double& operator[](std::string_view name) {
        for (Entry& entry : m_Entries) {
            if (entry.first == name) return entry.second;
        }
        return m_Entries.emplace_back(name, 0.0).second;
    }

    const double* Find(std::string_view name) const {
        for (const Entry& entry : m_Entries) {
            if (entry.first == name) return &entry.second;
        }
        return nullptr;
    }

    void Clear() { m_Entries.clear(); }

private:
    std::vector<Entry> m_Entries;
};

} // namespace Equations
