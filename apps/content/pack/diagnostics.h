#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace packer {

/// The faults of one run, as "file: message", each once and in the order they were found.
class Diagnostics {
public:
    /// `note` follows the message, but does not make it another fault.
    void Error(std::string_view file, std::string_view message, std::string_view note = {});
    void Warning(std::string_view file, std::string_view message);

    bool HasErrors() const { return !m_Errors.empty(); }
    const std::vector<std::string>& Errors() const { return m_Errors; }
    const std::vector<std::string>& Warnings() const { return m_Warnings; }

    /// Runs `step`, and turns an exception into an error of the file. False when there was one.
    template <class Step>
    bool Try(std::string_view file, Step step) {
        try {
            step();
            return true;
        } catch (const std::exception& error) {
            Error(file, error.what());
            return false;
        }
    }

private:
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Warnings;
    std::set<std::string> m_Seen;
};

} // namespace packer
