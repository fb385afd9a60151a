# One static library per subsystem (the platform layer is split by seam).
# Each subsystem exposes only its own folder on the include path
# ("framework/x.h") and sees lower layers only through what it links, so an
# include against the layering fails to build.
set(PLAYER_WARNINGS -Wall -Wextra)

# player_library(<target> <folder under src> [FLAT] [LINKS <targets>...])
function(player_library name dir)
  cmake_parse_arguments(ARG "FLAT" "" "LINKS" ${ARGN})
  if(ARG_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/src/${dir}/*.c)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/src/${dir}/*.c)
  endif()
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/empty.cpp)
    file(TOUCH ${sources})
  endif()
  add_library(${name} STATIC ${sources})
  # Subsystems are named by their top folder; a nested seam shares its parent's root.
  string(REGEX MATCH "^[^/]+" top ${dir})
  set(include_root ${CMAKE_BINARY_DIR}/include/${top})
  if(NOT EXISTS ${include_root}/${top})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${top} ${include_root}/${top} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${include_root})
  target_compile_options(${name} PRIVATE ${PLAYER_WARNINGS})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# What every test file is compiled with; the precompiled headers must see the
# same options and definitions as the files that use them.
function(player_test_settings target)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  # -pthread too: some libraries the tests link bring it, and clang refuses a
  # precompiled header made without it.
  target_compile_options(${target} PRIVATE ${PLAYER_WARNINGS} -pthread)
  # Batched, a test file is an included file to GCC, and a fixture in its
  # anonymous namespace is then taken for one in a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  target_compile_definitions(${target} PRIVATE
    PLAYER_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PLAYER_PROGRAM_DIR="${PLAYER_PROGRAM_DIR}")
endfunction()

# Test files spend most of their compile time parsing these headers: they are
# parsed once for every test executable.
function(player_test_headers)
  add_library(player_test_headers OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/precompiled_headers.cpp)
  player_test_settings(player_test_headers)
  # Compiled as the executables' files are (-fPIE, not a library's -fPIC).
  set_target_properties(player_test_headers PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(player_test_headers PRIVATE -fPIE)
  target_precompile_headers(player_test_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <atomic>
    <chrono> <filesystem> <fstream> <functional> <memory> <string> <thread> <vector>)
  player_find_x11_includes()
endfunction()

# Test files compile in batches of eight: each file alone spends most of its
# time on what every file repeats (gtest's and the fixtures' templates). A
# file that sees X11's macros (None, Bool, Status) would break the files
# after it in a batch, so it compiles alone. Which test headers bring them is
# found once, following the headers that include those.
function(player_find_x11_includes)
  file(GLOB_RECURSE headers ${CMAKE_SOURCE_DIR}/tests/*.h)
  set(pattern "#include [<\"](X11/|xcb/)")
  set(found)
  set(grew TRUE)
  while(grew)
    set(grew FALSE)
    foreach(header ${headers})
      file(STRINGS ${header} hit REGEX "${pattern}" LIMIT_COUNT 1)
      if(hit AND NOT header IN_LIST found)
        list(APPEND found ${header})
        get_filename_component(header_name ${header} NAME)
        string(REPLACE "." "\\." header_name ${header_name})
        set(pattern "${pattern}|#include \"([^\"]*/)?${header_name}\"")
        set(grew TRUE)
      endif()
    endforeach()
  endwhile()
  set_property(GLOBAL PROPERTY PLAYER_X11_INCLUDES "${pattern}")
endfunction()

function(player_test_batches target)
  get_property(x11_includes GLOBAL PROPERTY PLAYER_X11_INCLUDES)
  foreach(source ${ARGN})
    file(STRINGS ${source} hit REGEX "${x11_includes}" LIMIT_COUNT 1)
    if(hit)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# A test executable per tests/ folder, linked with the given libraries. Tests
# are not part of `all`: scripts/test builds them (all_tests). ctest runs each
# executable as SHARDS processes (gtest's sharding; 4 unless given), so its
# tests share a process as they do when a developer runs it whole. An
# executable with more shards is a slower one, and ctest starts it first.
# player_test(<target> <folder under tests> <libraries>... [SHARDS n])
function(player_test name dir)
  cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 4)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  # A subfolder mirroring a library of its own (platform/graphics) has its own executable.
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/${dir}/*)
  foreach(child ${children})
    get_filename_component(sub ${child} NAME)
    string(REPLACE "/" "_" sub_library "player_${dir}_${sub}")
    if(IS_DIRECTORY ${child} AND TARGET ${sub_library})
      list(FILTER sources EXCLUDE REGEX "^${child}/")
    endif()
  endforeach()
  if(PLAYER_TSAN)
    player_threaded_sources(sources ${sources})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${sources} ${CMAKE_SOURCE_DIR}/tests/detached_workers.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  player_test_settings(${name})
  target_precompile_headers(${name} REUSE_FROM player_test_headers)
  player_test_batches(${name} ${sources})
  add_dependencies(all_tests ${name})
  if(PLAYER_TSAN)
    return()  # player_tsan_tests registers what this tree runs
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${name}/${shard} PROPERTIES TIMEOUT 1800 COST ${ARG_SHARDS}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# The ThreadSanitizer tree builds only the test files that hold a Threaded*
# suite, and the shared fixtures (files not named *_test.cpp).
function(player_threaded_sources out)
  set(fixtures)
  set(threaded)
  foreach(source ${ARGN})
    if(NOT source MATCHES "_test\\.cpp$")
      list(APPEND fixtures ${source})
      continue()
    endif()
    file(STRINGS ${source} suite REGEX "^TEST(_F|_P)?\\(Threaded" LIMIT_COUNT 1)
    if(suite)
      list(APPEND threaded ${source})
    endif()
  endforeach()
  if(threaded)
    set(${out} ${fixtures} ${threaded} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The Threaded* suites of a test executable, run (label tsan) in the
# ThreadSanitizer tree as one process.
function(player_tsan_tests target)
  if(NOT PLAYER_TSAN OR NOT TARGET ${target})
    return()
  endif()
  add_dependencies(tsan_tests ${target})
  add_test(NAME tsan.${target} COMMAND ${target} --gtest_filter=Threaded*
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(tsan.${target} PROPERTIES LABELS tsan TIMEOUT 1800)
endfunction()

# One benchmark executable per bench/<folder>/*_bench.cpp, linked with the
# library of the mirrored source folder.
function(player_benchmarks)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/bench ${source})
    get_filename_component(folder ${rel} DIRECTORY)
    string(REPLACE "/" "_" library "player_${folder}")
    add_executable(${name} ${source})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(${name} PRIVATE ${library} benchmark::benchmark_main)
    target_compile_options(${name} PRIVATE ${PLAYER_WARNINGS})
    target_compile_definitions(${name} PRIVATE PLAYER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  endforeach()
endfunction()
