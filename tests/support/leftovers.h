#pragma once

#include <filesystem>
#include <string>

namespace test {

/// Unloads the scenes and destroys the objects kept across them, the newest first, so that what a later object leans on
/// as it goes (the clock, the menus) is still there. For a fixture whose tests build a world that the next test in the
/// same process must not meet.
void DestroyAllObjects();

/// Installs the package in `folder` while it lives, and the one before again as it goes: a later test in the process
/// would otherwise look for its built-in assets in a folder that was removed.
class InstalledPackage {
public:
    explicit InstalledPackage(std::filesystem::path folder);
    ~InstalledPackage();
    InstalledPackage(const InstalledPackage&) = delete;
    InstalledPackage& operator=(const InstalledPackage&) = delete;

private:
    std::string m_Before;
};

} // namespace test
