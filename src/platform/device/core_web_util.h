#pragma once

#include <string>
#include <string_view>

/// Hands links to the operating system, which says only whether it took them.
namespace Core::CoreWebUtil {

/// The address is used as it stands. Each is false when the link could not be handed over.
bool OpenEmail(std::string_view address, std::string_view subject, std::string_view body);
bool OpenWebpage(const std::string& address);
/// Opens the link, or tells the player on screen that this device cannot.
void OpenLinkOrSayUnavailable(const std::string& address);
/// The toast that says so, for whatever else this device cannot open.
void SayUnavailable();
/// Opens the game's page in the app store.
void ShowRate();

/// Escapes a text for a URL's query; a space becomes "%20".
std::string MakeSafeString(std::string_view unSafeString);
/// 32 lower-case hexadecimal digits.
std::string GetMd5Hash(std::string_view input);

} // namespace Core::CoreWebUtil
