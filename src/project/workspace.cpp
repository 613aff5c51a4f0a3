/*
 * Keeps the workspace tree in the main window. The tree has one root row labelled items[0]. Under
 * it sits one row per project, and each project row has a fixed branch: settings with two
 * children, and calculations with four. Each row stores its kind in column kKind. A project row's
 * position under the root is taken as its project index, so branches must be added in index order
 * and renamed after a removal. Activating a project row makes that project active. Activating an
 * item row puts it in bold and shows the report of that kind through workinfo. A model listener
 * keeps a project row's name and the window title in step with its changed state.
 */
#include "project/workspace.h"

#include "project/reports.h"
#include "project/lifecycle.h"
#include "project/mainview.h"
#include "project/project.h"
#include "project/projmenu.h"
#include "base/widgets.h"

int newspace = 1;

namespace {

// Columns of the tree store: icon, row text (markup), and the row's kind:
// -1 a project row, otherwise the index of its label in `items`.
enum { kIcon, kText, kKind };
// Item rows hold kinds 0 to 8, which are positions in items. This value, -1, can't clash with them
// and marks a project row.
constexpr int kProjectRow = -1;

GtkWidget* worktree = nullptr;
GtkTreeStore* workstore = nullptr;
// A row reference moves with its row when other rows are added or removed, and becomes invalid
// once its own row is gone, so it is checked before each use.
GtkTreeRowReference* highlight = nullptr;  // item row last activated, in bold

// The text column is rendered as Pango markup, so the text is escaped before the optional bold
// tags are added. For example, "A&B" becomes "A&amp;B", and in bold "<b>A&amp;B</b>".
std::string markup(const std::string& text, bool bold) {
    gchar* escaped = g_markup_escape_text(text.c_str(), -1);
    std::string m = bold ? std::string("<b>") + escaped + "</b>" : std::string(escaped);
    g_free(escaped);
    return m;
}

GtkTreeModel* tree_model() { return GTK_TREE_MODEL(workstore); }

// False before any store exists or while the store has no rows. Callers then find no project rows.
bool root_iter(GtkTreeIter* root) { return workstore && gtk_tree_model_get_iter_first(tree_model(), root); }

int project_rows() {
    GtkTreeIter root;
    return root_iter(&root) ? gtk_tree_model_iter_n_children(tree_model(), &root) : 0;
}

// The index-th child of the root row. False when index is past the last project row.
bool project_iter(int index, GtkTreeIter* it) {
    GtkTreeIter root;
    return root_iter(&root) && gtk_tree_model_iter_nth_child(tree_model(), it, &root, index);
}

// Shows the name of project `index` in row `row` (the same but while a
// project's row is removed before its record).
void set_row_name(int row, int index, bool bold) {
    GtkTreeIter it;
    if (valid_project(index) && project_iter(row, &it))
        gtk_tree_store_set(workstore, &it, kText, markup(shown_name(ws.proj[index]), bold).c_str(), -1);
}

void set_project_row(int index, bool bold) { set_row_name(index, index, bold); }

// Plain names in every project row; `removed` is the project whose row is
// already gone while its record is still in the array (-1: none).
void reset_project_rows(int removed = -1) {
    // After a removal the tree has one row fewer than the array has records, so rows at or after
    // `removed` show the record one further on. For example, with projects 0, 1 and 2 and row 1
    // removed, row 0 shows project 0 and row 1 shows project 2.
    for (int row = 0; row < project_rows(); ++row)
        set_row_name(row, removed >= 0 && row >= removed ? row + 1 : row, false);
}

GtkTreeIter append_row(GtkTreeIter* parent, GdkPixbuf* icon, const std::string& text, int kind) {
    GtkTreeIter it;
    gtk_tree_store_append(workstore, &it, parent);
    gtk_tree_store_set(workstore, &it, kIcon, icon, kText, text.c_str(), kKind, kind, -1);
    return it;
}

void forget_highlight() {
    if (highlight) gtk_tree_row_reference_free(highlight);
    highlight = nullptr;
}

// Only item rows are rewritten, from their label in items. A path that no longer exists, or a
// project row, is left as it is.
void set_item_row(GtkTreePath* path, bool bold) {
    GtkTreeIter it;
    int kind = kProjectRow;
    if (!gtk_tree_model_get_iter(tree_model(), &it, path)) return;
    gtk_tree_model_get(tree_model(), &it, kKind, &kind, -1);
    if (kind >= 0) gtk_tree_store_set(workstore, &it, kText, markup(items[kind], bold).c_str(), -1);
}

// Takes the bold off the row highlighted before, if that row still exists, and only then moves the
// reference to `path`.
void highlight_row(GtkTreePath* path) {
    if (highlight && gtk_tree_row_reference_valid(highlight)) {
        GtkTreePath* old = gtk_tree_row_reference_get_path(highlight);
        set_item_row(old, false);
        gtk_tree_path_free(old);
    }
    forget_highlight();
    highlight = gtk_tree_row_reference_new(tree_model(), path);
    set_item_row(path, true);
}

// True when the highlighted item lies in the branch of project `index`. The project is read from
// the second index of the row's path.
bool highlight_in_branch(int index) {
    if (!highlight || !gtk_tree_row_reference_valid(highlight)) return false;
    GtkTreePath* path = gtk_tree_row_reference_get_path(highlight);
    const bool inside = find_proj_by_path(path) == index;
    gtk_tree_path_free(path);
    return inside;
}

// A single column with the icon packed at its natural size and the text taking the rest. The text
// is read as markup so that bold rows render.
GtkTreeViewColumn* tree_column() {
    GtkTreeViewColumn* column = gtk_tree_view_column_new();
    GtkCellRenderer* icon = gtk_cell_renderer_pixbuf_new();
    GtkCellRenderer* text = gtk_cell_renderer_text_new();
    gtk_tree_view_column_pack_start(column, icon, FALSE);
    gtk_tree_view_column_add_attribute(column, icon, "pixbuf", kIcon);
    gtk_tree_view_column_pack_start(column, text, TRUE);
    gtk_tree_view_column_add_attribute(column, text, "markup", kText);
    return column;
}

// The row and the window title follow whether a project has changed since it
// was saved.
void follow_changed_state() {
    // The static initializer runs only once, so the listener is added a single time however often
    // the workspace is rebuilt. A project id that matches no project gives an index that
    // set_row_name ignores.
    static const bool done = [] {
        ws.add_listener([](const model::event& e) {
            if (e.what != model::event::changed_state) return;
            const int index = proj_by_id(ws, e.project);
            set_project_row(index, index == ws.activep);
            if (index == ws.activep && ui.MainWindow)
                gtk_window_set_title(GTK_WINDOW(ui.MainWindow), ("QUOL-Gtk - " + shown_name(active())).c_str());
        });
        return true;
    }();
    (void)done;
}

// The keyboard menu request has no button event, so workspace_menu falls back to the cursor row.
// Returning TRUE tells GTK the menu was handled.
gboolean on_workspace_popup_menu(GtkWidget* tree, gpointer) {
    workspace_menu(tree, nullptr);
    return TRUE;
}

}  // namespace

