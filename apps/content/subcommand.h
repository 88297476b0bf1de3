#pragma once

#include "engine/base/object.h"

namespace CLI {
class App;
}

/// One or more subcommands of `quor-content`. Every registered subclass is made and asked to add its own.
class ContentSubcommand : public virtual Object {
    QUOR_TYPE(ContentSubcommand);

public:
    /// A callback reports failure by throwing: the message is printed and the exit code is 1. The object outlasts
    /// the callbacks.
    virtual void AddTo(CLI::App& app) = 0;
};
