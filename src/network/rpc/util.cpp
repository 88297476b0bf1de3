/*
 * Converts values to the JSON that the server gets and its replies back to objects, and sorts
 * detailed errors into their broad types. A reply is parsed to a tree, stripped of unwanted
 * members, and only then read into an object, so the reader never meets them. A reply that cannot
 * be read ends in a log line and an empty reference instead of an exception. Document text and
 * parse errors pass through Redact before they reach the log.
 */
#include "network/rpc/util.h"

#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "network/rpc/redaction.h"

QUOR_ENUM(RPC::ErrorType, None, Network, Payload, Client, Server, NoSession);
QUOR_ENUM(RPC::ErrorSubType, None, NoSession, Network_LostConnection, Network_Timeout, Payload_Encryption,
          Payload_Missing, Payload_Deserialize, Client, Server_Response, Server_Crash);

namespace RPC::Util {

using engine::Json;

namespace {

void DropIgnoredMembers(Json& json, TypeNameHandling typeNames) {
    if (json.IsArray()) {
        for (Json& item : json.Items()) DropIgnoredMembers(item, typeNames);
    } else if (json.IsObject()) {
        // An erased null counts as an absent key for the reader. With None,
        // {"$type":"X","a":null,"b":1} becomes {"b":1}; with Auto the "$type" stays. Null items of
        // an array are kept, because the array branch only descends into them.
        std::erase_if(json.Members(), [&](const Json::Member& member) {
            return member.second.IsNull() || (typeNames == TypeNameHandling::None && member.first == "$type");
        });
        for (Json::Member& member : json.Members()) DropIgnoredMembers(member.second, typeNames);
    }
}

/// In code points.
constexpr size_t DocumentExcerpt = 200;

} // namespace

std::string DescribeDocument(std::string_view json) {
    // The whole text is redacted, so that a secret that the excerpt cuts is masked too.
    const std::string text = Redact(json);
    // The cut counts code points, so it cannot split a multi-byte character.
    const std::string excerpt = engine::Utf8Substring(text, 0, DocumentExcerpt);
    // The size is that of the text as it came, while the dots tell whether the redacted text was
    // cut.
    return Concat(json.size(), " bytes: ", excerpt, excerpt.size() < text.size() ? "..." : "");
}

Json ToServerJson(const engine::Value& value) {
    return engine::WriteJson(value, {.Tags = engine::TypeTags::None, .OmitMark = &TypeOf<JsonClientOnly>()});
}

Ref<Object> SafeDeserialize(const engine::Type& type, std::string_view json, TypeNameHandling typeNames) {
    // A blank text is no error here, so nothing is logged for it.
    if (engine::IsBlank(json)) return nullptr;
    try {
        Json tree = Json::Parse(json);
        // This must come before ReadObject: with None, a "$type" left in the tree could still
        // reach the reader.
        DropIgnoredMembers(tree, typeNames);
        return engine::ReadObject(tree, type, engine::ReadOptions::Tolerant());
    } catch (const std::exception& error) {
        // The text goes first, so that its secrets are known if the error quotes one.
        const std::string text = DescribeDocument(json);
        engine::Log::Error(Concat("RPC.Util.SafeDeserialize() Parse ", type.Name(), " ",
                                  Redact(Core::DebugUtil::ExceptionToString(error)), "  failed ", text));
        return nullptr;
    }
}

ErrorType GetMasterType(ErrorSubType subType) {
    switch (subType) {
        case ErrorSubType::None: return ErrorType::None;
        case ErrorSubType::NoSession: return ErrorType::NoSession;
        case ErrorSubType::Network_LostConnection:
        case ErrorSubType::Network_Timeout: return ErrorType::Network;
        case ErrorSubType::Payload_Encryption:
        case ErrorSubType::Payload_Missing:
        case ErrorSubType::Payload_Deserialize: return ErrorType::Payload;
        case ErrorSubType::Client: return ErrorType::Client;
        case ErrorSubType::Server_Response:
        case ErrorSubType::Server_Crash: return ErrorType::Server;
    }
    // Only a value without a case above gets here. If DevException returns, the caller sees None,
    // the same answer as for no error.
    Core::DebugUtil::DevException(
        "RPC.Util.GetMasterType() Unknown error {0}, did someone forget to add it to this function?", subType);
    return ErrorType::None;
}

void ReportDevError(std::string_view text) {
    try {
        // An exception raised here is caught and logged, so the caller can go on with its
        // remaining requests.
        Core::DebugUtil::DevException(text);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
}

} // namespace RPC::Util
