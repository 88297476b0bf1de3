/*
 * Builds URLs from addresses and texts and passes them to the engine's opener. The opener's answer
 * either goes back to the caller or decides whether a toast appears.
 */
#include "platform/device/core_web_util.h"

#include "core/localization/loc_util.h"
#include "engine/base/strings.h"
#include "engine/device/url_opener.h"
#include "engine/scene/application.h"
#include "engine/storage/crypto.h"
#include "ui/toasts/toast_overlay_menu.h"

namespace Core::CoreWebUtil {

bool OpenEmail(std::string_view address, std::string_view subject, std::string_view body) {
    // Subject and body are escaped, so that an "&" in either cannot start a new parameter; the
    // address goes in unescaped.
    return engine::OpenUrl(
        Concat("mailto:", address, "?subject=", MakeSafeString(subject), "&body=", MakeSafeString(body)));
}

bool OpenWebpage(const std::string& address) {
    return engine::OpenUrl(address);
}

void OpenLinkOrSayUnavailable(const std::string& address) {
    // An empty address skips the opener and goes straight to the toast.
    if (address.empty() || !OpenWebpage(address)) SayUnavailable();
}

void SayUnavailable() {
    ToastOverlayMenu::EnqueueToast(New<RuntimeToast>(LocUtil::Localize("Notice_LinkUnavailable_Title"),
                                                     LocUtil::Localize("Notice_LinkUnavailable_Desc"), 3.0f));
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
