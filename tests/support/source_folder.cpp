/*
 * Writes a test's source files into a temporary folder, has the packer build them into a sibling
 * folder, and serves the result through a `ScriptedServer` handler. `Host` needs a build before it
 * finds any files.
 */
#include "support/source_folder.h"

#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"

namespace test {

SourceFolder::SourceFolder(const Files& files) {
    std::filesystem::create_directories(Source());
    Write(files);
}

// Adds to the tree or overwrites the paths given; files written earlier under other paths stay.
void SourceFolder::Write(const Files& files) const {
    for (const auto& [path, contents] : files) engine::WriteFileAtomic(Source() / path, contents);
}

packer::PackReport SourceFolder::MustBuild() const {
    packer::PackReport report = Build();
    if (!report.Errors.empty()) throw engine::FormatException(engine::Join("\n", report.Errors));
    return report;
}

std::filesystem::path SourceFolder::ContentBundle(const std::string& name) const {
    return Output() / "host/Android/AndroidContentABM" / name;
}

ScriptedServer::Handler SourceFolder::Host() const {
    // The root is copied, but the files are read on each request, so a later build is served
    // without a new handler. The folder must still exist by then. A path that is not a regular
    // file gives a 404.
    return [root = (Output() / "host").string()](const ScriptedServer::Request& request) -> ScriptedServer::Reply {
        if (!std::filesystem::is_regular_file(root + request.Path)) return {.Status = 404};
        return {.Body = engine::ReadTextFile(root + request.Path)};
    };
}

std::string PlainSvg(int width, int height, std::string_view color, std::string_view attributes) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" {3}>)"
                       R"(<rect width="{0}" height="{1}" fill="{2}"/></svg>)",
                       width, height, color, attributes);
}

} // namespace test
