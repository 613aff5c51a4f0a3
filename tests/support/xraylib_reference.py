#!/usr/bin/python3
"""Prints, one a line, the value xraylib's Python binding gives for each
query on the command line; the tests compare the program's table lookups
with them. Queries (wavelengths in Angstrom):
  energy:LAMBDA           photon energy in keV
  f1:Z:LAMBDA             f' (Fi)
  f2:Z:LAMBDA             |f''| (Fii)
  mu_rho:FORMULA:LAMBDA   mass attenuation of a compound, cm^2/g (CS_Total_CP)
"""
import sys

import xraylib

HC = 12.398419843  # keV Angstrom


def value(query):
    kind, *args = query.split(":")
    energy = HC / float(args[-1])
    if kind == "energy":
        return energy
    if kind == "f1":
        return xraylib.Fi(int(args[0]), energy)
    if kind == "f2":
        return abs(xraylib.Fii(int(args[0]), energy))
    if kind == "mu_rho":
        return xraylib.CS_Total_CP(args[0], energy)
    raise ValueError("unknown query " + query)


for q in sys.argv[1:]:
    print(repr(value(q)))
