# The desktop program: everything that uses GTK+, cairo, Pango or libxml2.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK2 REQUIRED IMPORTED_TARGET gtk+-2.0)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)

# The plot engine: draws a curve's plot with cairo and Pango into any cairo
# context or file, from the model's records. No GTK: quol-batch may draw with
# it. A check (at configure time and as a test) refuses GTK and GDK includes.
file(GLOB QUOL_PLOT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/plot/*.cpp)
file(GLOB QUOL_PLOT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/plot/*.h)
list(APPEND QUOL_PLOT_FILES ${QUOL_PLOT_SOURCES})
execute_process(COMMAND ${CMAKE_COMMAND} "-DFILES=${QUOL_PLOT_FILES}"
                -P ${CMAKE_SOURCE_DIR}/cmake/check_gtk_free.cmake
                RESULT_VARIABLE QUOL_PLOT_CHECK)
if(NOT QUOL_PLOT_CHECK EQUAL 0)
  message(FATAL_ERROR "the plot engine includes GTK or GDK headers")
endif()
add_test(NAME plot_gtk_free COMMAND ${CMAKE_COMMAND} "-DFILES=${QUOL_PLOT_FILES}"
         -P ${CMAKE_SOURCE_DIR}/cmake/check_gtk_free.cmake)
add_library(quol_plot STATIC ${QUOL_PLOT_SOURCES})
# Only the engine's own headers are reachable as "plot/x.h" through the
# source tree's src folder; the engine itself includes nothing of the shell.
target_include_directories(quol_plot PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quol_plot PUBLIC quol_model PkgConfig::CAIRO PkgConfig::PANGOCAIRO m)

# The desktop program's folders (their layers: cmake/layers.cmake).
set(QUOL_APP_SOURCES)
foreach(layer IN ITEMS base project curves toolbox settings editor shell)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  list(APPEND QUOL_APP_SOURCES ${sources})
endforeach()
set(QUOL_MAIN_SOURCE ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
list(REMOVE_ITEM QUOL_APP_SOURCES ${QUOL_MAIN_SOURCE})

# The program's resources, laid out in the build tree as in an installation
# (quol.gui, pixmaps/, locale/ beside the program), so that build/quol runs as
# it is.
set(QUOL_GUI_SOURCE ${CMAKE_SOURCE_DIR}/data/quol.gui)
set(QUOL_GUI ${CMAKE_BINARY_DIR}/quol.gui)
set(QUOL_PIXMAPS ${CMAKE_BINARY_DIR}/pixmaps)
set(QUOL_LOCALE ${CMAKE_BINARY_DIR}/locale)
add_custom_command(OUTPUT ${QUOL_GUI}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUOL_GUI_SOURCE} ${QUOL_GUI}
  DEPENDS ${QUOL_GUI_SOURCE}
  COMMENT "Copying the UI description")
file(MAKE_DIRECTORY ${QUOL_LOCALE})

# The icons are drawn at build time by the project's own cairo program.
add_executable(quol_draw_icons ${CMAKE_SOURCE_DIR}/data/pixmaps/draw_icons.cpp)
target_link_libraries(quol_draw_icons PRIVATE PkgConfig::CAIRO m)
set(QUOL_ICON_NAMES logo png pdf svg void cedit plus times gr sq prop settings run logo-vs img)
set(QUOL_ICONS)
foreach(icon IN LISTS QUOL_ICON_NAMES)
  list(APPEND QUOL_ICONS ${QUOL_PIXMAPS}/${icon}.png)
endforeach()
add_custom_command(OUTPUT ${QUOL_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUOL_PIXMAPS}
  # (fontconfig keeps its caches to the end: not a leak of the drawing code)
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:quol_draw_icons> ${QUOL_PIXMAPS}
  DEPENDS quol_draw_icons
  COMMENT "Drawing the icons")
add_custom_target(quol_resources ALL DEPENDS ${QUOL_GUI} ${QUOL_ICONS})

# Every handler named in the UI description, bound to its function by name.
set(QUOL_HANDLER_TABLE ${CMAKE_BINARY_DIR}/generated/handler_table.cpp)
add_custom_command(OUTPUT ${QUOL_HANDLER_TABLE}
  COMMAND ${CMAKE_COMMAND} -DGUI=${QUOL_GUI_SOURCE} -DOUT=${QUOL_HANDLER_TABLE}
          -P ${CMAKE_SOURCE_DIR}/cmake/gen_handlers.cmake
  DEPENDS ${QUOL_GUI_SOURCE} ${CMAKE_SOURCE_DIR}/cmake/gen_handlers.cmake
  COMMENT "Generating the handler table from quol.gui")

# Build information printed by the version text.
string(TOUPPER "${CMAKE_BUILD_TYPE}" QUOL_CONFIG)
string(STRIP "${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${QUOL_CONFIG}}" QUOL_C_FLAGS)
string(STRIP "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${QUOL_CONFIG}}" QUOL_CXX_FLAGS)

if(QUOL_APP_SOURCES)
  # All of the program but its entry point, so that tests can link it.
  add_library(quol_app STATIC ${QUOL_APP_SOURCES} ${QUOL_HANDLER_TABLE})
  target_include_directories(quol_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(quol_app PUBLIC quol_plot quol_model quol_analysis PkgConfig::GTK2 PkgConfig::LIBXML2 m)
  target_compile_definitions(quol_app PUBLIC QUOL_BUG_ADDRESS="${QUOL_BUG_ADDRESS}")
  target_compile_definitions(quol_app PRIVATE
    QUOL_C_COMPILER="${CMAKE_C_COMPILER_ID} ${CMAKE_C_COMPILER_VERSION}"
    QUOL_C_FLAGS="${QUOL_C_FLAGS}"
    QUOL_CXX_COMPILER="${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}"
    QUOL_CXX_FLAGS="${QUOL_CXX_FLAGS}")

  add_executable(quol ${QUOL_MAIN_SOURCE})
  target_link_libraries(quol PRIVATE quol_app)
  add_dependencies(quol quol_resources)

  # An installation is the program in bin/ with its resources directly under
  # the prefix, where the program looks for them (the parent of bin/).
  install(TARGETS quol RUNTIME DESTINATION bin)
  install(FILES ${QUOL_GUI} DESTINATION .)
  install(FILES ${QUOL_ICONS} DESTINATION pixmaps)
  install(DIRECTORY ${QUOL_LOCALE} DESTINATION .)
endif()

# Tests of the plot engine, which need no display (image surfaces only). They
# link the engine alone, and a test checks that no toolkit library is loaded.
file(GLOB QUOL_PLOT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/plot/*.cpp)
if(QUOL_PLOT_TESTS)
  add_executable(quol_plot_tests ${QUOL_PLOT_TESTS})
  target_link_libraries(quol_plot_tests PRIVATE quol_plot GTest::gtest_main)
  target_compile_definitions(quol_plot_tests PRIVATE QUOL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME plot COMMAND quol_plot_tests)
  set_tests_properties(plot PROPERTIES ENVIRONMENT "${QUOL_LSAN_ENV}")
  add_test(NAME plot_tests_toolkit_free COMMAND sh -c
           "ldd \"$0\" > /dev/null && ! ldd \"$0\" | grep -E 'lib(gtk|gdk)-'"
           $<TARGET_FILE:quol_plot_tests>)
endif()

# Tests of the desktop program, driving real widgets built from quol.gui on a
# virtual display; run a second time under a decimal-comma locale.
file(GLOB QUOL_GUI_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/gui/*.cpp)
if(QUOL_APP_SOURCES AND QUOL_GUI_TESTS)
  add_executable(quol_gui_tests ${QUOL_GUI_TESTS})
  target_link_libraries(quol_gui_tests PRIVATE quol_app GTest::gtest)
  target_compile_definitions(quol_gui_tests PRIVATE
    QUOL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUOL_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QUOL_PROGRAM="$<TARGET_FILE:quol>"
    QUOL_BATCH_PROGRAM="$<TARGET_FILE:quol-batch>"
    QUOL_C_COMPILER_ID="${CMAKE_C_COMPILER_ID}")
  add_dependencies(quol_gui_tests quol quol-batch quol_resources)
  find_program(XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME gui COMMAND ${XVFB_RUN} -a $<TARGET_FILE:quol_gui_tests>)
  add_test(NAME gui_decimal_comma COMMAND ${XVFB_RUN} -a $<TARGET_FILE:quol_gui_tests>
           --environment-locale)
  set(QUOL_GUI_TEST_ENV "")
  if(QUOL_SANITIZE)
    # The toolkit, Pango and fontconfig keep process-wide caches until exit,
    # which the leak checker reports; memory errors are still checked.
    set(QUOL_GUI_TEST_ENV "ASAN_OPTIONS=detect_leaks=0")
    set_tests_properties(gui PROPERTIES ENVIRONMENT "${QUOL_GUI_TEST_ENV}")
  endif()
  set_tests_properties(gui_decimal_comma PROPERTIES ENVIRONMENT "LC_ALL=fr_FR.UTF-8;${QUOL_GUI_TEST_ENV}"
                       SKIP_RETURN_CODE 77)
  # xvfb-run -a can pick the same display number twice when started at once.
  set_tests_properties(gui gui_decimal_comma PROPERTIES RESOURCE_LOCK xvfb)
endif()

# The kill-and-check loops: quol-batch series and the desktop program's
# project saves killed at random moments (tools/killcheck.sh runs the long
# version). The desktop saves need a display.
if(QUOL_APP_SOURCES)
  add_executable(quol_save_loop ${CMAKE_SOURCE_DIR}/tests/killcheck/save_loop.cpp)
  target_link_libraries(quol_save_loop PRIVATE quol_app)
  target_compile_definitions(quol_save_loop PRIVATE QUOL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(quol_save_loop quol_resources)
  add_executable(quol_killcheck_tests ${CMAKE_SOURCE_DIR}/tests/killcheck/killcheck_test.cpp)
  target_link_libraries(quol_killcheck_tests PRIVATE quol_model GTest::gtest_main)
  target_compile_definitions(quol_killcheck_tests PRIVATE
    QUOL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUOL_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QUOL_SAVE_LOOP="$<TARGET_FILE:quol_save_loop>")
  add_dependencies(quol_killcheck_tests quol_save_loop quol-batch)
  add_test(NAME killcheck COMMAND ${XVFB_RUN} -a $<TARGET_FILE:quol_killcheck_tests>)
  # (quol-batch draws the overview's text: fontconfig's caches under the leak checker)
  set_tests_properties(killcheck PROPERTIES RESOURCE_LOCK xvfb ENVIRONMENT "${QUOL_LSAN_ENV}")
endif()
