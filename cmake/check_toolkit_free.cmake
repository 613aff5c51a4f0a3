# Fails when a source of the model includes a toolkit header (GTK, GDK,
# GLib, GObject, GIO, cairo, Pango) or a header of the layers above it.
# Run as: cmake -DDIR=<folder> -P check_toolkit_free.cmake
file(GLOB sources ${DIR}/*.h ${DIR}/*.cpp)
set(bad "")
foreach(f IN LISTS sources)
  file(STRINGS ${f} hits REGEX
    "^[ \t]*#[ \t]*include[ \t]*[<\"](gtk|gdk|glib|gio|gobject|cairo|pango|plot/|shell/|base/|curves/|toolbox/|settings/|project/|editor/)")
  foreach(h IN LISTS hits)
    string(APPEND bad "\n  ${f}: ${h}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "The model must stay free of the toolkit:${bad}")
endif()
