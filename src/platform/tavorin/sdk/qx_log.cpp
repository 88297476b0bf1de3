/*
 * Masks access tokens in messages bound for the log. Only a text that contains the token's key is
 * parsed; the JSON is then walked recursively, and its strings go through the same masking again.
 */
#include "platform/tavorin/sdk/qx_log.h"

#include "engine/base/json.h"

using engine::Json;

namespace {

constexpr std::string_view TokenKey = "tavorinAccessToken";
constexpr std::string_view Mask = "***";

void MaskIn(Json& json) {
    if (json.IsString()) {
        json = QxLog::MaskAccessTokens(json.AsString());
    } else if (json.IsArray()) {
        for (Json& item : json.Items()) MaskIn(item);
    } else if (json.IsObject()) {
        for (auto& [key, value] : json.Members()) {
            if (key == TokenKey) value = Mask;
            MaskIn(value);
        }
    }
}

} // namespace

std::string QxLog::MaskAccessTokens(std::string_view message) {
    const size_t key = message.find(TokenKey);
    if (key == std::string_view::npos) return std::string(message);
    Json json;
    // The cut falls right after the key, so `a tavorinAccessToken=b` becomes `a
    // tavorinAccessToken***`.
    if (!Json::TryParse(message, json)) return Concat(message.substr(0, key + TokenKey.size()), Mask);
    MaskIn(json);
    return json.Dump();
}
