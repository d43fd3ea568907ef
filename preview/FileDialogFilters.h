#pragma once
// The file dialogs' type lists: the name filter each report file type shows,
// and which type the filter a dialog hands back stands for.
//
// Dialogs do not all hand back the filter as it was given. Qt's own dialog,
// told to hide the patterns, returns the text as shown with the trailing
// pattern part cut off ("Adobe PDF Format (*.pdf)" for the filter
// "Adobe PDF Format (*.pdf) (*.pdf)"); desktop dialogs may return the whole
// filter or only its label. Every one of these forms is recognised.

#include "PreviewProfile.h"

#include <QStringList>

namespace pell::report {

// "Web Format (*.html) (*.htm)": the type's own text, which lists the files
// of its pattern.
QString dialogNameFilter(const DialogFileType& type);

// The filter text with its last bracketed pattern part removed, as Qt shows
// a filter whose details are hidden: "Web Format (*.html)" for the filter
// above, "All Formats" for "All Formats (*.*)".
QString withoutPatternPart(const QString& filter);

// The type of the filter a dialog reported, in any of the forms above. When
// the filter is none of them (an unexpected dialog), the extension typed with
// the file name decides, if it names one of the offered types. kNoFileType
// otherwise: the caller reports it rather than guess at a type.
int chosenDialogType(const QString& selectedFilter, const QString& chosenPath, const QList<DialogFileType>& types);

}  // namespace pell::report
