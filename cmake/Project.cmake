# Shared compile settings for every target of the project.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# GCC 12 reports -Wrestrict for literal + std::string temporaries once optimised (a false positive in
# its own string headers, fixed in later releases).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(project_options INTERFACE -Wno-restrict)
endif()
target_include_directories(project_options INTERFACE ${CMAKE_SOURCE_DIR})
# Build-tree paths live in one generated header, so other compile lines stay the same in every
# checkout (and compiler caches can share them).
configure_file(${CMAKE_SOURCE_DIR}/cmake/game_paths.h.in ${CMAKE_BINARY_DIR}/generated/game_paths.h @ONLY)
target_include_directories(project_options INTERFACE ${CMAKE_BINARY_DIR}/generated)
# Whether this is a development build, in its own generated header: only the files that include it
# are rebuilt when the option changes.
if(GAME_DEVELOPMENT)
  set(GAME_DEVELOPMENT_BUILD 1)
else()
  set(GAME_DEVELOPMENT_BUILD 0)
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/game_build_options.h.in ${CMAKE_BINARY_DIR}/generated/game_build_options.h @ONLY)
if(GAME_SANITIZE)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1 -gz)
  # Compressed debug sections: the sanitizer build tree is about half the size.
  target_link_options(project_options INTERFACE -fsanitize=address,undefined -gz)
endif()
if(GAME_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz binaries add the fuzzer's own main.
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined -g -O1 -Wno-potentially-evaluated-expression)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# game_library(NAME DEPS...) builds every .cpp below the current folder into one static library.
function(game_library name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/desktop/")
  if(NOT srcs)
    # A folder of headers only (shared enumerations so far).
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE project_options ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC project_options ${ARGN})
endfunction()
