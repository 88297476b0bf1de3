/*
 * Turns the operator's JSON into a Controls value and keeps the last one that parsed.
 * ControlFile::Read fetches the text on each call, but parses it only when it differs from the
 * text seen before. An error while parsing surfaces as an exception, which Read logs instead of
 * passing on.
 */
#include "apps/server/controls.h"

#include "apps/server/account.h"

#include "engine/base/containers.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"

namespace server {
namespace {

using engine::Json;

std::vector<std::string> ReadTexts(const Json& list) {
    std::vector<std::string> texts;
    for (const Json& item : list.Items()) texts.push_back(item.AsString());
    return texts;
}

Controls::ABTest ReadTest(const Json& json) {
    Controls::ABTest test{json.At("name").AsString(), json.At("audience").AsString(), ReadTexts(json.At("variants"))};
    if (test.Variants.empty()) throw engine::FormatException("A test needs a variant");
    return test;
}

// May throw with the controls half filled, which does no harm because Parse fills a local that is
// then dropped.
void ReadControl(Controls& controls, const std::string& key, const Json& value) {
    if (key == "maintenance") {
        controls.Maintenance = value.AsBool();
    } else if (key == "versionExpired") {
        controls.VersionExpired = value.AsBool();
    } else if (key == "termsVersion") {
        controls.TermsVersion = value.AsInt64();
    } else if (key == "content") {
        controls.Content = value.AsString();
    } else if (key == "contentVersion") {
        controls.ContentVersion = value.AsInt64();
    } else if (key == "banned" && value.IsBool()) {
        // The key has two forms, so the boolean one is tested first: true bans everyone, while a
        // list reaches the next branch and bans only those named.
        controls.EveryoneBanned = value.AsBool();
    } else if (key == "banned") {
        controls.Banned = ReadTexts(value);
    } else if (key == "conflicts") {
        controls.Conflicts = value.AsInt64();
    } else if (key == "linkConflict") {
        controls.LinkConflict = value.AsBool();
    } else if (key == "clockOffset") {
        // Held to the 32-bit range: 3000000000 becomes 2147483647.
        controls.ClockOffset = engine::Saturate<int32_t>(value.AsInt64());
    } else if (key == "newAccountItems") {
        controls.NewAccountItems = ReadInventory(value);
    } else if (key == "newAccountProgress") {
        controls.NewAccountProgress = ReadInventory(value);
    } else if (key == "storeOnSale") {
        controls.StoreOnSale = ReadTexts(value);
    } else if (key == "testStore") {
        controls.TestStore = value.AsString();
        if (controls.TestStore != "pay" && controls.TestStore != "cancel" && controls.TestStore != "fail")
            throw engine::FormatException("The test store can \"pay\", \"cancel\" or \"fail\"");
    } else if (key == "mail") {
        for (const Json& message : value.Items()) {
            if (message.At("messageId").AsString().empty()) throw engine::FormatException("A mail needs a messageId");
        }
        controls.Mail = value;
    } else if (key == "buildNotes") {
        if (!value.IsObject()) throw engine::FormatException("The build notes are an object");
        controls.BuildNotes = value;
    } else if (key == "abtest") {
        controls.Test = ReadTest(value);
    } else {
        throw engine::FormatException(Concat("There is no control '", key, "'"));
    }
}

} // namespace

Controls Controls::Parse(const Json& json) {
    // Starts from the defaults, so a key removed from the file loses its earlier value. A null
    // counts as an absent key.
    Controls controls;
    for (const auto& [key, value] : json.Members()) {
        if (!value.IsNull()) ReadControl(controls, key, value);
    }
    return controls;
}

bool Controls::IsBanned(std::string_view accountID) const {
    return EveryoneBanned || ContainsItem(Banned, accountID);
}

const Controls& ControlFile::Read() {
    try {
        // A deleted file reads as an empty object, which brings the defaults back.
        const std::string text = std::filesystem::exists(m_File) ? engine::ReadTextFile(m_File) : "{}";
        // The new text is stored before it is parsed. Faulty text therefore fails once, and the
        // next call finds it unchanged and skips it. The controls are assigned only after parsing
        // succeeds.
        if (std::exchange(m_Text, text) != text) m_Controls = Controls::Parse(Json::Parse(text, Json::Comments::Allow));
    } catch (const std::exception& error) {
        engine::Log::Error(Concat(m_File.string(), " is ignored: ", error.what()));
    }
    // The reference is to the member, so a later Read can change what a caller still holds.
    return m_Controls;
}

} // namespace server
