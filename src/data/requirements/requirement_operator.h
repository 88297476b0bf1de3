#pragma once

#include <vector>

#include "engine/base/ref.h"

/// What a caller hands to the requirement rows it evaluates. Each kind reads the positions that it expects.
using RequirementArgs = std::vector<Ref<Object>>;

/// The argument at that position, or nothing when it is missing or not a `T`.
template <class T>
Ref<T> RequirementArg(const RequirementArgs& args, size_t position) {
    return position < args.size() ? Cast<T>(args[position]) : nullptr;
}

/// A comparison that a requirement row names in a cell.
enum class RequirementOperator {
    Equal = 0,
    GreaterThanEqual = 1,
    GreaterThan = 2,
    LesserThan = 3,
    LesserThanEqual = 4
};

/// Exact, with no tolerance. False for a value that is no operator.
bool EvaluateOperator(float left, RequirementOperator op, float right);
