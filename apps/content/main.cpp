/*
 * Finds the ContentSubcommand types that can be created in the reflection table, lets each add
 * itself to the CLI11 app, and then parses, which runs the chosen one.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/content/subcommand.h"
#include "engine/reflect/type.h"

int main(int argc, char** argv) {
    CLI::App app("Imports, checks and packs Quor's content.");
    app.require_subcommand(1);
    try {
        // Kept until parse has returned, because a subcommand's callback may point back at its
        // object.
        std::vector<Ref<ContentSubcommand>> commands;
        for (const engine::Type* type : engine::TypeTable::All()) {
            if (!type->IsA<ContentSubcommand>() || !type->CanCreate()) continue;
            commands.push_back(Cast<ContentSubcommand>(type->Create()));
            commands.back()->AddTo(app);
        }
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quor-content: {}\n", error.what());
        return 1;
    }
}
