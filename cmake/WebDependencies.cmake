# The web build (Debian's emscripten): stb and the JSON library as the Windows build takes them,
# threads for the mixer's streaming thread, the program's main on a thread of its own so that it
# may block. Its programs run under node on the host's own files, or with QV_WEB_PAGE the player
# is built for the page (the web backend, the game and saves in the browser's file system).
include(${CMAKE_CURRENT_LIST_DIR}/PortableDependencies.cmake)
option(QV_WEB_PAGE "Build the player for the browser's page instead of node" OFF)

# Debian's node 20 fetches by itself unless told not to, which emscripten's loader mistakes for a
# browser.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
add_compile_options(-pthread)
add_link_options(-pthread -sPROXY_TO_PTHREAD -sPTHREAD_POOL_SIZE=8 -sINITIAL_MEMORY=268435456
  -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2147483648 -sDEFAULT_PTHREAD_STACK_SIZE=8388608
  -Wno-pthreads-mem-growth)
if(QV_WEB_PAGE)
  add_link_options(-sENVIRONMENT=web,worker -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/BACKENDS/web/page/pre.js")
else()
  add_link_options(-sENVIRONMENT=node,worker -sEXIT_RUNTIME=1 -sNODERAWFS=1
    "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/web/node-environment.js")
endif()
