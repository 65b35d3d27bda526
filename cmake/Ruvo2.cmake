# One static library per subsystem folder, picked up by glob so that adding a
# class pair needs no build-file edit. Qt-free code sits in src/<folder>/, the
# Qt side in src/<folder>/ui/ (and all of src/app, src/controls).

set(RUVO2_LOGIC_LIBS "" CACHE INTERNAL "")
set(RUVO2_UI_LIBS "" CACHE INTERNAL "")

function(ruvo2_collect out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(ruvo2_common target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# A Qt-free library for src/<name>.
function(ruvo2_logic_library name)
  ruvo2_collect(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  ruvo2_collect(all ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  add_library(ruvo2_${name} STATIC ${all})
  ruvo2_common(ruvo2_${name})
  target_link_libraries(ruvo2_${name} PUBLIC ${ARGN})
  set_target_properties(ruvo2_${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  set(RUVO2_LOGIC_LIBS ${RUVO2_LOGIC_LIBS} ruvo2_${name} CACHE INTERNAL "")
endfunction()

# The Qt side of src/<dir> (dir is "app", "controls" or "<name>/ui").
function(ruvo2_ui_library name dir)
  if(NOT RUVO2_UI)
    return()
  endif()
  ruvo2_collect(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  add_library(ruvo2_${name} STATIC ${srcs})
  ruvo2_common(ruvo2_${name})
  target_link_libraries(ruvo2_${name} PUBLIC Qt6::Widgets Qt6::PrintSupport)
  set(RUVO2_UI_LIBS ${RUVO2_UI_LIBS} ruvo2_${name} CACHE INTERNAL "")
endfunction()

# Every library in one rescanned link group, since subsystems reach each other
# through interfaces in both directions.
function(ruvo2_link_all target)
  string(JOIN "," logic ${RUVO2_LOGIC_LIBS})
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${logic}>")
  if(ARGV1 STREQUAL "UI" AND RUVO2_UI_LIBS)
    string(JOIN "," ui ${RUVO2_UI_LIBS} ${RUVO2_LOGIC_LIBS})
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${ui}>" Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()
