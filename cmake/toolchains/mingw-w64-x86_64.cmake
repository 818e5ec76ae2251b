# Cross-building the Windows programs with Debian's MinGW-w64 compilers (x86_64, 64-bit Windows).
#
# The "posix" flavour of the compiler is used: its libstdc++ is built on winpthreads and has
# std::thread, std::mutex and std::condition_variable. The "win32" flavour of GCC 12 leaves them
# out (they came to that thread model only with GCC 13), so any code using them would not build.
# The runtime is linked statically, winpthreads included: the .exe files run on a bare Windows
# (or Wine) without libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LEDSIGN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LEDSIGN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LEDSIGN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LEDSIGN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LEDSIGN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# printf and friends as C99 has them (%zu, %lld), from MinGW's own implementation rather than
# the old msvcrt.dll's, which knows neither and which -Wformat checks against otherwise.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The test programs run here under Wine; CTest starts each through it.
find_program(LEDSIGN_WINE NAMES wine wine64)
if(LEDSIGN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${LEDSIGN_WINE}")
endif()
