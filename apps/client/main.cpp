/*
 * Starts the game from the command line. main fills Arguments through CLI11 and hands them to
 * Play, which loads the settings, opens the profile, builds the host and runs it with the loading
 * of the first scene as a callback. Exceptions that reach main as std::exception become one line
 * on stderr and a failing exit code.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <CLI/CLI.hpp>

#include "engine/assets/scene_loader.h"
#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/host/host.h"
#include "engine/host/scenario.h"
#include "engine/storage/profile.h"
#include "engine/storage/settings.h"

namespace {

constexpr std::string_view FirstScene = "Startup";

struct Arguments {
    std::string Settings;
    std::string Profile;
    std::string Scenario;
    std::string PlayTest;
    bool Headless = false;
};

void LoadFirstScene(std::string_view scene) {
    if (!engine::LoadScene(scene)) {
        throw engine::IOException("The game's content is missing or damaged; building the `content` target makes it");
    }
}

int Play(const Arguments& arguments) {
    engine::Settings::Load(arguments.Settings);
    // The host gets a bare pointer to this scenario, so it is declared before the host and
    // destroyed after it. Without --scenario it stays empty and Script is null.
    std::optional<engine::Scenario> scenario;
    if (!arguments.Scenario.empty()) scenario.emplace(arguments.Scenario, engine::ReadTextFile(arguments.Scenario));
    engine::Profile::Open(arguments.Profile.empty() ? engine::Profile::DefaultFolder()
                                                    : std::filesystem::path(arguments.Profile));

    engine::Host host({.Title = "Quor", .Headless = arguments.Headless, .Script = scenario ? &*scenario : nullptr});
    const std::string firstScene = arguments.PlayTest.empty() ? std::string(FirstScene) : arguments.PlayTest;
    // The callback refers to firstScene, which therefore has to live until Run returns.
    const int exitCode = host.Run([&firstScene] { LoadFirstScene(firstScene); });
    engine::Profile::Close();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    try {
        Arguments arguments;
        CLI::App app("Quor, the game");
        app.add_option("--settings", arguments.Settings, "The settings file that names the servers")->required();
        app.add_option("--profile", arguments.Profile, "The folder for saved state; by default under the XDG folders");
        app.add_flag("--headless", arguments.Headless, "Run without a window or sound");
        app.add_option("--scenario", arguments.Scenario, "A file of commands that drives the game");
        app.add_option("--play-test", arguments.PlayTest,
                       "A play-test scene to start in, which sets up its test and then starts the game");
        // The macro returns from main by itself when parsing fails or help is asked for, so Play
        // sees only arguments that parsed.
        CLI11_PARSE(app, argc, argv);
        return Play(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quor: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
