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

# A test executable per tests/ folder, discovered test by test for ctest -j.
function(player_test name dir)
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
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/detached_workers.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${PLAYER_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    PLAYER_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PLAYER_PROGRAM_DIR="${PLAYER_PROGRAM_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests PROPERTIES TIMEOUT 300)
  add_dependencies(all_tests ${name})
endfunction()

# The Threaded* suites of a test executable, run again (label tsan) in the
# ThreadSanitizer build.
function(player_tsan_tests target)
  if(NOT PLAYER_TSAN OR NOT TARGET ${target})
    return()
  endif()
  add_dependencies(tsan_tests ${target})
  gtest_discover_tests(${target} TEST_FILTER "Threaded*" TEST_PREFIX "tsan."
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests PROPERTIES LABELS tsan TIMEOUT 300)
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
  endforeach()
endfunction()
