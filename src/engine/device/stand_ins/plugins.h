#pragma once

#include "engine/device/java_bridge.h"

// The desktop's stand-ins for the Java plug-ins that the game ships with on a phone.
namespace engine {

/// The streaming service's entry object. It signs in the one local profile of the open `Profile`, answers from the
/// worker thread, shows no button or menu, and calls everything that needs the real service unavailable.
///
/// The profile signs in at the identity service that the setting "identityService" names (the local backend's), with
/// a secret of its own, and reports the token that the service gives as its access token: the game server takes the
/// sign-in only with it. Without that setting, or when the service does not give one, the token is empty.
///
/// The settings "serviceProfileId" and "serviceLanguage" name another profile, and give it a language code;
/// "serviceProfileSecret" gives it its secret.
JavaObject MakeServicePlugin(const JavaArguments& arguments);

/// The static methods of the device-facts helper, which read this machine.
JavaObject MakeDeviceFactsHelper();

/// The static methods of the advertising-ID client. A desktop has no such ID, so tracking is always limited.
JavaObject MakeAdvertisingIdClient();

} // namespace engine
