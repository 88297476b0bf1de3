/*
 * Puts the manifest subcommand on the command line. AddTo binds the arguments to fields and sets
 * Run as the callback, so Run starts once CLI11 has parsed and checked them. It reads the package
 * object from its source text and passes the tags on to AndroidManifestGenerator. What it throws
 * leaves through the parse call in main.
 */
#include <CLI/CLI.hpp>

#include "apps/content/manifest/android_manifest.h"
#include "apps/content/pack/source_text.h"
#include "apps/content/subcommand.h"
#include "engine/base/files.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"

/// `manifest`: brings a project's Android manifest in line with one package.
class ManifestCommand : public ContentSubcommand {
public:
    void AddTo(CLI::App& app) override {
        CLI::App* command =
            app.add_subcommand("manifest", "Add a package's entries to the Android manifest, or remove them");
        command->add_option("ACTION", m_Action, "What to do")->required()->check(CLI::IsMember({"add", "remove"}));
        command->add_option("PACKAGE", m_Package, "The package's .asset file")->required();
        command->add_option("--project", m_Project,
                            "The folder that holds Assets/Plugins/Android; by default this one");
        command->callback([this] { Run(); });
    }

private:
    void Run() const {
        using namespace MasterHarnvik::Configs;
        const engine::Json source = packer::ParseSource(engine::ReadTextFile(m_Package));
        const auto package = Cast<PackageConfigSO>(
            engine::ReadObject(source, TypeOf<PackageConfigSO>(), engine::ReadOptions::Authored()));
        // IsMember lets through just add and remove, so anything but add means removal here. The
        // package is named after its file without folder and extension: a/Ads.asset gives Ads.
        AndroidManifestGenerator::Generate(m_Action == "add", package->GetAndroidTags(),
                                           std::filesystem::path(m_Package).stem().string(), m_Project);
    }

    std::string m_Action;
    std::string m_Package;
    std::string m_Project = ".";
};

QUOR_REGISTER(ManifestCommand) {}
