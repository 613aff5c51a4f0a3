// Documents of the XML project file written by hand from its layout, shared
// by the model's and the desktop's tests.
#pragma once

// A new project with nothing set and nothing applied, as exported when the
// user asks to save an empty project.
inline const char* const kNoProjectXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- QuolGTK v2.0 XML file -->
<quol-xml>
 <!-- Chemistry information -->
 <chemistry>
  <species number="0"/>
 </chemistry>
 <!-- Experiment information -->
 <experiment>
  <wavelength>-10.000000</wavelength>
  <absorption-sample>-10.000000</absorption-sample>
  <absorption-substrate>-10.000000</absorption-substrate>
  <density>-10.000000</density>
  <deadtime>-10.000000</deadtime>
  <geometry>Unknown</geometry>
  <monochromator>Unknown</monochromator>
  <compton>Unknown</compton>
 </experiment>
 <!-- Apply project -->
 <project>FALSE</project>
</quol-xml>
)";
