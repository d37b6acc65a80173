# Build helpers shared by every folder: libraries, tests, benchmarks, and the
# registries of schema files and demo steps that the admin tool runs.

set(NAX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
# GCC 12 warns of overlapping copies inside std::string's own inlined
# assign and append (GCC bug 105651, mended in GCC 13): every such warning
# points into <bits/char_traits.h>, never at a copy of ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND NAX_WARNINGS -Wno-restrict)
endif()
# CI builds with every warning an error, so no new one lands (scripts/build
# passes NAX_WERROR from the environment).
option(NAX_WERROR "Treat every compiler warning as an error" OFF)
if(NAX_WERROR)
  list(APPEND NAX_WARNINGS -Werror)
endif()

function(nax_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${NAX_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()

# Libraries whose every statement result and commit is examined: a dropped
# one (db::Statement::exec, write, tryExec, Connection::commit, the
# writers that answer a code) fails the build there.
function(nax_examine_results)
  foreach(target ${ARGN})
    target_compile_definitions(${target} PRIVATE NAX_EXAMINE_RESULTS)
    target_compile_options(${target} PRIVATE -Werror=unused-result)
  endforeach()
endfunction()

# One test program per folder; each GoogleTest case becomes a CTest test.
# Pass GUI for screen tests. Screens run on Qt's offscreen platform; database cases run on SQLite and,
# when NAX_TEST_PG names a server, on PostgreSQL too.
function(nax_tests name)
  cmake_parse_arguments(A "GUI" "SCREEN;ZONED" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${NAX_WARNINGS})
  # Tests that read the sources know their folder from here (the tax
  # authority's reference folder is found at run time: cfe/model/testing).
  target_compile_definitions(${name} PRIVATE NAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Screen tests need a QApplication before the first widget: their main
  # comes from the screens layer.
  if(A_GUI)
    set(main nax_screens_testing)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${A_DEPS} nax_testing ${main} GTest::gtest GTest::gmock)
  # SCREEN names a screen file of the offscreen platform (its size and
  # resolution) for tests that look at windows as a station's screen shows
  # them; without it the platform's own screen.
  set(platform "offscreen")
  if(A_SCREEN)
    set(platform "offscreen:configfile=${A_SCREEN}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}"
               TIMEOUT 300)
  # ZONED (a gtest filter) names the tests that run once more on a machine
  # whose zone is ahead of Montevideo's and once on one behind it (their
  # names end in /TZ=...): what holds of a fiscal day and stamp holds
  # whatever zone a station is set to, at any hour.
  if(A_ZONED)
    foreach(zone "Etc/GMT-14" "Etc/GMT+12")
      gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${A_ZONED}"
        TEST_SUFFIX "/TZ=${zone}"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}"
                   ENVIRONMENT_MODIFICATION "TZ=set:${zone}"
                   TIMEOUT 300)
    endforeach()
  endif()
endfunction()

function(nax_benchmark name)
  if(NOT NAX_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${NAX_WARNINGS})
  # A benchmark opens its database through the testing layer, as a test
  # does (platform/testing/bench_database.h).
  target_link_libraries(${name} PRIVATE ${A_DEPS} nax_testing benchmark::benchmark)
endfunction()

# Schema files: NNNN_name.sql, applied in the order of their file names
# across all folders, each once per database.
function(nax_schema)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY NAX_SCHEMA_FILES ${abs})
  endforeach()
endfunction()

# Demo steps: a function `void f(nax::demo::Context&)` of a library, run by
# `nax-admin demo` in ascending ORDER.
function(nax_demo)
  cmake_parse_arguments(A "" "ORDER;FUNCTION;LIBRARY" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY NAX_DEMO_STEPS "${A_ORDER}|${A_FUNCTION}")
  set_property(GLOBAL APPEND PROPERTY NAX_DEMO_LIBS ${A_LIBRARY})
endfunction()

function(nax_generate_registries)
  set(gen ${PROJECT_BINARY_DIR}/generated)
  file(MAKE_DIRECTORY ${gen})

  get_property(files GLOBAL PROPERTY NAX_SCHEMA_FILES)
  set(entries "")
  set(sorted "")
  foreach(f ${files})
    get_filename_component(n ${f} NAME)
    list(APPEND sorted "${n}|${f}")
  endforeach()
  list(SORT sorted)
  set(prev "")
  foreach(e ${sorted})
    string(REPLACE "|" ";" parts "${e}")
    list(GET parts 0 n)
    list(GET parts 1 f)
    if(n STREQUAL prev)
      message(FATAL_ERROR "two schema files share the name ${n}")
    endif()
    set(prev ${n})
    file(READ ${f} sql)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
    string(APPEND entries "  {\"${n}\", R\"naxsql(${sql})naxsql\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${gen}/schema_registry.cpp CONTENT
"// Generated by CMake from the folders' schema files; do not edit.
#include \"platform/db/schema.h\"
namespace nax::db {
const std::vector<SchemaFile>& registered_schema() {
  static const std::vector<SchemaFile> files = {
${entries}  };
  return files;
}
}  // namespace nax::db
" @ONLY)

  get_property(steps GLOBAL PROPERTY NAX_DEMO_STEPS)
  get_property(libs GLOBAL PROPERTY NAX_DEMO_LIBS)
  list(SORT steps COMPARE NATURAL)
  set(decls "")
  set(calls "")
  foreach(s ${steps})
    string(REPLACE "|" ";" parts "${s}")
    list(GET parts 1 fn)
    string(REGEX MATCH "^(.*)::([A-Za-z_0-9]+)$" _ ${fn})
    string(APPEND decls "namespace ${CMAKE_MATCH_1} { void ${CMAKE_MATCH_2}(nax::demo::Context&); }\n")
    string(APPEND calls "    {\"${fn}\", &${fn}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${gen}/demo_registry.cpp CONTENT
"// Generated by CMake from the folders' demo steps; do not edit.
#include \"platform/db/demo.h\"
${decls}
namespace nax::demo {
const std::vector<Step>& registered_steps() {
  static const std::vector<Step> steps = {
${calls}  };
  return steps;
}
}  // namespace nax::demo
" @ONLY)

  add_library(nax_registry STATIC ${gen}/schema_registry.cpp ${gen}/demo_registry.cpp)
  target_link_libraries(nax_registry PUBLIC nax_db ${libs})
  target_include_directories(nax_registry PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
