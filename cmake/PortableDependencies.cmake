# What the cross builds (Windows, the web) take from Debian's packages: stb (Ogg decoding, PNG
# files, glyphs on the web) and the header-only JSON library, each seen through a folder that holds
# nothing else, so that no header of the build machine's own C library reaches the cross compiler.
set(QV_STB_DIR /usr/include/stb CACHE PATH "Debian's libstb-dev headers")
set(QV_JSON_DIR /usr/include/nlohmann CACHE PATH "Debian's nlohmann-json3-dev headers")
foreach(header stb_vorbis.h stb_image.h stb_image_write.h stb_truetype.h)
  if(NOT EXISTS ${QV_STB_DIR}/${header})
    message(FATAL_ERROR "${QV_STB_DIR}/${header} is missing: install libstb-dev")
  endif()
endforeach()
if(NOT EXISTS ${QV_JSON_DIR}/json.hpp)
  message(FATAL_ERROR "${QV_JSON_DIR}/json.hpp is missing: install nlohmann-json3-dev")
endif()

add_library(qvstb INTERFACE)
target_include_directories(qvstb SYSTEM INTERFACE ${QV_STB_DIR})

set(json_include ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${json_include})
file(CREATE_LINK ${QV_JSON_DIR} ${json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${json_include})

