/*
 * Carries a claim's outcome as one unchangeable object: data and dispenser result on success, an
 * exception or an error text on failure.
 */
#pragma once

#include <exception>
#include <string>

#include "engine/base/ref.h"

class DashChallengeData;
class ItemDispenserResult;

/// How a claim of a daily dash challenge ended.
class DailyRewardResult : public virtual Object {
public:
    DailyRewardResult(Ref<DashChallengeData> data, Ref<ItemDispenserResult> dispenserResult)
        : Success(true), Data(std::move(data)), DispenserResult(std::move(dispenserResult)) {}
    explicit DailyRewardResult(std::exception_ptr exception);
    explicit DailyRewardResult(std::string error) : Error(std::move(error)) {}

    // Only the success constructor overrides this default.
    const bool Success = false;
    const Ref<DashChallengeData> Data;
    const Ref<ItemDispenserResult> DispenserResult;
    // Must stay declared before Error, whose initializer reads it; members are initialized in
    // declaration order.
    const std::exception_ptr Exception;
    const std::string Error;
};
