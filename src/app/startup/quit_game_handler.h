#pragma once

#include "core/localization/loc_util.h"
#include "engine/scene/behaviour.h"

/// Asks the player before the application quits.
class QuitGameHandler : public engine::Behaviour {
    QUOR_TYPE(QuitGameHandler);

public:
    void Quit() const;
    static void QuitGame();

private:
    LocString m_Title;
    LocString m_Accept;
    LocString m_Reject;
    LocString m_Message;
};
