#pragma once

#include <functional>
#include <string>

#include "data/tables/data_row.h"

// Sets, loot tables and display groups may name others of their kind, but never come back to themselves.

/// Marks a row as being expanded until the end of the scope. Throws `InvalidOperationException` if it already is.
class NestingGuard {
public:
    explicit NestingGuard(const IDataDictItem& row);
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    ~NestingGuard();
};

/// Gives the rows that a row expands to.
using NestedRows = std::function<RowList(const IDataDictItem&)>;

/// Every row that `start` leads to, at any depth, once each. It is among them only if it contains itself.
RowList CollectNestedRows(const IDataDictItem& start, const NestedRows& nested);

/// For a row's own check: the error when it contains itself, and otherwise the empty text.
std::string ValidateNesting(const IDataDictItem& row, const NestedRows& nested);
