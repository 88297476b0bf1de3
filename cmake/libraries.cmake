find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# Time zones, over the system's tzdata.
find_package(date REQUIRED)

pkg_check_modules(LIBRARIES REQUIRED IMPORTED_TARGET
    sdl2 SDL2_image glesv2 freetype2 raqm harfbuzz fribidi icu-uc fmt libcurl openssl sqlite3 libzip pugixml imgui stb
    cpp-httplib)

# Everything is compiled with the same flags, so that one precompiled header serves all targets.
# Bullet's collision world (without its dynamics) and Recast and Detour have no pkg-config file that fits.
find_path(BULLET_INCLUDE_DIR btBulletCollisionCommon.h PATH_SUFFIXES bullet REQUIRED)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(BULLET_COLLISION_LIBRARY BulletCollision REQUIRED)
find_library(BULLET_MATH_LIBRARY LinearMath REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)

# The window, sound and drawing libraries are opened at the first call into them (engine/base/shared_library.h): a
# program that never opens a window, plays a sound or draws a picture does not load them, nor the fifty libraries that
# they bring with them. Their headers are used as before.
get_target_property(LINKED_LIBRARIES PkgConfig::LIBRARIES INTERFACE_LINK_LIBRARIES)
list(FILTER LINKED_LIBRARIES EXCLUDE REGEX "/lib(SDL2|SDL2_image|GLESv2)\\.so$")
set_target_properties(PkgConfig::LIBRARIES PROPERTIES INTERFACE_LINK_LIBRARIES "${LINKED_LIBRARIES}")

add_library(libraries INTERFACE)
# Model import, for the authoring tool; Debian ships it as a library.
find_library(TINYGLTF_LIBRARY tinygltf REQUIRED)
target_link_libraries(libraries INTERFACE PkgConfig::LIBRARIES Threads::Threads date::date-tz ${CMAKE_DL_LIBS}
    ${BULLET_COLLISION_LIBRARY} ${BULLET_MATH_LIBRARY} ${RECAST_LIBRARY} ${DETOUR_LIBRARY} ${TINYGLTF_LIBRARY})
target_include_directories(libraries SYSTEM INTERFACE "${BULLET_INCLUDE_DIR}" "${RECAST_INCLUDE_DIR}")
target_include_directories(libraries INTERFACE
    "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}")
target_compile_definitions(libraries INTERFACE GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)
