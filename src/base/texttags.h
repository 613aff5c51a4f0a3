// The formatting kit of the project report view: named text tags and the
// function that appends styled text.
#pragma once

#include <gtk/gtk.h>

#include <string>

// Adds the report tags ("bold", "sup", "heading", "red", ...) to the buffer.
void setup_text_tags(GtkTextBuffer* buffer);
// Appends `text` at the end of `buffer`, with the named tag when one is given.
void print_info(const std::string& text, const char* tag, GtkTextBuffer* buffer);
