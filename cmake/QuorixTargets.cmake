# One library per source folder: every .cpp/.h below the folder (not below
# nested folders that are libraries of their own) belongs to it.
function(quorix_library name)
  cmake_parse_arguments(QL "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${QL_LINKS})
  else()
    # Nothing to compile yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${QL_LINKS})
  endif()
endfunction()

# One GoogleTest program per test folder, discovered when ctest runs.
function(quorix_test name)
  cmake_parse_arguments(QT "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${QT_LINKS})
  target_compile_definitions(${name} PRIVATE
    QUORIX_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    QUORIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUORIX_DATA_DIR="${PROJECT_SOURCE_DIR}/../shared/data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
