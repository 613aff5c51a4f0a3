#include "model/gone.h"
