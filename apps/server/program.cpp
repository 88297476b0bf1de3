/*
 * Reads the command line, builds a `Backend` from it and serves until `Serve` returns. A standard
 * exception on the way is printed to stderr and becomes a failing exit status.
 */
#include "apps/server/program.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/server/backend.h"

namespace server {

int RunProgram(int argc, char** argv) {
    try {
        std::string content;
        std::string data;
        int port = 0;
        bool development = false;
        CLI::App app("Quor's local backend. It listens on loopback only.");
        app.add_option("--content", content, "The folder that quor-content built")->required();
        app.add_option("--data", data, "The folder for the accounts, control.json and settings.json")->required();
        app.add_option("--port", port, "By default the last run's, or else a free one")->check(CLI::Range(0, 65535));
        app.add_flag("--development", development, "Answers the development commands, which move any account's state");
        // Returns from the function by itself for `--help` or a bad option, with CLI11's exit
        // code, so no backend is built then.
        CLI11_PARSE(app, argc, argv);

        Backend(content, data, development).Serve(port);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "quor-server: {}\n", error.what());
        return EXIT_FAILURE;
    }
}

} // namespace server
