# Helpers every module uses, so warnings, include roots and output folders stay uniform.

find_package(Threads REQUIRED)
if(NOT EMSCRIPTEN)
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
endif()

function(brindle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion)
  if(BRINDLE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# brindle_library(name SOURCES ... [DEPS ...] [PRIVATE ...]): DEPS are the modules its headers use
# (PUBLIC), PRIVATE the ones only its .cpp files use. cmake/check_module_deps.cmake holds every
# include of another module's file to these declarations.
function(brindle_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY BRINDLE_MODULES ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE})
  brindle_warnings(${name})
endfunction()

# brindle_executable(name SOURCES ... [DEPS ...]): lands in build/bin.
function(brindle_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY BRINDLE_MODULES ${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  brindle_warnings(${name})
endfunction()

# brindle_test(name SOURCES ... [DEPS ...]): one GoogleTest binary per module, cases listed in CTest.
function(brindle_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} brindle_test_temp brindle_test_context GTest::gtest GTest::gmock
                        GTest::gtest_main)
  brindle_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "BRINDLE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# brindle_bench(name SOURCES ... [DEPS ...]): Google Benchmark binaries; built, never run by CTest.
function(brindle_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT BRINDLE_BENCHMARKS)
    return()
  endif()
  if(NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: skipping ${name}")
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  brindle_warnings(${name})
endfunction()

# brindle_embed_text(target SYMBOL file): compiles `file` (relative to the source tree) into target as
# `std::string_view brindle::SYMBOL()`, rebuilt whenever the file changes.
function(brindle_embed_text target symbol file)
  set(_input ${CMAKE_SOURCE_DIR}/${file})
  set(_output ${CMAKE_BINARY_DIR}/generated/embedded_${symbol}.cpp)
  add_custom_command(OUTPUT ${_output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${_input} -DOUTPUT=${_output} -DSYMBOL=${symbol}
      -P ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${_input} ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${_output})
endfunction()

# Writes what cmake/check_module_deps.cmake reads: every brindle_library and brindle_executable with
# its folder, sources and the modules it links directly (PUBLIC or PRIVATE). Call once, after every
# module is added.
function(brindle_write_module_manifest file)
  get_property(modules GLOBAL PROPERTY BRINDLE_MODULES)
  set(text "set(BRINDLE_ROOT \"${CMAKE_SOURCE_DIR}\")\nset(BRINDLE_MODULES \"${modules}\")\n")
  foreach(m IN LISTS modules)
    get_target_property(dir ${m} SOURCE_DIR)
    get_target_property(sources ${m} SOURCES)
    get_target_property(libs ${m} LINK_LIBRARIES)
    set(absolute "")
    foreach(s IN LISTS sources)
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${dir}/${s}")
      endif()
      list(APPEND absolute "${s}")
    endforeach()
    set(deps "")
    if(libs)
      foreach(l IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        list(APPEND deps "${l}")
      endforeach()
    endif()
    string(APPEND text "set(BRINDLE_MODULE_${m}_DIR \"${dir}\")\n")
    string(APPEND text "set(BRINDLE_MODULE_${m}_SOURCES \"${absolute}\")\n")
    string(APPEND text "set(BRINDLE_MODULE_${m}_DEPS \"${deps}\")\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
