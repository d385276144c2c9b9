# Helpers shared by every component's CMakeLists.txt.

# qv_add_library(<name> SOURCES ... [PUBLIC_INCLUDE dir] [LINKS ...] [DELIVERABLE])
# Builds a shared library. A DELIVERABLE hides every symbol that is not marked
# QV_EXPORT, so its exports are exactly those a Windows DLL of it would have.
function(qv_add_library name)
  cmake_parse_arguments(ARG "DELIVERABLE" "PUBLIC_INCLUDE" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  if(ARG_PUBLIC_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  if(ARG_DELIVERABLE)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
  endif()
endfunction()

# qv_add_test(<name> SOURCES ... [LINKS ...])
# A GoogleTest executable whose cases are registered with CTest one by one.
function(qv_add_test name)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
      QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QV_CORPUS_DIR="${QV_SHARED_DIR}/corpus"
      QV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QUORVEL_REGISTRY=${CMAKE_BINARY_DIR}/test-registry.reg")
endfunction()
