/*
 * Builds the failed result of a claim that threw, keeping both the exception and its text.
 */
#include "liveops/login/daily_reward_result.h"

#include <stdexcept>

#include "items/dispensers/item_dispenser_result.h"
#include "liveops/dash/dash_challenge_data.h"

namespace {

// Rethrowing is the only standard way to look inside an exception_ptr. An empty pointer or a
// foreign exception type gives an empty text.
std::string MessageOf(const std::exception_ptr& exception) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    return {};
}

} // namespace

DailyRewardResult::DailyRewardResult(std::exception_ptr exception)
    : Exception(std::move(exception)), Error(MessageOf(Exception)) {}
