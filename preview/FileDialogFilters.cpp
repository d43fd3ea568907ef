#include "FileDialogFilters.h"

#include "ReportFileTypes.h"

#include <QRegularExpression>

namespace pell::report {

QString dialogNameFilter(const DialogFileType& type)
{
    return type.text + QStringLiteral(" (") + type.pattern + QLatin1Char(')');
}

QString withoutPatternPart(const QString& filter)
{
    // The same part Qt's dialog hides: a trailing "(...)" of file patterns.
    static const QRegularExpression patternPart(QStringLiteral("^(.*)\\(([a-zA-Z0-9_.,*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)\\s*$"));
    const QRegularExpressionMatch match = patternPart.match(filter);
    return (match.hasMatch() ? match.captured(1) : filter).trimmed();
}

int chosenDialogType(const QString& selectedFilter, const QString& chosenPath, const QList<DialogFileType>& types)
{
    const QString selected = selectedFilter.trimmed();
    if (!selected.isEmpty()) {
        // The forms, most exact first, so that a label that happens to equal
        // another type's shortened text cannot win over an exact match.
        QString (*const forms[])(const DialogFileType&) = {
            [](const DialogFileType& t) { return dialogNameFilter(t); },
            [](const DialogFileType& t) { return t.text; },
            [](const DialogFileType& t) { return withoutPatternPart(dialogNameFilter(t)); },
            [](const DialogFileType& t) { return withoutPatternPart(t.text); },
        };
        for (const auto& form : forms) {
            for (const DialogFileType& type : types) {
                if (form(type).trimmed() == selected)
                    return type.type;
            }
        }
    }
    const int typed = reportTypeOfFile(chosenPath);
    for (const DialogFileType& type : types) {
        if (type.type == typed)
            return typed;
    }
    return kNoFileType;
}

}  // namespace pell::report
