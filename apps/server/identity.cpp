/*
 * Signs platform users in against the digest of their secret, and issues and checks expiring
 * tokens for them. Both directions use one HMAC key, kept as Base64 among the store's server
 * values. `IsProof` computes the signature again over the text it received and decodes that text
 * only once the two agree.
 */
#include "apps/server/identity.h"

#include "apps/server/errors.h"
#include "apps/server/store.h"
#include "engine/base/format.h"
#include "engine/storage/crypto.h"

namespace server {
namespace {

using engine::Json;

// Covers the Base64 text as sent rather than the JSON within, so a check never depends on writing
// the JSON the same way twice.
std::string Sign(Store& store, std::string_view body) {
    const engine::Bytes key = engine::FromBase64(store.GetValue(IdentityService::KeyName));
    return engine::ToHex(engine::HmacSha256(key, engine::AsBytes(body)));
}

// The result refers into `request`, which has to outlive it.
const std::string& TextOf(const Json& request, std::string_view key) {
    const Json* value = request.Find(key);
    if (!value || !value->IsString() || value->AsString().empty())
        throw Refusal(Concat("A sign-in needs its ", key), ErrorCode::Malformed);
    return value->AsString();
}

} // namespace

Json IdentityService::SignIn(Store& store, const Json& request, int64_t now) {
    const server::SignIn signIn{TextOf(request, "platform"), TextOf(request, "user")};
    if (!store.SignInIdentity(signIn, DigestOf(TextOf(request, "secret"))))
        throw Refusal("The secret is not that of the user", ErrorCode::BadCredentials);
    // A token made at 1000 expires at 4600, and `IsProof` already refuses it at 4600.
    const Json body =
        Json::Object({{"platform", signIn.Platform}, {"user", signIn.PlatformUserID}, {"expires", now + TokenSeconds}});
    const std::string signedPart = engine::ToBase64(engine::AsBytes(body.Dump()));
    return Json::Object({{"token", Concat(signedPart, ".", Sign(store, signedPart))}});
}

bool IdentityService::IsProof(Store& store, const server::SignIn& signIn, std::string_view token, int64_t now) {
    // Neither Base64 nor hexadecimal has a point, so the first one is where the signature begins.
    const size_t dot = token.find('.');
    if (dot == token.npos || !engine::SameInConstantTime(Sign(store, token.substr(0, dot)), token.substr(dot + 1)))
        return false;
    Json body;
    try {
        if (!Json::TryParse(engine::AsText(engine::FromBase64(token.substr(0, dot))), body) || !body.IsObject())
            return false;
    } catch (const engine::Exception&) {
        // Text that does not decode counts as no proof, not as an error for the caller.
        return false;
    }
    const Json* platform = body.Find("platform");
    const Json* user = body.Find("user");
    const Json* expires = body.Find("expires");
    return platform && platform->IsString() && platform->AsString() == signIn.Platform && user && user->IsString() &&
           user->AsString() == signIn.PlatformUserID && expires && expires->IsNumber() && expires->AsInt64() > now;
}

} // namespace server
