/*
 * Holds one JSON object of settings for the whole process, which Load replaces, Set changes and
 * the getters read.
 */
#include "engine/storage/settings.h"

#include <fmt/format.h>

#include "engine/base/files.h"

namespace engine {
namespace {

Json& Values() {
    static Json values = Json::Object();
    return values;
}

} // namespace

void Settings::Load(const std::filesystem::path& file) {
    try {
        // The file is read and parsed before the assignment, so a failure leaves the former
        // settings in place.
        Values() = Json::Object(Json::Parse(ReadTextFile(file, MaxFileSize)).Members());
    } catch (const JsonException& error) {
        throw FormatException(fmt::format("Cannot use the settings file '{}': {}", file.string(), error.what()));
    }
}

void Settings::Set(std::string_view key, Json value) {
    Values().Set(key, std::move(value));
}

const Json* Settings::Find(std::string_view key) {
    return Values().Find(key);
}

std::string Settings::GetString(std::string_view key) {
    const Json* value = Find(key);
    if (!value) throw KeyNotFoundException(fmt::format("The setting '{}' is missing", key));
    if (!value->IsString()) throw FormatException(fmt::format("The setting '{}' must be a text", key));
    return value->AsString();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    // The fallback covers only an absent key: one that holds something other than a text still
    // throws.
    return Find(key) ? GetString(key) : std::string(fallback);
}

} // namespace engine
