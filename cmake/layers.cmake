# The program's folders under src/, one layer each, and what each may use.
# A folder may include its own headers and those of the folders it USES (not
# of the folders these use: each list names them all); TOOLKIT lists the
# headers of libraries it must not include. cmake/check_layers.cmake checks
# every folder against this table, at configure time and as the test
# "layers"; `cmake -DLIST=ON -P cmake/check_layers.cmake` lists the
# dependencies the sources actually have.
set(QUOL_LAYERS analysis model plot batch base project curves toolbox settings editor shell)

# The numerical core: the calculations, their tables and the data files. No
# toolkit, no file format of the program.
set(QUOL_LAYER_USES_analysis "")
set(QUOL_LAYER_TOOLKIT_analysis gtk gdk glib gio gobject cairo pango libxml png)
# The model: project and curve records, the extra-set numbering, reports,
# validation, the project and workspace files (libxml2 for the XML file).
set(QUOL_LAYER_USES_model analysis)
set(QUOL_LAYER_TOOLKIT_model gtk gdk glib gio gobject cairo pango png)
# The plot engine: a curve's plot drawn with cairo and Pango into any cairo
# context or file. No GTK: quol-batch draws with it.
set(QUOL_LAYER_USES_plot model analysis)
set(QUOL_LAYER_TOOLKIT_plot gtk gdk gio)
# quol-batch: the calculations on files, without a display.
set(QUOL_LAYER_USES_batch plot model analysis)
set(QUOL_LAYER_TOOLKIT_batch gtk gdk)

# The desktop program, itself in one-way layers.
# Its base: the widget tables of the main window, messages and the dialog
# seam, number entry helpers, resource paths, menu building blocks, the text
# tags of the report view.
set(QUOL_LAYER_USES_base plot model analysis)
# The views of projects: the workspace of open projects and its tree, the
# main view and its reports, the project menu, project files and their XML
# import. Calls into the layers above go through project/hooks.h.
set(QUOL_LAYER_USES_project base plot model analysis)
# The views of curves: the registry of curve widgets, the curve windows, the
# pointer, context menus, image and data export, the curve tool box. Calls
# into the editors go through curves/hooks.h.
set(QUOL_LAYER_USES_curves project base plot model analysis)
# The four calculation tool boxes: refilling, input sources, validation,
# running a calculation.
set(QUOL_LAYER_USES_toolbox curves project base plot model analysis)
# The project settings dialog (sample and experiment), whose entries also
# serve the tool boxes' parameters.
set(QUOL_LAYER_USES_settings toolbox curves project base plot model analysis)
# The curve editor and the data table.
set(QUOL_LAYER_USES_editor curves project base plot model analysis)
# The shell: start-up, the main window assembled and its handlers connected,
# the hooks of the lower layers installed, the about box, help, command line.
set(QUOL_LAYER_USES_shell editor settings toolbox curves project base plot model analysis)
