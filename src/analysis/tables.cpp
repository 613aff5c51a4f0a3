/*
 * Defines the element symbol and name tables, the setting vocabularies and the abscissa labels
 * declared in the header, and maps a symbol back to its atomic number. atomic_number walks atsym
 * from hydrogen upward and returns the position of the first matching entry plus one, so the
 * tables and the lookup share the Z - 1 indexing.
 */
#include "analysis/tables.h"

#include <cstring>

// Every entry is exactly two characters, and a blank second character marks a one-letter symbol.
// atomic_number uses that blank to decide how many characters to compare.
const char* const atsym[kElementCount] = {
    "H ", "He", "Li", "Be", "B ", "C ", "N ", "O ", "F ", "Ne", "Na", "Mg", "Al", "Si",
    "P ", "S ", "Cl", "Ar", "K ", "Ca", "Sc", "Ti", "V ", "Cr", "Mn", "Fe", "Co", "Ni",
    "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y ", "Zr", "Nb", "Mo",
    "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I ", "Xe", "Cs", "Ba",
    "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb",
    "Lu", "Hf", "Ta", "W ", "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po",
    "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U ", "Np", "Pu", "Am", "Cm", "Bk", "Cf",
    "Es", "Fm", "Md", "No", "Lr", "Rf", "Ha", "D "};

// Same order as atsym, so one Z - 1 index gives both the symbol and the name.
const char* const element[kElementCount] = {
    "Hydrogen      ", "Helium        ", "Lithium       ", "Beryllium     ",
    "Boron         ", "Carbon        ", "Nitrogen      ", "Oxygen        ",
    "Fluorine      ", "Neon          ", "Sodium        ", "Magnesium     ",
    "Aluminum      ", "Silicon       ", "Phosphorus    ", "Sulfur        ",
    "Chlorine      ", "Argon         ", "Potassium     ", "Calcium       ",
    "Scandium      ", "Titanium      ", "Vanadium      ", "Chromium      ",
    "Manganese     ", "Iron          ", "Cobalt        ", "Nickel        ",
    "Copper        ", "Zinc          ", "Gallium       ", "Germanium     ",
    "Arsenic       ", "Selenium      ", "Bromine       ", "Krypton       ",
    "Rubidium      ", "Strontium     ", "Yttrium       ", "Zirconium     ",
    "Niobium       ", "Molybdenum    ", "Technetium    ", "Ruthenium     ",
    "Rhodium       ", "Palladium     ", "Silver        ", "Cadmium       ",
    "Indium        ", "Tin           ", "Antimony      ", "Tellurium     ",
    "Iodine        ", "Xenon         ", "Caesium       ", "Barium        ",
    "Lanthanum     ", "Cerium        ", "Praseodymium  ", "Neodymium     ",
    "Promethium    ", "Samarium      ", "Europium      ", "Gadolinium    ",
    "Terbium       ", "Dysprosium    ", "Holmium       ", "Erbium        ",
    "Thulium       ", "Ytterbium     ", "Lutetium      ", "Hafnium       ",
    "Tantalum      ", "Tungsten      ", "Rhenium       ", "Osmium        ",
    "Iridium       ", "Platinum      ", "Gold          ", "Mercury       ",
    "Thallium      ", "Lead          ", "Bismuth       ", "Polonium      ",
    "Astatine      ", "Radon         ", "Francium      ", "Radium        ",
    "Actinium      ", "Thorium       ", "Protactinium  ", "Uranium       ",
    "Neptunium     ", "Plutonium     ", "Americium     ", "Curium        ",
    "Berkelium     ", "Californium   ", "Einsteinium   ", "Fermium       ",
    "Mendelevium   ", "Nobelium      ", "Lawrencium    ", "Rutherfordium ",
    "Hassium       ", "Deuterium     "};

const char* const geometry[4] = {"Unknown", "Reflection ", "Transmission", "Capillary "};
const char* const monochr[3] = {"Unknown", "In-house/circular", "Synchrotron/linear"};
const char* const compt[3] = {"Unknown", "All in", "All out"};
// initra appends the entry for the active project's data format to the names of its input curves.
const char* const tdata[2] = {" 2\u03b8", " Q"};

int atomic_number(const char* symbol) {
    // A null or empty symbol matches nothing and gives 0.
    if (!symbol || !*symbol) return 0;
    const size_t len = std::strlen(symbol);
    // No entry is longer than two characters, so a longer text cannot match.
    if (len > 2) return 0;
    for (int z = 0; z < kElementCount; ++z) {
        const char* s = atsym[z];
        const size_t slen = s[1] == ' ' ? 1 : 2;
        // Lengths must agree before comparing, so "S" passes over "Si" and stops at "S " (index
        // 15), giving 16. The comparison is case-sensitive, so "si" gives 0.
        if (slen == len && std::strncmp(s, symbol, len) == 0) return z + 1;
    }
    return 0;
}
