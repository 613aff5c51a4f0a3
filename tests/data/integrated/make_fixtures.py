#!/usr/bin/python3
"""Makes the integrated patterns of this folder with an integration program's
own writer: a small synthetic detector image of a glass (three broad rings on
a falling background) integrated azimuthally into 2theta in degrees, Q in
1/nm with Poisson uncertainties (".chi") and Q in 1/Angstrom.

Run once from this folder with Debian's python3-pyfai installed:
    /usr/bin/python3 make_fixtures.py
The files are kept in the repository; the tests do not need pyFAI.
"""
import numpy
import pyFAI
from pyFAI.azimuthalIntegrator import AzimuthalIntegrator
from pyFAI.detectors import Detector

WAVELENGTH = 2.064e-11  # metres (60 keV)

detector = Detector(pixel1=2e-4, pixel2=2e-4, max_shape=(160, 160))
ai = AzimuthalIntegrator(dist=0.05, poni1=0.0, poni2=0.0, detector=detector,
                         wavelength=WAVELENGTH)
# Scattering vector of every pixel in 1/Angstrom; rings of a silica-like glass.
q = ai.qArray(detector.max_shape) / 10.0
image = 200.0 * numpy.exp(-q / 8.0)
for centre, width, height in ((1.55, 0.25, 900.0), (3.0, 0.4, 400.0), (5.3, 0.5, 300.0)):
    image += height * numpy.exp(-0.5 * ((q - centre) / width) ** 2)
image = numpy.random.default_rng(7).poisson(image).astype(numpy.float32)

for name, unit, error_model in (("glass_2th.xy", "2th_deg", None),
                                ("glass_qnm.chi", "q_nm^-1", "poisson"),
                                ("glass_qA.xy", "q_A^-1", None)):
    ai.integrate1d(image, 60, unit=unit, error_model=error_model, filename=name,
                   correctSolidAngle=True, polarization_factor=None)
print("pyFAI", pyFAI.version)
