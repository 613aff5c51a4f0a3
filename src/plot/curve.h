// The curve record of the plots is the model's: points and every drawing
// property, no widget. Windows and buttons live in the curve views
// (curves/curveview.h).
#pragma once

#include "model/calculations.h"
#include "model/curve.h"

using curve = model::curve;
using extraset = model::extraset;
using model::default_title;
using model::initcurve;
