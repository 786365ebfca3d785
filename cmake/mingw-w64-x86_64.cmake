# Cross build of the Windows game from Linux with MinGW-w64 (the POSIX
# threads variant, which has the full C++ thread library).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QBX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QBX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QBX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QBX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QBX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qbx.exe runs on its own: the GCC runtime, libstdc++ and winpthread are
# linked in rather than shipped as DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
