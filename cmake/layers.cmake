# The folder is the layer. Each layer is a static library that links only the layers it
# may use (PRIVATE), and whose include path holds only those folders: includes are
# qualified by folder ("analysis/domain.h"), so the repository root on the path would let
# every include through, while a directory of links, one per allowed folder, fails a
# wrong include at compile time.

set(VERDALIX_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
set(VERDALIX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# verdalix_allow_folders(<target> <folder>...)
# Gives target an include path of ${VERDALIX_INCLUDE_ROOT}/<target>/ holding one link per
# named folder of the repository (plus the generated headers), and nothing else.
function(verdalix_allow_folders target)
  set(dir ${VERDALIX_INCLUDE_ROOT}/${target})
  file(MAKE_DIRECTORY ${dir})
  # A folder no longer allowed loses its link on the next configure.
  file(GLOB present RELATIVE ${dir} ${dir}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST ARGN)
      file(REMOVE ${dir}/${entry})
    endif()
  endforeach()
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "${target}: no folder ${folder} to allow")
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${dir} ${VERDALIX_GENERATED_DIR})
endfunction()

# verdalix_layer(<folder> [DEPS <layer>...] SOURCES <file>...)
# Makes the static library verdalix_<folder> from the named files of <folder>/. DEPS are
# the layers right below it; it may include their folders and every folder they may
# include. The layers in DEPS must be defined before it.
function(verdalix_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPS;SOURCES")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_SOURCES)
    message(FATAL_ERROR "verdalix_layer(${name} DEPS <layer>... SOURCES <file>...)")
  endif()
  set(folders ${name})
  foreach(dep IN LISTS ARG_DEPS)
    get_property(below GLOBAL PROPERTY VERDALIX_FOLDERS_${dep})
    if(NOT below)
      message(FATAL_ERROR "layer ${name}: ${dep} is not a layer defined before it")
    endif()
    list(APPEND folders ${below})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY VERDALIX_FOLDERS_${name} ${folders})
  set_property(GLOBAL APPEND PROPERTY VERDALIX_LAYERS ${name})

  list(TRANSFORM ARG_SOURCES PREPEND ${name}/)
  add_library(verdalix_${name} STATIC ${ARG_SOURCES})
  list(TRANSFORM ARG_DEPS PREPEND verdalix_)
  target_link_libraries(verdalix_${name} PRIVATE ${ARG_DEPS})
  verdalix_allow_folders(verdalix_${name} ${folders})
endfunction()
