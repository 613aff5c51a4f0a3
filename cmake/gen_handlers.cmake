# Writes a C++ source that maps every handler name of the UI description to
# the program's function of that name, so that a handler named in the UI file
# without a function fails to compile or link instead of failing at run time.
# Usage: cmake -DGUI=<quol.gui> -DOUT=<handler_table.cpp> -P gen_handlers.cmake
file(READ "${GUI}" gui)
string(REGEX MATCHALL "handler=\"[^\"]*\"" found "${gui}")
set(names)
foreach(match IN LISTS found)
  string(REGEX REPLACE "^handler=\"([^\"]*)\"$" "\\1" name "${match}")
  list(APPEND names "${name}")
endforeach()
if(NOT names)
  message(FATAL_ERROR "${GUI} names no handler")
endif()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(LENGTH names count)

set(text "// Generated from quol.gui by cmake/gen_handlers.cmake; do not edit.\n")
string(APPEND text "#include \"shell/handlers.h\"\n\n")
string(APPEND text "const HandlerEntry handler_table[] = {\n")
foreach(name IN LISTS names)
  string(APPEND text "    {\"${name}\", G_CALLBACK(${name})},\n")
endforeach()
string(APPEND text "};\n\nconst std::size_t handler_count = ${count};\n")

# Rewrite only on change, so that an edit of the layout alone rebuilds nothing.
file(WRITE "${OUT}.tmp" "${text}")
configure_file("${OUT}.tmp" "${OUT}" COPYONLY)
file(REMOVE "${OUT}.tmp")
