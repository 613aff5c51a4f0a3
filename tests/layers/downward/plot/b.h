#include "../model/a.h"
