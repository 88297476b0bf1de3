#include "apps/server/campaign_progress.h"
#include "apps/server/commands/users.h"
#include "apps/server/controls.h"
#include "apps/server/identity.h"
#include "apps/server/store.h"

// A sign-in counts only with its proof: a token of the identity service that names it, as a platform's identity token
// would be checked with the platform. So an account is handed over, or bound to a sign-in, only for one that the
// caller holds; and bound to it, or shown, only to a caller that holds the account's password too.
namespace server {
namespace {

/// The sign-in that the call names, once its token has shown that the caller holds it.
SignIn ReadSignIn(const Call& call) {
    SignIn signIn{call.Text("platform"), call.Text("platform_user_id")};
    if (signIn.Platform.empty() || signIn.PlatformUserID.empty())
        throw Refusal("A sign-in needs a platform and a user", ErrorCode::Malformed);
    const Json* token = call.Payload().Find("platform_token");
    if (!token || !token->IsString() ||
        !IdentityService::IsProof(call.GetWorld().Storage, signIn, token->AsString(), call.Now()))
        throw Refusal("The sign-in comes without a proof that the caller holds it");
    return signIn;
}

/// The account that the call names, once the caller has shown its password.
Account ReadOwnAccount(const Call& call) {
    const std::string& id = call.Text("user_id");
    const Json* password = call.Payload().Find("password");
    if (!password || !password->IsString() || !call.GetWorld().Storage.IsPassword(id, password->AsString()))
        throw Refusal("The account or the password is wrong", ErrorCode::BadCredentials);
    return call.GetWorld().Storage.LoadAccount(call.GetWorld().Variants, id);
}

/// The chapter is the number of the campaign that the account is playing, as the chapter list shows it; 0 without one.
Json AccountInfo(const Account& account) {
    const Json* campaign = CampaignProgress(account).CurrentCampaign();
    const int64_t chapter = campaign ? campaign->At("Number").AsInt64() : 0;
    return Json::Object({{"level", account.Count("Account_Level")}, {"chapter", chapter}, {"user_id", account.ID}});
}

void GiveToRival(const World& world, const SignIn& signIn, bool isTavorin) {
    const Account rival = NewAccount(world, isTavorin);
    world.Storage.SaveAccount(rival);
    world.Storage.Link(signIn, rival.ID);
}

} // namespace

QUOR_SERVER_COMMAND(Plain, "social.try_link") {
    const World& world = call.GetWorld();
    const SignIn signIn = ReadSignIn(call);
    const Account account = ReadOwnAccount(call);
    if (world.Operator.LinkConflict && world.Storage.FindOwner(signIn).empty())
        GiveToRival(world, signIn, account.IsTavorin);

    const std::string owner = world.Storage.FindOwner(signIn);
    const bool isFree = owner.empty() || owner == account.ID;
    Json reply = Json::Object({{"isSuccess", isFree}, {"local_acct_info", AccountInfo(account)}});
    if (isFree) {
        world.Storage.Link(signIn, account.ID);
    } else {
        reply.Set("conflicted_acct_info", AccountInfo(world.Storage.LoadAccount(world.Variants, owner)));
    }
    return reply;
}

QUOR_SERVER_COMMAND(Plain, "social.set") {
    call.GetWorld().Storage.Link(ReadSignIn(call), ReadOwnAccount(call).ID);
    return {};
}

QUOR_SERVER_COMMAND(Plain, "social.get") {
    Store& store = call.GetWorld().Storage;
    const std::string owner = store.FindOwner(ReadSignIn(call));
    return Json::Object({{"user_id", owner}, {"password", owner.empty() ? "" : store.IssuePassword(owner)}});
}

QUOR_SERVER_COMMAND(Plain, "social.has_link") {
    // A client takes an empty map for "not known yet" and links nothing, so the platforms of Android are always named.
    Json links = Json::Object();
    const auto report = [&](const std::string& platform, const std::string& user) {
        links.Set(platform, Json::Object({{"islinked", !user.empty()}, {"platform_user_id", user}}));
    };
    for (const char* platform : {"AN", "SN", "QX", "MS"}) report(platform, "");
    for (const SignIn& signIn : call.GetWorld().Storage.LinksOf(ReadOwnAccount(call).ID))
        report(signIn.Platform, signIn.PlatformUserID);
    return Json::Object({{"links", std::move(links)}});
}

} // namespace server
