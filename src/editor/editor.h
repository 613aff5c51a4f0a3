// The "Edit curve" dialog: a notebook of tabs that restyle one curve. Every
// control writes its value into the curve at once and the curve's window
// redraws; there is nothing to apply or cancel.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "curves/curveview.h"

// Handler data of the controls that need more than the edited curve: the
// index of the value they edit (0 x, 1 y; for the frame limits 0 x min,
// 1 x max, 2 y min, 3 y max).
struct edit_ref {
    int index = 0;
};

// The widgets of the Graph tab that other handlers change.
struct graph_controls {
    GtkWidget* xyp[2] = {};   // window size
    GtkWidget* title_box = nullptr;
    GtkWidget* custom_title = nullptr;
    GtkWidget* txyc[2] = {};  // title position
    GtkWidget* frame_box = nullptr;
    GtkWidget* frame_pix_box = nullptr;
    GtkWidget* frame_style_area = nullptr;
    GtkWidget* fxyc[4] = {};  // frame limits
    GtkWidget* flab[4] = {};  // their labels
};

// The widgets of the Data tab.
struct data_controls {
    GtkWidget* thesetbox = nullptr;
    GtkWidget* setcolorbox = nullptr;
    GtkWidget* data_aspect = nullptr;
    GtkWidget* data_color = nullptr;
    GtkWidget* data_dash = nullptr;
    GtkWidget* data_thickness = nullptr;
    GtkWidget* data_glyph = nullptr;
    GtkWidget* data_glyph_size = nullptr;
    GtkWidget* data_glyph_freq = nullptr;
    GtkWidget* pixarea = nullptr;
    GtkWidget* stylearea = nullptr;
    GtkWidget* legend_box = nullptr;
    GtkWidget* legend_box_style = nullptr;
    GtkWidget* legend_style_area = nullptr;
    GtkWidget* lxyc[2] = {};
};

// The widgets of the Axis tab; the spin buttons exist once per axis.
struct axis_controls {
    GtkWidget* axischoice = nullptr;
    GtkWidget* scale_box = nullptr;
    GtkWidget* vmin = nullptr;
    GtkWidget* vmax = nullptr;
    GtkWidget* majt = nullptr;
    GtkWidget* ticks_inout_box = nullptr;
    GtkWidget* ticks_pos_box = nullptr;
    GtkWidget* labels_pos_box = nullptr;
    GtkWidget* ticks_labels_font = nullptr;
    GtkWidget* ticks_labels_angle = nullptr;
    GtkWidget* show_axis = nullptr;
    GtkWidget* show_grid = nullptr;
    GtkWidget* axis_default_title = nullptr;
    GtkWidget* axis_title = nullptr;
    GtkWidget* axis_title_font = nullptr;
    // nmi, mats, mits, ndi, nptx, npty, tptx, tpty of each axis, and their
    // handler data {axis, which}
    GtkWidget* spins[2][8] = {};
    int spin_ref[2][8][2] = {};
    // Controls being loaded for the chosen axis: their handlers write nothing.
    bool loading = false;
};

// The state of the open dialog; there is at most one.
struct editor_state {
    model::curve_id id;     // the edited curve
    model::curve_index at;  // the same curve by its project's index
    bool closing = false;  // the dialog is ending: handlers do nothing more
    GtkWidget* dialog = nullptr;
    GtkWidget* window = nullptr;  // the curve's window, watched for its end
    gulong window_destroy = 0;
    gulong window_configure = 0;
    edit_ref dataxe[2];
    edit_ref framxe[4];
    graph_controls graph;
    data_controls data;
    axis_controls axis;
    GtkWidget* projtree = nullptr;
};

// "E_dit curve" of a curve window's menus; user data = the curve's identity.
void edit_curve(GtkWidget* item, gpointer triple);

// The open dialog, or nullptr.
editor_state* editor();
// The edited curve, or nullptr when there is no dialog or it is ending.
curve* edited();
// Redraws the edited curve's window.
void redraw_edited();

GtkWidget* create_tab_1(editor_state& s);
// The size entries follow the curve's window, now width x height pixels,
// unless the user is typing in them.
void show_window_size(editor_state& s, int width, int height);
GtkWidget* create_tab_2(editor_state& s);
GtkWidget* create_tab_3(editor_state& s);
GtkWidget* create_tab_4(editor_state& s);

