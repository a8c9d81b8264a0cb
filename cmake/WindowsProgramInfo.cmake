# The icon and version resource of the Windows programs: the project's SVG icon made into an
# .ico at build time (rsvg-convert draws each size, ImageMagick packs them), and a version block
# from the project's version.
find_program(QV_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(QV_IMAGEMAGICK_CONVERT convert REQUIRED)
set(QV_ICON ${CMAKE_BINARY_DIR}/qvplay.ico)
set(QV_ICON_SVG ${PROJECT_SOURCE_DIR}/share/qvplay.svg)
set(icon_pngs)
set(icon_commands)
foreach(size 16 24 32 48 64 256)
  set(png ${CMAKE_BINARY_DIR}/icon/qvplay-${size}.png)
  list(APPEND icon_pngs ${png})
  list(APPEND icon_commands COMMAND ${QV_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QV_ICON_SVG})
endforeach()
add_custom_command(OUTPUT ${QV_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
  ${icon_commands}
  COMMAND ${QV_IMAGEMAGICK_CONVERT} ${icon_pngs} ${QV_ICON}
  DEPENDS ${QV_ICON_SVG}
  COMMENT "Making qvplay.ico from share/qvplay.svg")
add_custom_target(qv_icon DEPENDS ${QV_ICON})

# Gives the program its icon and version block; description is what Explorer shows of it.
function(qv_add_program_info target description)
  set(QV_PROGRAM ${target})
  set(QV_DESCRIPTION ${description})
  set(rc ${CMAKE_BINARY_DIR}/${target}-info.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program-info.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${QV_ICON})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} qv_icon)
endfunction()
