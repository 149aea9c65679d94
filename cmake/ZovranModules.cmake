# One static library per source folder, so each area builds and is tested on its own.
#
#   zovran_module(NAME <target> GROUP platform|core|ui [DEPS <targets...>])
#     compiles every .cpp below the calling folder into <target>; the src/ folder is the include root.
#     The module joins the aggregate target zovran_<group>.
function(zovran_module)
  cmake_parse_arguments(M "" "NAME;GROUP" "DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ZOVRAN_${M_GROUP}_MODULES ${M_NAME})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  add_library(${M_NAME} STATIC ${_sources})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${M_NAME} PRIVATE -Wall -Wextra)
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
endfunction()

# The tests' private runtime folder (Qt warns on stderr when XDG_RUNTIME_DIR is not set): made
# at configure time with the mode Qt demands (0700) and named in every test's environment.
set(ZOVRAN_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/runtime)
file(MAKE_DIRECTORY ${ZOVRAN_TEST_RUNTIME_DIR})
file(CHMOD ${ZOVRAN_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# One GoogleTest executable per test folder.
#
#   zovran_gtest(NAME <exe> LABEL <label> [DEPS <targets...>])
#     every .cpp below the calling folder; tests registered with gtest_discover_tests.
function(zovran_gtest)
  cmake_parse_arguments(T "" "NAME;LABEL" "DEPS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${T_NAME} ${_sources})
  # The tests' shared headers (support/...) are found from the tests folder.
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
      ZOVRAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZOVRAN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${T_NAME}
      PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${ZOVRAN_TEST_RUNTIME_DIR}"
      DISCOVERY_TIMEOUT 60)
endfunction()

# One Qt Test executable per .cpp file of the calling folder (one ctest per test class).
#
#   zovran_qtests(LABEL <label> [DEPS <targets...>])
function(zovran_qtests)
  cmake_parse_arguments(T "" "LABEL" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  foreach(_src ${_sources})
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE ${T_DEPS} Qt6::Test)
    target_compile_definitions(${_name} PRIVATE
        ZOVRAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZOVRAN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    add_test(NAME ${_name} COMMAND ${_name})
    set_tests_properties(${_name} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                         ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${ZOVRAN_TEST_RUNTIME_DIR}")
  endforeach()
endfunction()

# Adds every direct subfolder of DIR that has a CMakeLists.txt.
function(zovran_add_subfolders DIR)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${DIR}/${_child})
    endif()
  endforeach()
endfunction()

# The aggregate target of a group: links every module that joined it.
function(zovran_aggregate GROUP)
  get_property(_mods GLOBAL PROPERTY ZOVRAN_${GROUP}_MODULES)
  add_library(zovran_${GROUP} INTERFACE)
  target_link_libraries(zovran_${GROUP} INTERFACE ${_mods})
endfunction()
