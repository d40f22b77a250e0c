# Build conventions shared by every folder: one library a folder, its tests beside it in tests/.

# Folders of src/ in dependency order: a folder may use only those before it.
set(TALLOWEN_FOLDERS
    platform server cards rules ai core analytics animation widgets advertising account economy
    engagement online menus table app)

# The compiler cache keys on paths relative to the source folder, so a clone elsewhere still hits.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
               CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

set(TALLOWEN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                      -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
                      -Wimplicit-fallthrough)
if(TALLOWEN_WERROR)
  list(APPEND TALLOWEN_WARNINGS -Werror)
endif()

# tallowen_library(NAME [DEPS target...])
# Compiles every .cpp below the calling folder into the library tallowen_NAME.
function(tallowen_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Headers only, so far.
    add_library(tallowen_${name} INTERFACE)
    target_include_directories(tallowen_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tallowen_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(tallowen_${name} STATIC ${sources})
  target_include_directories(tallowen_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(tallowen_${name} PRIVATE ${TALLOWEN_WARNINGS})
  target_link_libraries(tallowen_${name} PUBLIC ${ARG_DEPS})
endfunction()

# tallowen_tests(NAME [DEPS target...] [EXCLUDE file...])
# One GoogleTest program per folder of tests/, registered test by test with CTest; the files
# named in EXCLUDE (by name, in the folder) belong to other targets.
function(tallowen_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_executable(tests_${name} ${sources})
  target_compile_options(tests_${name} PRIVATE ${TALLOWEN_WARNINGS})
  target_include_directories(tests_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # From rules/ up, every file takes the enumerations' printers first: a printer that only some
  # files of a program saw would leave the linker to choose how a value prints.
  list(FIND TALLOWEN_FOLDERS ${name} folder)
  list(FIND TALLOWEN_FOLDERS rules rules)
  if(folder EQUAL -1 OR NOT folder LESS rules)
    target_compile_options(tests_${name}
                           PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/enum_printing.h)
  endif()
  target_link_libraries(tests_${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(tests_${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "TALLOWEN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

include(GoogleTest)
