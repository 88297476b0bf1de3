#pragma once

#include <span>

#include "engine/base/ref.h"

namespace TutSuite {

class ITutorialToken;

/// Grants tutorial tokens. The account's inventory and the offline queue take them from the message; a token that the
/// tutorial manager finds owned already is not sent again.
struct Utility {
    static void GiveToken(const Ref<ITutorialToken>& token, bool interrupt);
    /// One message for all that are not owned yet, or none.
    static void GiveTokens(std::span<const Ref<ITutorialToken>> tokens, bool interrupt);
};

} // namespace TutSuite
