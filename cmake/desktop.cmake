# The desktop program: everything that uses GTK+, cairo, Pango or libxml2.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK2 REQUIRED IMPORTED_TARGET gtk+-2.0)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)

file(GLOB_RECURSE QUOL_APP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/shell/*.cpp
  ${CMAKE_SOURCE_DIR}/src/project/*.cpp
  ${CMAKE_SOURCE_DIR}/src/plot/*.cpp
  ${CMAKE_SOURCE_DIR}/src/editor/*.cpp
  ${CMAKE_SOURCE_DIR}/src/analysis/toolbox/*.cpp)
set(QUOL_MAIN_SOURCE ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
list(REMOVE_ITEM QUOL_APP_SOURCES ${QUOL_MAIN_SOURCE})

if(QUOL_APP_SOURCES)
  # All of the program but its entry point, so that tests can link it.
  add_library(quol_app STATIC ${QUOL_APP_SOURCES})
  target_include_directories(quol_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(quol_app PUBLIC quol_analysis PkgConfig::GTK2 PkgConfig::LIBXML2 m)
  target_compile_definitions(quol_app PUBLIC QUOL_BUG_ADDRESS="${QUOL_BUG_ADDRESS}")
endif()

# Tests of the drawing code that need no display (image surfaces only).
file(GLOB QUOL_PLOT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/plot/*.cpp)
if(QUOL_APP_SOURCES AND QUOL_PLOT_TESTS)
  add_executable(quol_plot_tests ${QUOL_PLOT_TESTS})
  target_link_libraries(quol_plot_tests PRIVATE quol_app GTest::gtest_main)
  target_compile_definitions(quol_plot_tests PRIVATE QUOL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME plot COMMAND quol_plot_tests)
  # Under the leak checker: fontconfig keeps its font caches until exit.
  set_tests_properties(plot PROPERTIES ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/plot/lsan.supp")
endif()
