#pragma once

#include "engine/base/object.h"

/// The service that sets a battle up, as the content manager asks it at the start of each change to a battle (it
/// finds the oldest service that implements this): whether the battle may download whatever it asks for, or only what
/// the streaming catalogue allows. Without such a service, it may.
class IBattleDownloads : public virtual Object {
public:
    virtual bool MayDownloadFreely() const = 0;
};
