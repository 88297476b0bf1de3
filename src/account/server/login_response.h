#pragma once

#include <optional>
#include <string>

#include "account/server/account_commands.h"
#include "engine/base/containers.h"
#include "engine/base/json.h"
#include "items/inventory.h"
#include "liveops/events/event_commands.h"
#include "network/rpc/request.h"
#include "store/purchases/store_item_server.h"

/// Where the player stands in one campaign.
struct ChapterProgress {
    std::string chapter_id;
    int32_t room_index = 0;
};

/// The reply to "user.login" and "user.create2": a session and the server's copy of the whole account.
class LoginResponse : public RPC::ICheckedResponse, public IMessageData {
public:
    struct Session {
        std::string session_id;
        std::string encryption_key;
    };

    struct User {
        std::string user_id;
        std::string user_name;
        std::string title_player_id;
        std::string password;
        int64_t last_payload_ts = 0;
        /// Chapter ID to room index: the older form of `campaigns_progress`.
        OrderedMap<std::string, int32_t> chapters;
        OrderedMap<std::string, ChapterProgress> campaigns_progress;
        OrderedMap<std::string, int32_t> chapter_remain;
        Inventory items;
        OrderedMap<std::string, int64_t> timestamps;
        int32_t validation_fail_count = 0;
        int64_t creation_ts = 0;
        int32_t creation_asset_version = 0;
        std::string creation_build_version;
        PurchaseStats purchase_stats;
    };

    /// A login cannot be carried through without a user, a session, a key that can encipher and a timestamp.
    std::string FindDefect() const override;

    int64_t current_ts = 0;
    bool new_account = false;
    bool is_banned = false;
    Session session;
    User user;
    EventsStateServer::Events events;
    TasksStateServer::Tasks tasks;
    Ref<AchievementStateServer> achievement;
    std::optional<StoreItemsServer> store_items;
    std::optional<ABTestAssignment> abtest;
};
