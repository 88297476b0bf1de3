#include "support/temp_folder.h"

#include <cstdlib>

#include "engine/base/exception.h"

TempFolder::TempFolder() {
    std::string name = std::filesystem::temp_directory_path() / "quor-test-XXXXXX";
    if (!mkdtemp(name.data())) throw engine::IOException("Cannot make the folder " + name);
    m_Path = name;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}
