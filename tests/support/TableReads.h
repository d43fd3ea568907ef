#pragma once
// Reading a table back in a test, record by record as the filter and the
// index give them.

#include <QStringList>

class Table;

// MEM_L_NAME of every member the table shows, in its order.
QStringList surnames(Table& members);
