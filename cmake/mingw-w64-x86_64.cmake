# Cross-builds vorn for 64-bit Windows with Debian's MinGW-w64 compilers (the posix thread model,
# which std::thread needs). Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# -DVORN_UI=OFF. The programs are linked statically, so that they need no DLL beside them; the
# window program's build (scripts/build-windows) links them against Qt's DLLs instead.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(vorn_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${vorn_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${vorn_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${vorn_mingw}-windres)

# Libraries built for Windows outside the system (Qt, by scripts/build-windows) are found in the
# prefixes CMAKE_PREFIX_PATH names.
set(CMAKE_FIND_ROOT_PATH /usr/${vorn_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config would otherwise offer the build machine's Linux libraries (Tesseract's among them).
set(ENV{PKG_CONFIG_LIBDIR} /usr/${vorn_mingw}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Tests and helper programs built here run under Wine on the build machine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
