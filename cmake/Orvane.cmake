# Build helpers shared by every folder of the project.

# Designated initializers that leave members at their defaults are intended, not a mistake.
# g++ 12 reports false -Wrestrict overlaps inside std::string at -O2 and above (GCC bug 105329).
set(ORVANE_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ORVANE_WARNINGS -Wno-restrict)
endif()

if(ORVANE_SANITIZE OR ORVANE_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # clang 14's function-type check (part of "undefined" for C++) emits prologue data that its
  # assembler cannot place for inline functions in their own sections ("Cannot represent a
  # difference across sections"); the other checks stay.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
# Fuzz builds: coverage instrumentation everywhere; the targets link libFuzzer (testing/fuzz).
if(ORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# orvane_add_folders(<dir> [ONLY name...] [LINK <interface target> <prefix>] [NO_LINK name...]):
# the one way a folder joins the build. Adds every child folder of <dir> (relative to the calling
# folder) that has a CMakeLists.txt, in name order, or only the named ones in the order given
# (a named folder without a CMakeLists.txt is passed over). With LINK, the library <prefix><name>
# that a folder defines is linked into <interface target>, except for the NO_LINK folders.
# New folders therefore join without editing a shared list.
function(orvane_add_folders dir)
  cmake_parse_arguments(ARG "" "" "ONLY;LINK;NO_LINK" ${ARGN})
  get_filename_component(base "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_ONLY)
    set(names ${ARG_ONLY})
  else()
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${base}" "${base}/*")
    list(SORT children)
    set(names "")
    foreach(child ${children})
      if(IS_DIRECTORY "${base}/${child}")
        list(APPEND names "${child}")
      endif()
    endforeach()
  endif()
  foreach(name ${names})
    if(NOT EXISTS "${base}/${name}/CMakeLists.txt")
      continue()
    endif()
    add_subdirectory("${base}/${name}")
    if(ARG_LINK AND NOT name IN_LIST ARG_NO_LINK)
      list(GET ARG_LINK 0 into)
      list(GET ARG_LINK 1 prefix)
      if(TARGET ${prefix}${name})
        target_link_libraries(${into} INTERFACE ${prefix}${name})
      endif()
    endif()
  endforeach()
endfunction()

# orvane_folder_sources(<code var> <test var>): the calling folder's .cpp files, split into code
# and *Test.cpp files; a new file joins at the next build.
function(orvane_folder_sources code_var test_var)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(SORT sources)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "Test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "Test\\.cpp$")
  set(${code_var} ${sources} PARENT_SCOPE)
  set(${test_var} ${tests} PARENT_SCOPE)
endfunction()

# orvane_library(name SOURCES ... [DEPS ...]): a static library of ours with the project's warnings.
function(orvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ORVANE_WARNINGS})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# orvane_test(name SOURCES ... [DEPS ...] [LABEL label]): one GoogleTest binary, each test registered
# with CTest and labelled with its binary's name (and the extra label: "window" for tests that need
# a display).
function(orvane_test name)
  if(NOT ORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ORVANE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ORVANE_ASSETS_DIR="${ORVANE_ASSETS_DIR}"
                                             ORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 LABELS ${name})
  # gtest_discover_tests hands its properties on as a flat list, so a second label would be read
  # as a property name: the extra label is set by a script CTest runs after the discovered tests'.
  if(ARG_LABEL)
    set(labels_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_script}"
         "foreach(test IN LISTS ${name}_TESTS)\n"
         "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${name};${ARG_LABEL}\")\n"
         "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_script}")
  endif()
endfunction()

# orvane_bench(name SOURCES ... [DEPS ...]): one Google Benchmark program in bench/.
function(orvane_bench name)
  if(NOT ORVANE_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # A benchmark measures something that must be there: a missing source or target stops configuring.
  foreach(dep ${ARG_DEPS})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "Benchmark ${name} needs the target ${dep}, which this tree does not define")
    endif()
  endforeach()
  foreach(src ${ARG_SOURCES})
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
      message(FATAL_ERROR "Benchmark ${name} needs the file ${src}, which is missing")
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ORVANE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE ORVANE_ASSETS_DIR="${ORVANE_ASSETS_DIR}")
  set_property(GLOBAL APPEND PROPERTY ORVANE_BENCHMARKS ${name})
endfunction()

# orvane_game_folder([DEPS ...] [LABEL label]): adds the calling folder's code to orvane_game, and
# its *Test.cpp files to one test binary named after the folder's path below game/ (game_core_tests,
# game_gameplay_board_tests), linked with orvane_game, orvane_testing and DEPS; LABEL adds a CTest
# label (a subfolder's tests under its parent's label).
function(orvane_game_folder)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}/game" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" folder "${folder}")
  orvane_folder_sources(code tests)
  if(code)
    target_sources(orvane_game PRIVATE ${code})
  endif()
  if(tests)
    if(ARG_LABEL)
      orvane_test(game_${folder}_tests SOURCES ${tests} DEPS orvane_game orvane_testing ${ARG_DEPS} LABEL ${ARG_LABEL})
    else()
      orvane_test(game_${folder}_tests SOURCES ${tests} DEPS orvane_game orvane_testing ${ARG_DEPS})
    endif()
  endif()
endfunction()

# orvane_platform_folder(DEPS ...): a platform layer folder: every .cpp of the calling folder joins
# the library orvane_platform_<folder>, its *Test.cpp files one test binary platform_<folder>_tests.
function(orvane_platform_folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  orvane_folder_sources(sources tests)
  orvane_library(orvane_platform_${folder} SOURCES ${sources} DEPS ${ARG_DEPS})
  if(tests)
    orvane_test(platform_${folder}_tests SOURCES ${tests} DEPS orvane_platform_${folder} orvane_testing)
  endif()
endfunction()
