#pragma once

#include "datalogs/dyncol_list.h"

// The stored dynamic column definitions (configuration key DYNCOL); empty when
// none are stored or the stored text does not decode.
dyncol_list load_dynamic_columns();
