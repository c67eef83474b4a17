# Shared helpers so that each subsystem folder stays a few lines long.

# vintrel_library(NAME DEPS dep...): a static library of every .cpp in the calling folder.
function(vintrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A folder whose code is not written yet still gives its name to its users.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VINTREL_LIBRARIES ${name})
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)

# vintrel_test_folder(LABEL label [NAME name] DEPS dep... [EXTRA_LABELS_FILE_PATTERN ...]):
# one test executable of every *.cpp in the calling folder; each test case becomes a
# CTest test labelled with the subsystem. Files named *_tsan.cpp build a second
# executable whose tests also carry the label "tsan". The executables are named after
# the label, or after NAME when a second folder shares a label. With DATA_SET the tests
# read the silent demo set, which the CTest fixture vintrel_data_set builds first.
function(vintrel_test_folder)
  cmake_parse_arguments(ARG "DATA_SET" "LABEL;NAME" "DEPS" ${ARGN})
  set(fixture)
  if(ARG_DATA_SET)
    set(fixture FIXTURES_REQUIRED vintrel_data_set)
  endif()
  if(NOT ARG_NAME)
    set(ARG_NAME ${ARG_LABEL})
  endif()
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(plain)
  set(threaded)
  foreach(f ${all})
    if(f MATCHES "_tsan\\.cpp$")
      list(APPEND threaded ${f})
    else()
      list(APPEND plain ${f})
    endif()
  endforeach()
  if(plain)
    set(exe vintrel_${ARG_NAME}_tests)
    add_executable(${exe} ${plain})
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${exe} PROPERTIES LABELS ${ARG_LABEL} ${fixture} DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(threaded)
    set(exe vintrel_${ARG_NAME}_threaded_tests)
    add_executable(${exe} ${threaded})
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${exe} PROPERTIES LABELS ${ARG_LABEL} ${fixture} DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # A list of labels does not survive the discovery step, so both labels are set
    # again once ctest knows the discovered tests.
    set(relabel ${CMAKE_CURRENT_BINARY_DIR}/${exe}_labels.cmake)
    file(WRITE ${relabel}
         "foreach(t IN LISTS ${exe}_TESTS)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${ARG_LABEL};tsan\")\nendforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${relabel})
  endif()
endfunction()