// Shows the stored range, spacing and minor ticks of the chosen axis.
void update_range(editor_state& s);

// The previews, drawn with the plot's own frame, dash and glyph routines.
constexpr int kFramePreview = 100;
GtkWidget* draw_frame_pixmap(int type, int dash, double thickness, const double xf[2],
                             const double yf[2], const model::color& frame, const model::color& back);
// Rebuilds the frame preview and redraws the curve.
void set_frame_style(editor_state& s);
// Rebuilds the line-and-glyph preview of the chosen set and redraws.
void set_data_style(editor_state& s);

// Position in the extra-set table of the n-th shown extra set (n from 1);
// -1 when there is none.
int lequel(const curve& c, int n);
// Replaces the Data tab's set chooser by a new one: the curve, then its
// shown extra sets; the controls then show the curve's own style.
void prepbox(editor_state& s);

// Min, max, spacing and the minor ticks of axis a are editable only on a
// linear scale.
void update_axis_sensitivity(editor_state& s, const curve& c, int a);

// Whether the curve gets the "Add data set" tab.
bool has_add_tab(const curve& c);

// --- Building blocks shared by the tabs ---

// Appends to `box` a row of a bullet label (20 pixels wide) and a
// left-aligned label with `markup`; returns the row for its control.
GtkWidget* abox(GtkWidget* box, const char* markup);
// A label with markup, `width` pixels wide (-1: natural), aligned at xalign.
GtkWidget* sized_label(const char* markup, int width, float xalign);
// A right-aligned entry showing `text`, `width` pixels wide or as wide as
// its text needs, whichever is more (also for every value shown later).
GtkWidget* number_entry(const std::string& text, int width);
// Connects an entry: `commit` runs on Enter and when the entry loses the
// focus (the focus change then proceeds), only when its text is no longer
// the text the program put there last (entry_edited).
using commit_fn = void (*)(GtkEntry*, gpointer);
void connect_commit(GtkWidget* entry, commit_fn commit, gpointer data);
// The number typed in an entry, read with a decimal point whatever the locale.
double entry_value(GtkEntry* entry);
// Puts a text into an entry as the program's own (entry_show): leaving it
// commits nothing.
void show_text(GtkWidget* entry, const std::string& text);
void show_value(GtkWidget* entry, double v);  // the shortest exact text: "1e-07"
void show_count(GtkWidget* entry, int v);     // "%d"
// A text combo box of these items, `width` pixels wide, on item `active`.
GtkWidget* text_combo(const char* const* items, int n, int width, int active);
// A combo of "1" to "10" (line styles), with "No line" first when asked.
GtkWidget* dash_combo(bool with_none, int width, int active);
GtkWidget* color_button(const model::color& c, int width);
model::color button_color(GtkWidget* button);
GdkColor gdk_color(const model::color& c);
GtkWidget* font_button(const std::string& font);
std::string button_font(GtkWidget* button);
// A preview image made from a drawing of w x h pixels.
GtkWidget* preview_image(int w, int h, const model::color& back,
                         const std::function<void(cairo_t*)>& paint);
// A check button with this label and widget name, on `active`, whose
// "toggled" goes to `handler`.
GtkWidget* check_button(const char* label, const char* name, int active, GCallback handler);
// The Data tab's switch of the edited curve's sigma band, packed into `tab`.
void band_row(GtkWidget* tab, const curve& c);
// A switch of the tab and the box of the controls it greys out: the check
// button is packed into `tab`, then the box, sensitive when the switch is on.
GtkWidget* switched_box(GtkWidget* tab, GtkWidget* check, GtkWidget* box);

// Handlers of color and font buttons that write one field of the edited
// curve and redraw it.
template <auto Field>
void set_color_field(GtkColorButton* b, gpointer) {
    if (curve* c = edited()) {
        c->*Field = button_color(GTK_WIDGET(b));
        redraw_edited();
    }
}
template <auto Field>
void set_font_field(GtkFontButton* b, gpointer) {
    if (curve* c = edited()) {
        c->*Field = button_font(GTK_WIDGET(b));
        redraw_edited();
    }
}

// Names a widget so that it can be found.
GtkWidget* named_widget(GtkWidget* w, const char* name);
