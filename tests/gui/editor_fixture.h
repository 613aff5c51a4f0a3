// A fixture for the "Edit curve" dialog: the dialog is opened from a curve
// window's "_Curve" menu and the test drives its widgets while it runs.
#pragma once

#include <functional>
#include <string>

#include "curvewin_fixture.h"

// The color (0xRRGGBB) of the pixel (x, y) of a preview image.
guint32 preview_pixel(GtkWidget* image, int x, int y);

class EditorTest : public CurveWindowTest {
protected:
    // Opens the dialog of the curve's window from its menu bar and runs
    // `steps` while it is open; Close then ends it.
    void edit(curve& c, const std::function<void()>& steps);

    // A control of the open dialog by its widget name.
    GtkWidget* control(const char* name) const;
    // Types into an entry of the dialog and presses Enter, or leaves it.
    void enter(const char* name, const char* text) const;
    void leave(const char* name, const char* text) const;
    std::string shown(const char* name) const;
    void pick(const char* combo, int index) const;
    void tick(const char* check, bool on) const;
    void set_color(const char* button, guint16 r, guint16 g, guint16 b) const;
    // The labels of the dialog's notebook pages, in order.
    std::vector<std::string> tabs() const;
    // The warnings shown so far, forgotten afterwards.
    std::vector<std::string> take_warnings();

    GtkWidget* dialog_ = nullptr;
    int dialogs_run_ = 0;
};
