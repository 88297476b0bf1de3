/*
 * Detects rows that contain themselves, in two independent ways: `NestingGuard` catches it during
 * an expansion through a shared stack, and `ValidateNesting` walks all reachable rows ahead of
 * time.
 */
#include "items/nesting.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"

namespace {

// Rows being expanded now, outermost first. The pointers do not own their rows, and all guards
// share this one list.
constinit std::vector<const IDataDictItem*> s_Expanding;

std::string ContainsItself(const IDataDictItem& row) {
    return Concat("Row '", row.ID(), "' contains itself");
}

} // namespace

NestingGuard::NestingGuard(const IDataDictItem& row) {
    // Compares addresses, not IDs. Throwing before the push leaves the stack as it was, since the
    // destructor of a guard that failed to construct does not run.
    if (ContainsItem(s_Expanding, &row)) throw engine::InvalidOperationException(ContainsItself(row));
    s_Expanding.push_back(&row);
}

NestingGuard::~NestingGuard() {
    // Removes the last entry without looking at it, so guards must end in the reverse order of
    // their creation.
    s_Expanding.pop_back();
}

RowList CollectNestedRows(const IDataDictItem& start, const NestedRows& nested) {
    OrderedSet<Ref<IDataDictItem>> found;
    const auto follow = [&](const IDataDictItem& row) {
        for (const auto& inner : nested(row)) found.insert(inner);
    };
    follow(start);
    // The set is also the work queue, so its size is read again on each pass. If A leads to B and
    // B back to A, it grows to B, A; following A adds nothing new and the loop ends.
    for (size_t next = 0; next < found.size(); ++next) follow(**found.nth(next));
    return found.values_container();
}

std::string ValidateNesting(const IDataDictItem& row, const NestedRows& nested) {
    // By ID, because the row under validation need not be the live table's copy.
    const auto isRow = [&](const Ref<IDataDictItem>& inner) { return inner->ID() == row.ID(); };
    return std::ranges::any_of(CollectNestedRows(row, nested), isRow) ? ContainsItself(row) : "";
}
