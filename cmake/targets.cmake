# The sources of a target are compiled anew when the code's profile changes (see toolchain.cmake), which the build
# would not otherwise know it reads.
function(quor_profiled target)
    if(QUOR_CODE_PROFILE_DEPENDS)
        get_target_property(sources ${target} SOURCES)
        set_property(SOURCE ${sources} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
            "${QUOR_CODE_PROFILE_DEPENDS}")
    endif()
endfunction()

# A target that only owns a precompiled header, for others to reuse.
function(quor_precompiled_header name)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/${name}.cpp" CONTENT "")
    add_library(${name} OBJECT "${PROJECT_BINARY_DIR}/${name}.cpp")
    target_link_libraries(${name} PRIVATE libraries)
    target_precompile_headers(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/system_headers.h" ${ARGN})
    quor_profiled(${name})
endfunction()

quor_precompiled_header(system-headers)

# An object library of every source below a folder, but for a program's main.cpp.
function(quor_objects name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} OBJECT "${PROJECT_BINARY_DIR}/system-headers.cpp" ${sources})
    target_link_libraries(${name} PRIVATE libraries)
    target_precompile_headers(${name} REUSE_FROM system-headers)
    quor_profiled(${name})
endfunction()

# A program. Programs differ only in src/build_config.cpp, so another flavour is a re-link.
function(quor_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "EDITOR;LINK_TIME" "FLAVOUR;HEADERS" "SOURCES;OBJECTS;ORDER")
    list(GET arg_SOURCES 0 first)
    get_filename_component(first "${first}" ABSOLUTE)
    if(NOT EXISTS "${first}")
        return()
    endif()
    if(NOT arg_FLAVOUR)
        set(arg_FLAVOUR Tavorin)
    endif()
    if(NOT arg_HEADERS)
        set(arg_HEADERS system-headers)
    endif()

    add_library(${name}-config OBJECT "${PROJECT_SOURCE_DIR}/src/build_config.cpp")
    target_include_directories(${name}-config PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_compile_definitions(${name}-config PRIVATE
        QUOR_RELEASE=$<BOOL:${QUOR_RELEASE}> QUOR_EDITOR=$<BOOL:${arg_EDITOR}> QUOR_FLAVOUR=${arg_FLAVOUR})

    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${name}-config ${arg_OBJECTS} libraries)
    target_precompile_headers(${name} REUSE_FROM ${arg_HEADERS})
    quor_profiled(${name}-config)
    quor_profiled(${name})
    # Lists of functions to put first, as scripts/frame-order and scripts/launch-order write them, joined in the order
    # given: a name that two lists hold takes its place in the first. Names that the code no longer has are passed
    # over, so a list that lags behind the code only orders less of it.
    # The instrumented build links every program by LLD, as mold crashes on the content packer.
    if((arg_ORDER OR arg_LINK_TIME OR QUOR_PROFILE_TRAINING) AND QUOR_ORDERING_LINKER)
        target_link_options(${name} PRIVATE "--ld-path=${QUOR_ORDERING_LINKER}")
    endif()
    if(arg_ORDER AND QUOR_ORDERING_LINKER)
        list(TRANSFORM arg_ORDER PREPEND "${PROJECT_SOURCE_DIR}/")
        set(order "${CMAKE_CURRENT_BINARY_DIR}/${name}-order.txt")
        add_custom_command(OUTPUT "${order}" COMMAND "${CMAKE_COMMAND}" -E cat ${arg_ORDER} > "${order}"
            DEPENDS ${arg_ORDER} VERBATIM)
        add_custom_target(${name}-order DEPENDS "${order}")
        add_dependencies(${name} ${name}-order)
        target_link_options(${name} PRIVATE "LINKER:--symbol-ordering-file=${order}" LINKER:--no-warn-symbol-ordering)
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${order}")
    endif()
    # Optimised as a whole from the objects' intermediate form (see toolchain.cmake), by LLD. The work on each file is
    # kept between links, so a link after a change to a few files redoes only what their changes reach.
    if(arg_LINK_TIME AND QUOR_RELEASE AND NOT QUOR_SANITIZERS AND QUOR_ORDERING_LINKER)
        target_link_options(${name} PRIVATE -flto=thin LINKER:--fat-lto-objects
            "LINKER:--thinlto-cache-dir=${PROJECT_BINARY_DIR}/link-time-cache"
            "LINKER:--thinlto-cache-policy=cache_size_bytes=1g")
    endif()
endfunction()
