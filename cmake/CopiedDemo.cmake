# The demo game of a cross build (Windows, the web) is the one a Linux build made (its tools need
# the build machine's own programs); its archives and its translations are copied into this build
# so that the tests and the package find it in one place.
set(QV_HOST_DEMO "" CACHE PATH "games/demo of a Linux build of this tree")
set(QV_DEMO_ARCHIVES Script.pak System.pak Graphic.pak Bgm.pak Wave.pak)
if(QV_HOST_DEMO)
  list(TRANSFORM QV_DEMO_ARCHIVES PREPEND ${QV_HOST_DEMO}/ OUTPUT_VARIABLE sources)
  add_custom_target(demo_game ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/games/demo
    COMMAND ${CMAKE_COMMAND} -E copy ${sources} ${CMAKE_BINARY_DIR}/games/demo
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${QV_HOST_DEMO}/Translation
            ${CMAKE_BINARY_DIR}/games/demo/Translation
    COMMENT "demo: copying the archives of the Linux build")
else()
  add_custom_target(demo_game)
endif()
