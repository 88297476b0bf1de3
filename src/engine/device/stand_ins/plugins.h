#pragma once

#include "engine/device/java_bridge.h"

// The desktop's stand-ins for the Java plug-ins that the game ships with on a phone.
namespace engine {

/// The streaming service's entry object. It signs in the one local profile of the open `Profile`, answers from the
/// worker thread, shows no button or menu, and calls everything that needs the real service unavailable.
///
/// The settings "serviceProfileId" and "serviceLanguage" name another profile, and give it a language code.
JavaObject MakeServicePlugin(const JavaArguments& arguments);

/// The static methods of the device-facts helper, which read this machine.
JavaObject MakeDeviceFactsHelper();

/// The static methods of the advertising-ID client. A desktop has no such ID, so tracking is always limited.
JavaObject MakeAdvertisingIdClient();

} // namespace engine
