# Every game text is GBK at run time, while the sources are UTF-8.
#
# qbx_gbk_literals(TARGET), called beside each target that compiles game
# texts, has the narrow string literals of its sources stored as GBK:
# - GCC and MinGW store them so themselves (-fexec-charset=GBK), MSVC too
#   (/execution-charset:.936): the target gets those flags.
# - Clang stores only UTF-8, so the target compiles generated copies of its
#   sources under src/, tests/ and bench/ whose narrow literals are GBK
#   octal escapes (tools/gbk_literals), and its include folders under them
#   point at the copies of the headers. This happens once the whole project
#   is read, so sources added to the target after the call are converted
#   too; the target's CMake code stays the same for every compiler.

include(CheckCXXSourceCompiles)

# Checked by compiling, so that a cross build (which cannot run what it
# builds) is checked too.
# Quiet: a compiler that cannot is no error, the build converts instead.
function(_qbx_check_gbk_literals flags result)
    string(REPLACE ";" " " CMAKE_REQUIRED_FLAGS "${flags}")
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles([=[
        constexpr char s[] = "我";
        static_assert(sizeof s == 3 && (unsigned char)s[0] == 0xCE && (unsigned char)s[1] == 0xD2, "not GBK");
        int main() { return 0; }
    ]=] ${result})
endfunction()

if(MSVC)
    set(QBX_CHARSET_FLAGS /source-charset:utf-8 /execution-charset:.936)
else()
    set(QBX_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=GBK)
endif()
_qbx_check_gbk_literals("${QBX_CHARSET_FLAGS}" QBX_COMPILER_STORES_GBK)
if(QBX_COMPILER_STORES_GBK)
    message(STATUS "String literals: the compiler stores them as GBK")
    function(qbx_gbk_literals target)
        target_compile_options(${target} PRIVATE ${QBX_CHARSET_FLAGS})
    endfunction()
    return()
endif()

function(qbx_gbk_literals target)
    set_property(GLOBAL APPEND PROPERTY QBX_GBK_TARGETS ${target})
endfunction()

# The converter runs on the build machine: built here, with the build's own
# compiler unless the game is cross-built.
set(QBX_HOST_CXX "" CACHE FILEPATH "C++ compiler for build tools (default: the build's compiler, or the host's when cross-building)")
set(_qbx_tool_source ${PROJECT_SOURCE_DIR}/tools/gbk_literals)
set(_qbx_tool_build ${PROJECT_BINARY_DIR}/tools/gbk_literals)
set(_qbx_tool_args -S ${_qbx_tool_source} -B ${_qbx_tool_build} -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release)
if(QBX_HOST_CXX)
    list(APPEND _qbx_tool_args -DCMAKE_CXX_COMPILER=${QBX_HOST_CXX})
elseif(NOT CMAKE_CROSSCOMPILING)
    list(APPEND _qbx_tool_args -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
endif()
if(CMAKE_MAKE_PROGRAM)
    list(APPEND _qbx_tool_args -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${_qbx_tool_args} RESULT_VARIABLE _qbx_failed OUTPUT_VARIABLE _qbx_log ERROR_VARIABLE _qbx_log)
if(NOT _qbx_failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${_qbx_tool_build}
                    RESULT_VARIABLE _qbx_failed OUTPUT_VARIABLE _qbx_log ERROR_VARIABLE _qbx_log)
endif()
if(_qbx_failed)
    message(FATAL_ERROR "The compiler cannot store string literals as GBK, and the literal converter "
                        "(tools/gbk_literals, needs iconv) does not build:\n${_qbx_log}")
endif()
set(QBX_GBK_TOOL ${_qbx_tool_build}/gbk_literals${CMAKE_EXECUTABLE_SUFFIX})
file(GLOB _qbx_tool_files CONFIGURE_DEPENDS ${_qbx_tool_source}/*)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_qbx_tool_files})
message(STATUS "String literals: the compiler stores UTF-8 only, so the build compiles GBK-escaped copies")

set(QBX_GBK_COPIES ${PROJECT_BINARY_DIR}/gbk)
set(_qbx_literal_roots ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench)

# The copy of `path` when it lies under one of the converted folders, else
# `path` itself.
function(_qbx_copy_path path out)
    set(mapped ${path})
    foreach(root ${_qbx_literal_roots})
        string(FIND "${path}/" "${root}/" at)
        if(at EQUAL 0)
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
            set(mapped ${QBX_GBK_COPIES}/${relative})
        endif()
    endforeach()
    set(${out} ${mapped} PARENT_SCOPE)
endfunction()

# The rule that writes the copy of one source file (once per file).
function(_qbx_copy_rule source)
    _qbx_copy_path(${source} copy)
    get_property(known GLOBAL PROPERTY QBX_GBK_COPY_FILES)
    if(copy STREQUAL source OR copy IN_LIST known)
        return()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    add_custom_command(OUTPUT ${copy}
        COMMAND ${QBX_GBK_TOOL} ${source} ${copy} ${source}
        DEPENDS ${source} ${QBX_GBK_TOOL}
        COMMENT "GBK literals: ${relative}" VERBATIM)
    set_property(GLOBAL APPEND PROPERTY QBX_GBK_COPY_FILES ${copy})
endfunction()

function(_qbx_map_paths target property base)
    get_target_property(paths ${target} ${property})
    if(NOT paths)
        return()
    endif()
    set(mapped "")
    foreach(path ${paths})
        if(path MATCHES "^\\$<")  # generator expressions stay as they are
            list(APPEND mapped ${path})
            continue()
        endif()
        get_filename_component(path ${path} ABSOLUTE BASE_DIR ${base})
        if(property STREQUAL "SOURCES")
            _qbx_copy_rule(${path})
        endif()
        _qbx_copy_path(${path} path)
        list(APPEND mapped ${path})
    endforeach()
    set_property(TARGET ${target} PROPERTY ${property} ${mapped})
endfunction()

function(_qbx_compile_gbk_copies)
    # Headers are included, not listed: every one gets its copy.
    list(TRANSFORM _qbx_literal_roots APPEND /*.h OUTPUT_VARIABLE header_globs)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${header_globs})
    foreach(header ${headers})
        _qbx_copy_rule(${header})
    endforeach()

    get_property(targets GLOBAL PROPERTY QBX_GBK_TARGETS)
    list(REMOVE_DUPLICATES targets)
    foreach(target ${targets})
        get_target_property(base ${target} SOURCE_DIR)
        _qbx_map_paths(${target} INTERFACE_INCLUDE_DIRECTORIES ${base})
        _qbx_map_paths(${target} SOURCES ${base})
        _qbx_map_paths(${target} INCLUDE_DIRECTORIES ${base})
    endforeach()

    get_property(copies GLOBAL PROPERTY QBX_GBK_COPY_FILES)
    add_custom_target(qbx_gbk_copies DEPENDS ${copies})
    foreach(target ${targets})
        add_dependencies(${target} qbx_gbk_copies)
    endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _qbx_compile_gbk_copies)