GtkWidget* workspace_view() { return worktree; }

// The listener is added first, then the tree is rebuilt and put in its container. Any highlight
// referred to the old store, so it is dropped.
void create_workspace() {
    follow_changed_state();
    create_workspace_tree();
    gtk_container_add(GTK_CONTAINER(widget("workspace")), worktree);
    forget_highlight();
    gtk_widget_show(worktree);
}

void create_workspace_tree() {
    // The old view owns the old store, so destroying it frees both before the new store takes over
    // workstore.
    if (worktree) gtk_widget_destroy(worktree);
    // The three column types follow the order kIcon, kText, kKind.
    workstore = gtk_tree_store_new(3, GDK_TYPE_PIXBUF, G_TYPE_STRING, G_TYPE_INT);
    fill_workspace(workstore);
    worktree = gtk_tree_view_new_with_model(tree_model());
    // From here the store lives exactly as long as the view.
    g_object_unref(workstore);  // the view holds the store
    gtk_tree_view_append_column(GTK_TREE_VIEW(worktree), tree_column());
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(worktree)),
                                GTK_SELECTION_SINGLE);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(worktree), FALSE);
    g_signal_connect(worktree, "row-activated", G_CALLBACK(workspace_ondc), nullptr);
    g_signal_connect(worktree, "button-press-event", G_CALLBACK(on_workspace_button_event), nullptr);
    g_signal_connect(worktree, "popup-menu", G_CALLBACK(on_workspace_popup_menu), nullptr);
    gtk_tree_view_expand_all(GTK_TREE_VIEW(worktree));
}

void fill_workspace(GtkTreeStore* store) {
    // append_row and root_iter work on the global store, so it is set before the first row is
    // appended. The root row gets kind 0, the first label's report.
    workstore = store;
    append_row(nullptr, ui.THEQUOL, items[0], 0);
    for (int i = 0; i < nprojects(); ++i) addproject(store, i);
}

void addproject(GtkTreeStore* store, int index) {
    // The branch is appended after the existing project rows. Its position matches `index` only
    // when that many project rows already exist.
    workstore = store;
    GtkTreeIter root;
    root_iter(&root);
    GtkTreeIter row =
        append_row(&root, ui.THEQUOL, markup(shown_name(ws.proj[index]), index == ws.activep), kProjectRow);
    GtkTreeIter settings = append_row(&row, ui.SETTING, items[1], 1);
    append_row(&settings, ui.SETTINGS, items[2], 2);
    append_row(&settings, ui.SETTINGS, items[3], 3);
    GtkTreeIter calculations = append_row(&row, ui.RUN, items[4], 4);
    // Kinds 5 to 8 use the calculation icons cimg[0] to cimg[3].
    for (int c = 0; c < 4; ++c) append_row(&calculations, ui.cimg[c], items[5 + c], 5 + c);
    // During fill_workspace the view does not exist yet, and create_workspace_tree expands every
    // row instead.
    if (worktree) {
        GtkTreePath* path = gtk_tree_model_get_path(tree_model(), &root);
        gtk_tree_view_expand_row(GTK_TREE_VIEW(worktree), path, FALSE);
        gtk_tree_path_free(path);
    }
}

