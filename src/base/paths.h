// Where the program finds its resources: the installation directory (the
// program's own directory, or its parent when that directory is named bin)
// and every resource path below it, built once at start-up.
#pragma once

#include <string>

extern std::string PACKAGE_LOCALE_DIR;  // message catalogues
extern std::string PACKAGE_XML_FILE;    // the UI description quol.gui
extern std::string PACKAGE_LOGO;        // logo of the main view and the about box
extern std::string PACKAGE_PNG, PACKAGE_PDF, PACKAGE_SVG;  // image export formats
extern std::string PACKAGE_VOID;        // image export dialog
extern std::string PACKAGE_EDIT;        // edit-curve icon of the plot windows
extern std::string PACKAGE_P, PACKAGE_M;  // data table menu: plus, times
extern std::string PACKAGE_GR, PACKAGE_SQ;  // calculation icons
extern std::string PACKAGE_PRO, PACKAGE_SET, PACKAGE_RUN;  // workspace tree icons
extern std::string PACKAGE_QUOL;        // program icon
extern std::string IMG_PIX;

// Modes in which project and workspace files are opened: 0 read, 1 write.
extern const char* const dfi[2];

// The absolute path of the running program (argv0 when the platform cannot tell).
std::string program_path(const char* argv0);
// The installation directory of a program at `path`.
std::string installation_dir_of(const std::string& path);
// Builds every resource path below `install_dir`.
void init_paths(const std::string& install_dir);
