#pragma once

#include <mutex>

namespace engine {

/// A shared library that is opened at the first call into it, so that a program that never calls it never loads it,
/// nor the libraries that it needs: the window system's library alone brings some fifty with it, which a headless run
/// never uses. Any thread may call it. The library stays open until the program ends.
class SharedLibrary {
public:
    /// `file` is the library's name as the loader looks it up, such as "libz.so.1"; it lives as long as this.
    constexpr explicit SharedLibrary(const char* file) : m_File(file) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The address of a function of the library. Throws `NotSupportedException` naming the library when it or the
    /// function cannot be found.
    void* Find(const char* function);

private:
    const char* m_File;
    std::once_flag m_Opened;
    void* m_Handle = nullptr;
};

} // namespace engine

/// Defines the function `name`, which its library's header declares, as a call of the one of that name in `library`
/// (a `SharedLibrary`), looked up at the first call. `parameters` and `arguments` are the parenthesised lists.
#define QUOR_FORWARD(library, result, name, parameters, arguments)                                \
    extern "C" result name parameters {                                                           \
        static const auto quorForwarded = reinterpret_cast<decltype(&name)>(library.Find(#name)); \
        return quorForwarded arguments;                                                           \
    }
