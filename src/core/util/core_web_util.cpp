/*
 * Builds links for mail, web pages and the store, and offers the escaping and hashing of texts.
 */
#include "core/util/core_web_util.h"

#include "engine/base/strings.h"
#include "engine/device/url_opener.h"
#include "engine/scene/application.h"
#include "engine/storage/crypto.h"

namespace Core::CoreWebUtil {

void OpenEmail(std::string_view address, std::string_view subject, std::string_view body) {
    // Unescaped, an "&" in the subject would begin a new field of the link; "A&B" goes in as
    // "A%26B".
    engine::OpenUrl(Concat("mailto:", address, "?subject=", MakeSafeString(subject), "&body=", MakeSafeString(body)));
}

void OpenWebpage(const std::string& address) {
    engine::OpenUrl(address);
}

void ShowRate() {
    engine::OpenUrl(Concat("market://details?id=", engine::Application::Identifier()));
}

std::string MakeSafeString(std::string_view unSafeString) {
    return engine::EscapeUrl(unSafeString);
}

std::string GetMd5Hash(std::string_view input) {
    return engine::ToHex(engine::Md5(engine::AsBytes(input)));
}

} // namespace Core::CoreWebUtil
