# The web edition: the game compiled to WebAssembly with the web backend,
# and the page around it, as one folder of static files (build/web/page)
# that any static web server can serve, offline included.
#
# Every wait of the game suspends it through Asyncify, so the page stays
# live while the game blocks; the notice pages are packed with the page
# (preloaded into the game's in-memory folder).

set(QBX_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(QBX_WEB_SOURCE ${CMAKE_SOURCE_DIR}/web)
set(QBX_XTERM ${QBX_WEB_SOURCE}/node_modules/@xterm/xterm)
if(NOT EXISTS ${QBX_XTERM}/lib/xterm.js)
    message(FATAL_ERROR "The page needs the terminal widget from npm: run `npm ci` in web/ first.")
endif()

# The literal converter runs on the build machine: its name has the host's
# suffix, not the ".js" of what Emscripten builds.
if(QBX_GBK_TOOL MATCHES "\\.js$")
    string(REGEX REPLACE "\\.js$" "${CMAKE_HOST_EXECUTABLE_SUFFIX}" QBX_GBK_TOOL "${QBX_GBK_TOOL}")
endif()

# The page is not installed anywhere: its notice pages lie in the game's
# own folder (see the preload below), the first place the game looks.
target_compile_definitions(qbx_core PUBLIC QBX_DATA_FROM_BIN=".")

# The game's end (GameExit) is an exception the entry catches.
target_compile_options(qbx_core PUBLIC -fexceptions)

add_executable(qbx_web src/web_main.cpp src/web_watch.cpp)
qbx_gbk_literals(qbx_web)
target_link_libraries(qbx_web PRIVATE qbx_core)
set_target_properties(qbx_web PROPERTIES
    OUTPUT_NAME qbx SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${QBX_PAGE_DIR})
set(QBX_PAGE_BRIDGE ${CMAKE_SOURCE_DIR}/src/platform/web/page_bridge.js)
set(QBX_VIEWER_BRIDGE ${CMAKE_SOURCE_DIR}/src/platform/web/viewer_bridge.js)
target_link_options(qbx_web PRIVATE
    -fexceptions
    -sASYNCIFY
    "-sASYNCIFY_IMPORTS=[qbx_page_wait_press,qbx_page_read_line,qbx_page_fetch,qbx_viewer_recording_length,qbx_viewer_keys]"
    -sALLOW_MEMORY_GROWTH
    -sENVIRONMENT=web
    "SHELL:--js-library ${QBX_PAGE_BRIDGE}"
    "SHELL:--js-library ${QBX_VIEWER_BRIDGE}"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/strings@/strings")
set_property(TARGET qbx_web APPEND PROPERTY LINK_DEPENDS ${QBX_PAGE_BRIDGE} ${QBX_VIEWER_BRIDGE})
file(GLOB QBX_NOTICE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/strings/*)
set_property(TARGET qbx_web APPEND PROPERTY LINK_DEPENDS ${QBX_NOTICE_FILES})

# The page's own files, and the widget's from npm (with its source map,
# which a browser's developer tools ask for).
file(GLOB QBX_PAGE_FILES CONFIGURE_DEPENDS
    ${QBX_WEB_SOURCE}/*.html ${QBX_WEB_SOURCE}/*.js ${QBX_WEB_SOURCE}/*.css ${QBX_WEB_SOURCE}/*.webmanifest)
# The service worker is written from the finished page (below).
set(QBX_WORKER_TEMPLATE ${QBX_WEB_SOURCE}/service_worker.js)
list(REMOVE_ITEM QBX_PAGE_FILES ${QBX_WORKER_TEMPLATE})
list(APPEND QBX_PAGE_FILES ${QBX_XTERM}/lib/xterm.js ${QBX_XTERM}/lib/xterm.js.map ${QBX_XTERM}/css/xterm.css)
set(QBX_PAGE_COPIES "")
foreach(file ${QBX_PAGE_FILES})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${QBX_PAGE_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${QBX_PAGE_DIR}/${name}
        DEPENDS ${file} VERBATIM)
    list(APPEND QBX_PAGE_COPIES ${QBX_PAGE_DIR}/${name})
endforeach()

# The icons (favicon, installed page) are drawn at build time.
find_program(QBX_NODE NAMES node nodejs REQUIRED)
set(QBX_ICON_TOOL ${CMAKE_SOURCE_DIR}/tools/page_icons/page_icons.mjs)
set(QBX_ICONS ${QBX_PAGE_DIR}/icon.svg ${QBX_PAGE_DIR}/icon-192.png ${QBX_PAGE_DIR}/icon-512.png)
add_custom_command(OUTPUT ${QBX_ICONS}
    COMMAND ${QBX_NODE} ${QBX_ICON_TOOL} ${QBX_PAGE_DIR}
    DEPENDS ${QBX_ICON_TOOL} VERBATIM)

# The worker lists every file of the page with its SHA-256: each build
# that changes a file is a new version the browser installs.
set(QBX_PAGE_TOOLS ${CMAKE_SOURCE_DIR}/tools/page_files)
set(QBX_WORKER ${QBX_PAGE_DIR}/service_worker.js)
add_custom_command(OUTPUT ${QBX_WORKER}
    COMMAND ${QBX_NODE} ${QBX_PAGE_TOOLS}/stamp_worker.mjs ${QBX_WORKER_TEMPLATE} ${QBX_PAGE_DIR}
    DEPENDS ${QBX_PAGE_TOOLS}/stamp_worker.mjs ${QBX_WORKER_TEMPLATE} ${QBX_PAGE_COPIES} ${QBX_ICONS} qbx_web
    VERBATIM)

# Brotli and gzip copies beside the large files, for servers that send them.
set(QBX_PRECOMPRESSED ${CMAKE_BINARY_DIR}/page_precompressed.stamp)
add_custom_command(OUTPUT ${QBX_PRECOMPRESSED}
    COMMAND ${QBX_NODE} ${QBX_PAGE_TOOLS}/precompress.mjs ${QBX_PAGE_DIR} ${QBX_PRECOMPRESSED}
    DEPENDS ${QBX_PAGE_TOOLS}/precompress.mjs ${QBX_WORKER}
    VERBATIM)
add_custom_target(qbx_page ALL DEPENDS ${QBX_PAGE_COPIES} ${QBX_ICONS} ${QBX_WORKER} ${QBX_PRECOMPRESSED})
