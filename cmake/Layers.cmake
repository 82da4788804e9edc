# The layers of the code. Each folder is one library that sees only its own headers and those
# of the layers it depends on: headers are included by their path from the repository root
# ("core/UserWallet.h"), but a library's include root holds a link to its own folder alone, so
# an include that reaches up or sideways does not compile. The table of layers is also written
# to the build folder, where the include check (scripts/check_layers.py) reads it.

set(TUGRA_LAYER_TABLE ${CMAKE_BINARY_DIR}/layers.txt)
file(WRITE ${TUGRA_LAYER_TABLE} "")

# tugra_layer(NAME FOLDER [DEPENDS layer...] [LINK target...] [EXCLUDE regex...])
# Makes the library tugra_NAME of the .cpp files under FOLDER (an INTERFACE library when there
# are none), minus those matching an EXCLUDE regex and those of folders that are layers of
# their own.
function(tugra_layer name folder)
  cmake_parse_arguments(LAYER "" "" "DEPENDS;LINK;EXCLUDE" ${ARGN})
  set(target tugra_${name})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  get_property(nested GLOBAL PROPERTY TUGRA_LAYER_FOLDERS)
  foreach(other ${nested})
    string(FIND "${other}/" "${folder}/" at)
    if(at EQUAL 0 AND NOT other STREQUAL folder)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${other}/")
    endif()
  endforeach()
  foreach(pattern ${LAYER_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()

  set(deps)
  foreach(dep ${LAYER_DEPENDS})
    list(APPEND deps tugra_${dep})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${deps} ${LAYER_LINK})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${deps} ${LAYER_LINK})
  endif()

  set_property(GLOBAL APPEND PROPERTY TUGRA_LAYER_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY TUGRA_LAYER_FOLDER_${name} ${folder})
  set(dep_folders)
  foreach(dep ${LAYER_DEPENDS})
    get_property(dep_folder GLOBAL PROPERTY TUGRA_LAYER_FOLDER_${dep})
    if(NOT dep_folder)
      message(FATAL_ERROR "layer ${name} depends on ${dep}, which is not declared before it")
    endif()
    list(APPEND dep_folders ${dep_folder})
  endforeach()
  list(JOIN dep_folders " " dep_text)
  file(APPEND ${TUGRA_LAYER_TABLE} "${folder}: ${dep_text}\n")
endfunction()
