find_package(GTest REQUIRED)
include(GoogleTest)

# zorvane_add_gtest(NAME SOURCES ... LIBS ... [LABELS ...] [GUI] [PROPERTIES name value ...])
# GUI tests run the real widgets on the offscreen platform. PROPERTIES are further test
# properties of every discovered test (a fixture, a resource lock, environment).
function(zorvane_add_gtest name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  # Every test speaks Czech unless it switches the language itself (tests/common/TestLanguage.h).
  target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common/TestLanguage.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_link_libraries(${name} PRIVATE zorvane_platform)
  target_compile_definitions(${name} PRIVATE ZORVANE_TEST_TRANSLATIONS_DIR="${ZORVANE_TRANSLATIONS_BUILD_DIR}")
  add_dependencies(${name} zorvane_translations)
  # The walk over a window's texts for the language tests (tests/common/UiTextWalk.h).
  if(T_GUI AND TARGET Qt6::Widgets)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common/UiTextWalk.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  target_compile_definitions(${name} PRIVATE
    ZORVANE_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    ZORVANE_FEEDS_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/feeds-corpus")
  if(NOT T_GUI)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(properties TIMEOUT 300)
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  if(T_GUI)
    list(APPEND properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  list(APPEND properties ${T_PROPERTIES})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
