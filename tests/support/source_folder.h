#pragma once

#include <map>
#include <string>

#include "apps/content/pack/packer.h"
#include "support/scripted_server.h"
#include "support/temp_folder.h"

namespace test {

/// A small source tree of a test's own, and the folder that it is packed into.
class SourceFolder {
public:
    /// Contents by path, such as "content/ui/bundle.json".
    using Files = std::map<std::string, std::string>;

    explicit SourceFolder(const Files& files = {});

    void Write(const Files& files) const;
    packer::PackReport Build() const { return packer::Build(Source(), Output()); }
    /// Throws when the build has errors.
    packer::PackReport MustBuild() const;

    std::filesystem::path Source() const { return m_Folder / "source"; }
    std::filesystem::path Output() const { return m_Folder / "output"; }
    /// The file of one of the content manager's bundles.
    std::filesystem::path ContentBundle(const std::string& name) const;
    /// Serves the packed bundles, so that the server's root is the location of both managers.
    ScriptedServer::Handler Host() const;

private:
    TempFolder m_Folder;
};

/// The text of an SVG of one colour. `attributes` go on its root.
std::string PlainSvg(int width, int height, std::string_view color = "#ff0000", std::string_view attributes = {});

} // namespace test