void add_project_to_workspace() {
    // With no tree, or with no projects, the whole tree is rebuilt, and fill_workspace adds every
    // project, the new one included. Otherwise every row loses its bold, because the new project
    // becomes the active one, and then its branch is appended in bold.
    if (!worktree || nprojects() == 0) {
        create_workspace();
    } else {
        reset_project_rows();
        addproject(workstore, ws.activep);
    }
    gtk_widget_set_sensitive(worktree, nprojects() > 0);
}

void remove_project_from_workspace(int index) {
    // The highlighted item goes away with the branch, so the reference is dropped before the rows
    // are removed.
    if (highlight_in_branch(index)) forget_highlight();
    GtkTreeIter it;
    if (project_iter(index, &it)) gtk_tree_store_remove(workstore, &it);
    // The project's record is still in the array at this point, so rows from `index` onward are
    // renamed from the next record.
    reset_project_rows(index);
    if (project_rows() == 0) {
        gtk_widget_set_sensitive(worktree, FALSE);
        forget_highlight();
    }
}

void activate_project(GtkWidget*, gpointer data) {
    const int index = GPOINTER_TO_INT(data);
    if (!valid_project(index)) return;
    // Reads the old active index before active_project_changed replaces it, so the right row loses
    // its bold.
    set_project_row(ws.activep, false);
    active_project_changed(index);
    set_project_row(index, true);
}

void change_project_name(GtkWidget*, gpointer data) {
    const int index = GPOINTER_TO_INT(data);
    // cask returns 0 on Cancel, and then the row and the title stay as they are.
    if (!valid_project(index) || !cask("Project name", index)) return;
    set_project_row(index, index == ws.activep);
    if (index == ws.activep)
        gtk_window_set_title(GTK_WINDOW(ui.MainWindow), ("QUOL-Gtk - " + shown_name(ws.proj[index])).c_str());
}

int find_proj_by_path(GtkTreePath* path) {
    // Project rows are at depth 2 under the root, so the second index is the project. For example,
    // path 0:2:0:1 gives 2, while the root path 0 gives -1.
    if (!path || gtk_tree_path_get_depth(path) < 2) return -1;
    const int index = gtk_tree_path_get_indices(path)[1];
    return valid_project(index) ? index : -1;
}

void workspace_ondc(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer) {
    GtkTreeIter it;
    int kind = kProjectRow;
    if (!gtk_tree_model_get_iter(tree_model(), &it, path)) return;
    gtk_tree_model_get(tree_model(), &it, kKind, &kind, -1);
    // A project row only switches the active project. Item rows below are highlighted and show a
    // report.
    if (kind == kProjectRow) {
        const int index = find_proj_by_path(path);
        if (index != ws.activep) activate_project(nullptr, GINT_TO_POINTER(index));
        return;
    }
    highlight_row(path);
    clean_view();
    // The report of the row's kind, about the project whose branch holds the
    // row (the active project for the root row).
    const int index = find_proj_by_path(path);
    workinfo(index >= 0 ? index : ws.activep, kind);
}

gboolean on_workspace_button_event(GtkWidget* tree, GdkEventButton* event, gpointer) {
    // Only a single right-button press opens the menu. Returning FALSE lets GTK go on handling the
    // press.
    if (event->type == GDK_BUTTON_PRESS && event->button == 3) workspace_menu(tree, event);
    return FALSE;
}

void workspace_menu(GtkWidget* tree, GdkEventButton* event) {
    GtkTreePath* path = nullptr;
    if (event)
        gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(tree), static_cast<gint>(event->x),
                                      static_cast<gint>(event->y), &path, nullptr, nullptr, nullptr);
    else
        gtk_tree_view_get_cursor(GTK_TREE_VIEW(tree), &path, nullptr);
    // Clicking where there is no row gives the active project's menu, or the general menu (-1)
    // when no project is active.
    int index = has_active_project() ? ws.activep : -1;  // no row: the active project
    if (path) index = find_proj_by_path(path);          // the root row: the general menu
    gtk_tree_path_free(path);
    popup(projmenu(1, index), event);
}

// Only forgets the pointers and sets the workspace back to new. Destroying the widgets is left to
// the main window.
void reset_workspace() {
    forget_highlight();
    worktree = nullptr;
    workstore = nullptr;
    newspace = 1;
}
