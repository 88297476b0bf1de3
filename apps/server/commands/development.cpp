// The commands of the cheat menu. Only a server started with --development answers them; see protocol.cpp.

#include "apps/server/command.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"

namespace server {

constexpr int64_t SecondsPerDay = 86400;

QUOR_SERVER_COMMAND(Offline, "dev.transaction") {
    // The account keeps its counts between 0 and the item limit, whatever the deltas ask.
    call.GetAccount().Apply(ReadInventory(call.Payload().At("transaction").At("delta")));
    return {};
}

QUOR_SERVER_COMMAND(Offline, "dev.set_chapter") {
    const std::string& chapter = call.Text("chapter_id");
    // A refusal would cost the rest of the batch, so a chapter that the tables lack is only left out.
    if (!call.GetTables().Find("ChapterData", chapter)) {
        engine::Log::Warning(Concat("dev.set_chapter: there is no chapter ", Json(chapter).Dump()));
        return {};
    }
    call.GetAccount().State("chapters").Set(chapter, call.Integer("room_index"));
    return {};
}

QUOR_SERVER_COMMAND(Online, "dev.set_creation_time") {
    Account& account = call.GetAccount();
    // Days of 32 bits, as the client sends them, keep the product well inside 64 bits.
    const int64_t days = engine::Saturate<int32_t>(call.Integer("days"));
    account.CreationTime = call.Now() - days * SecondsPerDay;
    return Json::Object({{"creation_ts", account.CreationTime}});
}

QUOR_SERVER_COMMAND(Online, "dev.raise_error") {
    throw Refusal("Raised on request");
}

} // namespace server
