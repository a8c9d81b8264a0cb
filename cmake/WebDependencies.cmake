# The web build (Debian's emscripten): stb and the JSON library as the Windows build takes them,
# threads for the mixer's streaming thread, and programs that run under node on the host's own
# files, the program's main on a thread of its own so that it may block.
include(${CMAKE_CURRENT_LIST_DIR}/PortableDependencies.cmake)

# Debian's node 20 fetches by itself unless told not to, which emscripten's loader mistakes for a
# browser.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
add_compile_options(-pthread)
add_link_options(-pthread -sPROXY_TO_PTHREAD -sPTHREAD_POOL_SIZE=8 -sEXIT_RUNTIME=1
  -sNODERAWFS=1 -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2147483648
  -sDEFAULT_PTHREAD_STACK_SIZE=8388608 -sENVIRONMENT=node,worker -Wno-pthreads-mem-growth)
add_link_options("SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/web/node-environment.js")
