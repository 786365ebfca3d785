# The game's sources and the backends': one list for the game and one per
# backend, and the one choice of the backend by the system the build is
# for. Nothing else in the build names a backend's files; the program
# reaches its backend through platform/program_console.h, which each native
# backend defines, and the web edition through its own entry (web_main.cpp).
set(QBX_SRC ${CMAKE_SOURCE_DIR}/src)

# One list per backend, each its folders under platform/.
file(GLOB QBX_ANSI_SOURCES CONFIGURE_DEPENDS ${QBX_SRC}/platform/ansi/*.cpp)
file(GLOB QBX_POSIX_SOURCES CONFIGURE_DEPENDS ${QBX_SRC}/platform/posix/*.cpp)
file(GLOB QBX_WINDOWS_SOURCES CONFIGURE_DEPENDS ${QBX_SRC}/platform/windows/*.cpp)
file(GLOB QBX_WEB_SOURCES CONFIGURE_DEPENDS ${QBX_SRC}/platform/web/*.cpp)

# The game and what every backend shares (platform/'s own files, the
# replayed sessions): everything else but the programs' entry points.
file(GLOB_RECURSE QBX_GAME_SOURCES CONFIGURE_DEPENDS ${QBX_SRC}/*.cpp)
list(REMOVE_ITEM QBX_GAME_SOURCES ${QBX_SRC}/main.cpp ${QBX_SRC}/web_main.cpp ${QBX_SRC}/web_watch.cpp
    ${QBX_ANSI_SOURCES} ${QBX_POSIX_SOURCES} ${QBX_WINDOWS_SOURCES} ${QBX_WEB_SOURCES})

# A POSIX terminal: the ANSI painter on the terminal's own encoding.
set(QBX_BACKEND_SOURCES_posix ${QBX_POSIX_SOURCES} ${QBX_ANSI_SOURCES})
set(QBX_BACKEND_SOURCES_windows ${QBX_WINDOWS_SOURCES})
# The page runs on Emscripten's POSIX system: the POSIX backend's files,
# paths and conversions, with the page's terminal in place of the POSIX one
# (which the linker then leaves out).
set(QBX_BACKEND_SOURCES_web ${QBX_WEB_SOURCES} ${QBX_POSIX_SOURCES} ${QBX_ANSI_SOURCES})

if(EMSCRIPTEN)
    set(QBX_BACKEND web)
elseif(WIN32)
    set(QBX_BACKEND windows)
else()
    set(QBX_BACKEND posix)
endif()
set(QBX_BACKEND_SOURCES ${QBX_BACKEND_SOURCES_${QBX_BACKEND}})

# What the chosen backend needs of the system to link.
function(qbx_link_backend target)
    if(QBX_BACKEND STREQUAL windows)
        # System libraries beyond the default ones (timer resolution, the
        # message box, the browser, the fonts' glyphs), and <windows.h>
        # without its min/max macros and rarely used parts.
        target_link_libraries(${target} PUBLIC winmm user32 shell32 gdi32)
        target_compile_definitions(${target} PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
    else()
        # POSIX converts with iconv: part of the C library on glibc and the
        # BSDs, its own library on macOS.
        find_package(Iconv REQUIRED)
        target_link_libraries(${target} PUBLIC Iconv::Iconv)
    endif()
endfunction()
