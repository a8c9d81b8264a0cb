# What the Windows build takes from Debian's packages; everything links statically.
include(${CMAKE_CURRENT_LIST_DIR}/PortableDependencies.cmake)

# The C run time's POSIX names (localtime_r, 64-bit fseeko) keep the shared code as it is.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00
  _POSIX_THREAD_SAFE_FUNCTIONS _FILE_OFFSET_BITS=64)
add_link_options(-static)

# Every program carries the manifest: UTF-8 as its narrow code page, per-monitor DPI awareness.
enable_language(RC)
set(QV_PROGRAM_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/windows/program.rc)
