# Cross-builds the native programs for 64-bit ARM Linux with Debian's
# g++-aarch64-linux-gnu. The X11 libraries come from Debian's multiarch
# :arm64 packages, in /usr/lib/aarch64-linux-gnu, which CMake finds from the
# compiler's own library folders: no sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
