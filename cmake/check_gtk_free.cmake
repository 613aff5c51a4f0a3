cmake_policy(SET CMP0057 NEW)
# Fails when one of FILES (the plot engine's sources and headers) includes a
# GTK or GDK header or a header of the desktop program (any of its
# folders, or a plot header outside FILES).
# Run as: cmake "-DFILES=<file;file...>" -P check_gtk_free.cmake
set(bad "")
set(names "")
foreach(f IN LISTS FILES)
  get_filename_component(n ${f} NAME)
  list(APPEND names "plot/${n}")
endforeach()
foreach(f IN LISTS FILES)
  file(STRINGS ${f} hits REGEX
    "^[ \t]*#[ \t]*include[ \t]*[<\"](gtk|gdk|shell/|base/|curves/|toolbox/|settings/|project/|editor/|plot/)")
  foreach(h IN LISTS hits)
    string(REGEX MATCH "plot/[A-Za-z0-9_]+\\.h" own "${h}")
    if(own AND own IN_LIST names)
      continue()
    endif()
    string(APPEND bad "\n  ${f}: ${h}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "The plot engine must stay free of GTK and of the desktop program:${bad}")
endif()
