# One static library per src/ folder, from whatever sources the folder holds.
# A folder with no sources yet is an interface target, so higher layers can
# name it before its first code arrives.
set(KIVO_AREAS "" CACHE INTERNAL "")

function(kivo_area NAME)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${NAME}/*.cpp ${PROJECT_SOURCE_DIR}/src/${NAME}/*.h)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  if(_src)
    file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${NAME}/*.h)
    add_library(${NAME} STATIC ${_src} ${_hdr})
    target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${NAME} PUBLIC ${A_DEPS})
  else()
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${NAME} INTERFACE ${A_DEPS})
  endif()
  set(KIVO_AREAS ${KIVO_AREAS} ${NAME} CACHE INTERNAL "")
endfunction()
