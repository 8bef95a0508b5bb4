// LoadString: the text of a string-table entry; "" for an id without an entry.
#pragma once

#include <QString>

QString LoadString(unsigned nID);
