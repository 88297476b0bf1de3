#pragma once

#include "core/services/director.h"
#include "platform/tavorin/tavorin_message.h"

/// The game's reactions to the streaming service: it follows the profile's language, shows the access button on the
/// menus that want it, and links the account anew when another profile takes over.
class QuorTavorinEventDirector : public IDirector {
public:
    void OnCreate() override;
    void OnDestroy() override;

    static void SetupLanguage(std::string_view languageCode);
    static void HandleTavorinToggleButton();
    static bool ShouldShowButtonForCurrentTopMenu();
    static void OnUserChange(bool isFirstLogin);
};
