// The "±σ band" switch of the Data tab: the band y ± sigma drawn behind the
// edited curve's line. It concerns the curve itself, whatever set the style
// controls show, and is offered only when the curve has a sigma per point.
#include "editor/editor.h"

namespace {

void set_band(GtkToggleButton* b, gpointer) {
    if (curve* c = edited()) {
        c->sigma_band = gtk_toggle_button_get_active(b) ? 1 : 0;
        redraw_edited();
    }
}

}  // namespace

void band_row(GtkWidget* tab, const curve& c) {
    GtkWidget* band = check_button("±σ band", "sigmaband", c.sigma_band, G_CALLBACK(set_band));
    const bool has_sigma = c.ndata > 0 && c.sigma.size() == static_cast<size_t>(c.ndata);
    gtk_widget_set_sensitive(band, has_sigma);
    gtk_widget_set_tooltip_text(band, has_sigma ? "The curve's points ± their standard deviation, filled behind the line"
                                                : "The curve has no standard deviations");
    gtk_box_pack_start(GTK_BOX(tab), band, FALSE, FALSE, 0);
}
