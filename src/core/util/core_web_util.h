#pragma once

#include <string>
#include <string_view>

/// Hands links to the operating system, which reports nothing back.
namespace Core::CoreWebUtil {

/// The address is used as it stands.
void OpenEmail(std::string_view address, std::string_view subject, std::string_view body);
void OpenWebpage(const std::string& address);
/// Opens the game's page in the app store.
void ShowRate();

/// Escapes a text for a URL's query; a space becomes "%20".
std::string MakeSafeString(std::string_view unSafeString);
/// 32 lower-case hexadecimal digits.
std::string GetMd5Hash(std::string_view input);

} // namespace Core::CoreWebUtil
