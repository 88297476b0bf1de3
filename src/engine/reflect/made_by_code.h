#pragma once

namespace engine {

/// On a component class: the code adds it wherever one is needed, and content never names it. The content tool's
/// list of kinds that no content uses leaves such a class out.
struct MadeByCode {};

} // namespace engine
