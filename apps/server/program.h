#pragma once

namespace server {

/// The whole of `quor-server`, apart from `main` so that the test program can act as it.
int RunProgram(int argc, char** argv);

} // namespace server
