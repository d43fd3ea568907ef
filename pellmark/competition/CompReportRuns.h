#pragma once
// The competition's reports produced for the treasurer: read, laid out and
// shown in the preview window. A failure is shown and logged.

#include <QString>

class ClubDatabase;
class QWidget;
struct CompEntryFormOptions;

// The results for the month (which becomes the report month).
void usrShowCompResults(ClubDatabase& database, int month, QWidget* parent);
void usrShowCompEntryForm(ClubDatabase& database, const CompEntryFormOptions& options, QWidget* parent);

// Competition > "&Results Report": the month dialog, preset to the month of
// the last price, then the results.
void usrCompResultsCommand(ClubDatabase& database, QWidget* parent);
// Competition > "Entry &Forms": the entry form dialog, then the form.
void usrCompEntryFormCommand(ClubDatabase& database, QWidget* parent);
