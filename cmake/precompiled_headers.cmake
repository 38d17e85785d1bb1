# Qt's and GoogleTest's headers are most of what one of the project's files
# costs to compile. Each set is parsed once a build, by a target of its own,
# and the targets that include it reuse that.

# kt_precompile_headers(NAME LIBRARIES HEADERS [DEFINITIONS]): NAME_headers,
# an object library that compiles nothing but HEADERS, with the compile
# flags that LIBRARIES and DEFINITIONS give.
function(kt_precompile_headers name libraries headers)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled headers alone.\n")
  endif()
  add_library(${name}_headers OBJECT ${source})
  target_link_libraries(${name}_headers PRIVATE ${libraries} project_warnings)
  target_precompile_headers(${name}_headers PRIVATE ${headers})
  if(ARGC GREATER 3)
    target_compile_definitions(${name}_headers PRIVATE ${ARGV3})
  endif()
  set_target_properties(${name}_headers PROPERTIES AUTOMOC OFF)
endfunction()

# kt_reuse_headers(NAME TARGET...): the targets take NAME's precompiled headers.
function(kt_reuse_headers name)
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM ${name}_headers)
  endforeach()
endfunction()
