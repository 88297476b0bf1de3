/*
 * Registers the fields of the login reply for reflection and checks that a reply holds enough to
 * start a session.
 */
#include "account/server/login_response.h"

#include "engine/net/web_request.h"
#include "engine/reflect/register.h"
#include "network/rpc/cipher.h"
#include "network/rpc/service.h"

QUOR_REGISTER(ChapterProgress) {
    QUOR_FIELDS(chapter_id, room_index);
}

QUOR_REGISTER(LoginResponse::Session) {
    QUOR_FIELDS(session_id, encryption_key);
}

QUOR_REGISTER(LoginResponse::User) {
    QUOR_FIELDS(user_id, user_name, title_player_id, password, last_payload_ts, chapters, campaigns_progress,
                chapter_remain, items, timestamps, validation_fail_count, creation_ts, creation_asset_version,
                creation_build_version, purchase_stats);
}

QUOR_REGISTER(LoginResponse) {
    QUOR_FIELDS(current_ts, new_account, is_banned, session, user, events, tasks, achievement, store_items, abtest);
}

// The checks run in order and the first defect found is returned; an empty text means that the
// reply can be used.
std::string LoginResponse::FindDefect() const {
    const Ref<RPC::Service> service = RPC::Service::Instance();
    // The key length matters only when a service exists and encrypts. With encryption off, an
    // empty key passes.
    const bool needsKey = service && service->UseEncryption();
    if (user.user_id.empty()) return "it has no user id";
    if (session.session_id.empty()) return "it has no session";
    if (!engine::WebRequest::IsHeaderText(session.session_id)) return "its session id cannot be sent";
    if (needsKey && session.encryption_key.size() < RPC::Cipher::KeySize) return "its key is too short";
    // Zero is the field's default, so a reply without the timestamp is caught here too.
    if (user.last_payload_ts == 0) return "it has no payload timestamp";
    return {};
}
