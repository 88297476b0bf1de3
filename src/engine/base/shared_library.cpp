#include "engine/base/shared_library.h"

#include <dlfcn.h>

#include <fmt/format.h>

#include "engine/base/exception.h"

namespace engine {

void* SharedLibrary::Find(const char* function) {
    std::call_once(m_Opened, [this] { m_Handle = dlopen(m_File, RTLD_NOW | RTLD_LOCAL); });
    if (!m_Handle) throw NotSupportedException(fmt::format("The library {} cannot be loaded", m_File));
    void* const address = dlsym(m_Handle, function);
    if (!address) throw NotSupportedException(fmt::format("The library {} has no function {}", m_File, function));
    return address;
}

} // namespace engine
