/*
 * Masks secrets in text by two means: by key, where a known name stands before a value, and by
 * content, where a remembered secret turns up anywhere. `Redact` runs the first and then the
 * second, and values masked by key inside JSON are remembered for the second. A hook at
 * application start installs the same masking as the log's filter, so the remembered list is
 * shared between threads and guarded by a mutex.
 */
#include "network/rpc/redaction.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "engine/base/json.h"
#include "engine/base/log_output.h"
#include "engine/base/strings.h"
#include "engine/scene/application.h"
#include "engine/text/rich_text.h"

namespace RPC {
namespace {

using engine::Json;

constexpr std::string_view Mask = "<redacted>";
constexpr std::string_view SecretKeys[] = {"password",       "session_id",    "sessionid",
                                           "encryption_key", "receipt",       "transaction_id",
                                           "purchase_token", "purchasetoken", "platform_token"};
/// Keys that end like a secret's but hold none: a stretch of play, and the digest of a purchase token.
constexpr std::string_view PublicKeys[] = {"game_session_id", "s__Purchase_Token"};
constexpr std::string_view Quoting = "\\\"' \t\r\n";
constexpr size_t MaxRemembered = 32;
/// Anything shorter would be found in ordinary words and numbers.
constexpr size_t MinRememberedLength = 6;

/// Any thread may log, and so redact.
constinit std::mutex s_RememberedMutex;

// Built on first use, so it works even while other statics are still being constructed. Hold
// `s_RememberedMutex` for as long as the reference is used.
std::deque<std::string>& Remembered() {
    static std::deque<std::string> secrets;
    return secrets;
}

bool EndsWithPublicKey(std::string_view text) {
    return std::ranges::any_of(PublicKeys, [&](auto name) { return text.ends_with(name); });
}

bool IsSecretKey(std::string_view key) {
    if (EndsWithPublicKey(key)) return false;
    return std::ranges::any_of(SecretKeys, [&](auto name) { return engine::EndsWithIgnoreCase(key, name); });
}

// Recognises a value that is masked already, so that redacting a text twice does not cut it at its
// own mask.
bool StartsWithMask(std::string_view value) {
    const size_t start = value.find_first_not_of(Quoting);
    return start != std::string::npos && value.substr(start).starts_with(Mask);
}

/// Where the first unmasked value starts that follows a secret's key and a ':' or '=', however the key is quoted.
size_t FindSecretValue(std::string_view text) {
    std::string lower(text);
    // One character replaces one character, so positions found in the lowered copy also hold in
    // `text`.
    for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    size_t first = std::string::npos;
    for (const std::string_view key : SecretKeys) {
        for (size_t at = lower.find(key); at < first; at = lower.find(key, at + 1)) {
            const size_t end = at + key.size();
            const size_t next = lower.find_first_not_of(Quoting, end);
            // In `"session_id": "abc"` the key ends at 11, the quote is skipped, the colon is at
            // 12 and the result is 13.
            if (next == std::string::npos || (lower[next] != ':' && lower[next] != '=')) continue;
            if (EndsWithPublicKey(text.substr(0, end)) || StartsWithMask(text.substr(next + 1))) continue;
            first = std::min(first, next + 1);
        }
    }
    return first;
}

std::string MaskByKey(std::string_view text);

/// True when it changed anything.
bool MaskValues(Json& json) {
    bool changed = false;
    if (json.IsString()) {
        std::string masked = MaskByKey(json.AsString());
        changed = masked != json.AsString();
        json = std::move(masked);
    } else if (json.IsArray()) {
        for (Json& item : json.Items()) changed |= MaskValues(item);
    } else if (json.IsObject()) {
        for (auto& [key, value] : json.Members()) {
            if (IsSecretKey(key)) {
                // Remembered before it is overwritten, so that the same value is also found where
                // no key announces it.
                RememberSecret(value.IsString() ? value.AsString() : value.Dump());
                value = Mask;
                changed = true;
            } else {
                changed |= MaskValues(value);
            }
        }
    }
    return changed;
}

// Calls itself through `MaskValues` for JSON held in strings. Text that is not JSON loses
// everything from the value on: `session_id: abc, x` becomes `session_id:<redacted>`.
std::string MaskByKey(std::string_view text) {
    const size_t secret = FindSecretValue(text);
    if (secret == std::string::npos) return std::string(text);
    if (Json json; Json::TryParse(text, json) && MaskValues(json)) return json.Dump();
    return Concat(text.substr(0, secret), Mask);
}

/// The terminal and the log file read the colour tags of the in-game console as noise.
std::string RedactPlainOutput(std::string_view text) {
    return Redact(engine::StripRichTextTags(text));
}

void RedactLogOutput() {
    engine::Log::SetSecretFilter(&RedactPlainOutput);
}
QUOR_LOAD_HOOK(ApplicationStart, RedactLogOutput);

} // namespace

std::string Redact(std::string_view text) {
    // Must come before the lock: masking by key can call `RememberSecret`, which takes the same
    // non-recursive mutex and would deadlock.
    std::string result = MaskByKey(text);
    const std::lock_guard lock(s_RememberedMutex);
    for (const std::string& secret : Remembered()) result = engine::Replace(result, secret, Mask);
    return result;
}

void RememberSecret(std::string_view secret) {
    // A piece of the mask itself, such as "redacted", would make later replacements mangle masks
    // already in the text.
    if (secret.size() < MinRememberedLength || engine::Contains(Mask, secret)) return;
    const std::lock_guard lock(s_RememberedMutex);
    auto& secrets = Remembered();
    // A secret seen again moves to the newest place, so it outlives others when the 33rd entry
    // pushes out the oldest.
    std::erase(secrets, secret);
    secrets.emplace_back(secret);
    if (secrets.size() > MaxRemembered) secrets.pop_front();
}

} // namespace RPC
