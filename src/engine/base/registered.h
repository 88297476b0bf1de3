#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#define QUOR_JOIN_EXPANDED(a, b) a##b
#define QUOR_JOIN(a, b) QUOR_JOIN_EXPANDED(a, b)

namespace engine {

/// A static instance adds its entry to the program's list of such entries, which saves a central list. Linking these
/// is all that runs before `main`, so an entry holds only constants and function pointers, among them a `Name`.
template <class Entry>
class Registered {
public:
    Registered(Entry entry) : m_Entry(entry), m_Next(std::exchange(s_First, this)) {}

    /// Sorted by name, so that the order does not depend on the linker.
    static std::vector<const Entry*> All() {
        std::vector<const Entry*> entries;
        for (const Registered* node = s_First; node; node = node->m_Next) entries.push_back(&node->m_Entry);
        std::ranges::sort(entries, {}, [](const Entry* entry) { return std::string_view(entry->Name); });
        return entries;
    }
    /// The first of `All`, or none.
    static const Entry* First() {
        const Entry* first = nullptr;
        for (const Registered* node = s_First; node; node = node->m_Next) {
            if (!first || std::string_view(node->m_Entry.Name) < std::string_view(first->Name)) first = &node->m_Entry;
        }
        return first;
    }

private:
    static constinit inline const Registered* s_First = nullptr;

    Entry m_Entry;
    const Registered* m_Next;
};

} // namespace engine
