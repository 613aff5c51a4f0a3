#include "../pdf.h"
