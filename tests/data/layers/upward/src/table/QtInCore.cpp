// A core rule that would need Qt.
#include <QString>

#include "table/RowRules.h"
