# The error-string program: one set of sources that mdfmessages (here) and
# ccpmessages (Modules/Devices/CCPDevice) are built from, each with its own
# string table source and its own two numbers of the registry value name.
#
# qv_add_error_string_library(<name> TABLE <source> NUMBERS <n1> <n2>
#                             DESCRIPTION <text>)
set(QV_ERROR_STRING_PROGRAM_DIR ${CMAKE_CURRENT_LIST_DIR}/src)

# qverrormodule_registration: the registration with the error module
# (error_module_registration.h), shared by the error-string libraries and
# varmgmtmessages. Hidden symbols, so it adds no export to a library.
if(NOT TARGET qverrormodule_registration)
  add_library(qverrormodule_registration OBJECT
              ${QV_ERROR_STRING_PROGRAM_DIR}/error_module_registration.cc)
  target_include_directories(qverrormodule_registration PUBLIC ${QV_ERROR_STRING_PROGRAM_DIR})
  target_link_libraries(qverrormodule_registration PUBLIC qvwin32)
  set_target_properties(qverrormodule_registration PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                              VISIBILITY_INLINES_HIDDEN ON)
endif()

function(qv_add_error_string_library name)
  cmake_parse_arguments(ARG "" "TABLE;DESCRIPTION" "NUMBERS" ${ARGN})
  list(GET ARG_NUMBERS 0 number_1)
  list(GET ARG_NUMBERS 1 number_2)
  qv_add_library(${name}
    SOURCES
      ${QV_ERROR_STRING_PROGRAM_DIR}/error_string_app.cc
      ${QV_ERROR_STRING_PROGRAM_DIR}/error_string_registration.cc
      ${QV_ERROR_STRING_PROGRAM_DIR}/error_string_version.cc
      ${ARG_TABLE}
    LINKS qvwin32
    DELIVERABLE)
  target_link_libraries(${name} PRIVATE qverrormodule_registration)
  target_include_directories(${name} PRIVATE ${QV_ERROR_STRING_PROGRAM_DIR})
  target_compile_definitions(${name} PRIVATE
    QV_ERRSTRING_NUMBER_1=${number_1}
    QV_ERRSTRING_NUMBER_2=${number_2}
    QV_CATALOGUE_NAME="${name}"
    QV_CATALOGUE_DESCRIPTION="${ARG_DESCRIPTION}"
    QV_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    QV_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    QV_VERSION_PATCH=${PROJECT_VERSION_PATCH})
endfunction()
