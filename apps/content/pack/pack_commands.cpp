/*
 * Gives the content program its subcommands for packing and checking, which hand the folders to
 * Build or Validate and print the report. CLI11 fills the bound members before it runs a callback,
 * and the callbacks capture `this`, so the object must outlive the parsing.
 */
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
        app.footer(
            "Tables: SOURCE_DIR/tables/Base holds the workbooks, each an .xlsx file or a folder of CSV sheets, and\n"
            "SOURCE_DIR/tables/Variants the changes of each data variant. Every table is imported and validated for\n"
            "every variant, and becomes part of that variant's data bundle and server JSON. Errors name the sheet,\n"
            "row, column and cell, and leave the previous output as it was. See docs/content.md.");

        CLI::App* build = app.add_subcommand("build", "Check the sources and pack them");
        build->add_option("SOURCE_DIR", m_Source, "The source folder")->required();
        build->add_option("OUT_DIR", m_Output, "Where the host's and the package's files go")->required();
        build->callback([this] {
            const PackReport report = Build(m_Source, m_Output);
            PrintFaults(report);
            // Counts files that were new or changed, so 0 is normal when the sources are as the
            // last build left them.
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
        // Warnings alone let a command succeed. With errors it ends in an exception once all are
        // printed, and `build` does not get to its count of files.
        if (!report.Errors.empty()) throw engine::Exception(fmt::format("{} errors", report.Errors.size()));
    }

    std::string m_Source;
    std::string m_Output;
};

} // namespace packer

QUOR_REGISTER(packer::PackCommands) {}
