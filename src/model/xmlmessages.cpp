/*
 * Holds the fixed message texts of the XML import and export commands and maps each read result
 * code to its text with an error flag.
 */
#include "model/xmlfile.h"

namespace model {

const char* const kXmlImportFailed = "Impossible to use the Quol-XML project file\n";
const char* const kXmlWriteFailed = "Impossible to write the QPF file\n";
const char* const kEmptyProjectQuestion = "Do you want to save an empty project ?";
const char* const kEmptyProjectTitle = "Save an empty project ?";

xml_message xml_result_message(int code) {
    switch (code) {
        case kXmlOk: return {false, "QuolGTK project file (XML) successfully opened\n"};
        case kXmlNotQuol: return {true, "The file is not a valid QuolGTK project file (XML) file\n"};
        case kXmlIncomplete: return {true, "The QuolGTK project file (XML) file is uncomplete\n"};
        case kXmlChemistry:
            return {true, "Problem(s) in the <chemistry> section of the QuolGTK project file (XML)\n"};
        case kXmlElement:
            return {true, "Problem(s) in the <element> section of the QuolGTK project file (XML)\n"};
        case kXmlExperiment:
            return {true, "Problem(s) in the <experiment> section of the QuolGTK project file (XML)\n"};
        // kXmlUnreadable, and any code outside the enum, falls through to the general cannot-open
        // text, flagged as an error.
        default: return {true, "Impossible to open the QuolGTK project file (XML) file\n"};
    }
}

}  // namespace model
