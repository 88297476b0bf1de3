/*
 * Registers the operator names and compares two floats with the chosen one.
 */
#include "data/requirements/requirement_operator.h"

#include "engine/reflect/register.h"

QUOR_ENUM(RequirementOperator, Equal, GreaterThanEqual, GreaterThan, LesserThan, LesserThanEqual);

// Operand order matters: 3 `LesserThan` 5 holds, 5 `LesserThan` 3 does not. A NaN on either side
// fails every operator.
bool EvaluateOperator(float left, RequirementOperator op, float right) {
    switch (op) {
        case RequirementOperator::Equal: return left == right;
        case RequirementOperator::GreaterThanEqual: return left >= right;
        case RequirementOperator::GreaterThan: return left > right;
        case RequirementOperator::LesserThan: return left < right;
        case RequirementOperator::LesserThanEqual: return left <= right;
    }
    return false;
}
