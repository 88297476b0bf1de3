find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LIBRARIES REQUIRED IMPORTED_TARGET
    sdl2 SDL2_image glesv2 freetype2 raqm harfbuzz fribidi icu-uc fmt libcurl openssl sqlite3 libzip pugixml imgui stb
    cpp-httplib)

# Everything is compiled with the same flags, so that one precompiled header serves all targets.
add_library(libraries INTERFACE)
# Model import, for the authoring tool; Debian ships it as a library.
find_library(TINYGLTF_LIBRARY tinygltf REQUIRED)
target_link_libraries(libraries INTERFACE PkgConfig::LIBRARIES Threads::Threads ${TINYGLTF_LIBRARY})
target_include_directories(libraries INTERFACE
    "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}")
target_compile_definitions(libraries INTERFACE GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)
