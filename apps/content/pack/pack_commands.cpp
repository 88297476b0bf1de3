#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/content/pack/packer.h"
#include "apps/content/subcommand.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"

namespace packer {

/// `build` and `validate`.
class PackCommands : public ContentSubcommand {
public:
    void AddTo(CLI::App& app) override {
        CLI::App* build = app.add_subcommand("build", "Check the sources and pack them");
        build->add_option("SOURCE_DIR", m_Source, "The source folder")->required();
        build->add_option("OUT_DIR", m_Output, "Where the host's and the package's files go")->required();
        build->callback([this] {
            const PackReport report = Build(m_Source, m_Output);
            PrintFaults(report);
            fmt::print("{} files written\n", report.Written.size());
        });

        CLI::App* validate = app.add_subcommand("validate", "Check the sources, and write nothing");
        validate->add_option("SOURCE_DIR", m_Source, "The source folder")->required();
        validate->callback([this] { PrintFaults(Validate(m_Source)); });
    }

private:
    static void PrintFaults(const PackReport& report) {
        for (const std::string& warning : report.Warnings) fmt::print(stderr, "warning: {}\n", warning);
        for (const std::string& error : report.Errors) fmt::print(stderr, "error: {}\n", error);
        if (!report.Errors.empty()) throw engine::Exception(fmt::format("{} errors", report.Errors.size()));
    }

    std::string m_Source;
    std::string m_Output;
};

} // namespace packer

QUOR_REGISTER(packer::PackCommands) {}
