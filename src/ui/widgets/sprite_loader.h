#pragma once

#include <string>

#include "engine/base/object.h"

/// Shows one sprite at a time, by name.
class ISpriteLoader : public virtual Object {
public:
    virtual void SetSprite(const std::string& spriteName) = 0;
    virtual void UnloadSprite() = 0;
};
