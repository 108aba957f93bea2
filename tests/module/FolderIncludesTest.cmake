# Every include of src/ reaches only the folder itself or a folder whose library
# it links (FolderLayers.cmake, written by the configuration): an include of a
# folder above would link only inside the whole module and hide a cycle. The
# platform includes nothing of src/.
# Run: cmake -DSOURCE_DIR=<source tree> -DLAYERS=<FolderLayers.cmake> -P FolderIncludesTest.cmake
cmake_minimum_required(VERSION 3.25)
include(${LAYERS})

foreach(folder IN LISTS VX_FOLDERS)
  file(GLOB sources ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"src/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"src/([^/]+)/.*$" "\\1" included "${line}")
      if(NOT included STREQUAL folder AND NOT included IN_LIST VX_USES_${folder})
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        message(SEND_ERROR "${name} includes src/${included}/, which vxmod_${folder} does not link")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE platform_sources ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp)
list(FILTER platform_sources EXCLUDE REGEX "/node_modules/")
foreach(source IN LISTS platform_sources)
  file(STRINGS ${source} includes REGEX "^#include \"src/")
  if(includes)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    message(SEND_ERROR "${name} includes the module: ${includes}")
  endif()
endforeach()
