#include "PreviewProfile.h"

namespace {

// The numbers are the type ids chosenDialogType hands back; only the PDF text differs between
// callers.
QList<DialogFileType> openTypeList(const QString& pdfText)
{
    return {
        {1, QStringLiteral("Internal Format (*.raf)"), QStringLiteral("*.raf")},
        {2, pdfText, QStringLiteral("*.pdf")},
        {3, QStringLiteral("Web Format (*.html)"), QStringLiteral("*.htm")},
        {4, QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("*.rtf")},
        {5, QStringLiteral("Legacy/Hobb2000 Format (*.qrp)"), QStringLiteral("*.qrp")},
        {6, QStringLiteral("All Formats"), QStringLiteral("*.*")},
    };
}

// The tax programs save to the archive and PDF only.
PreviewProfile taxProfile(const QString& section)
{
    // Both tax profiles offer only types 1 and 2 for saving, type 1 the default, and write their
    // preview settings back when the preview closes.
    PreviewProfile p;
    p.settingsSection = section;
    p.saveTypes = {
        {1, QStringLiteral("Internal Format (*.raf)"), QStringLiteral("*.raf")},
        {2, QStringLiteral("Adobe PDF Formant (*.pdf)"), QStringLiteral("*.pdf")},
    };
    p.defaultSaveType = 1;
    p.openTypes = openTypeList(QStringLiteral("Adobe PDF Format (*.pdf)"));
    p.writeSettingsOnClose = true;
    return p;
}

}  // namespace

PreviewProfile PreviewProfile::mainProgram()
{
    PreviewProfile p;
    p.settingsSection = QStringLiteral("PREVIEW_PELL");
    p.openTypes = openTypeList(QStringLiteral("Adobe PDF Format (*.pdf)"));
    // The first four open types, ids 1 to 4, leaving out type 5 and "All Formats"; the default, 4,
    // is the rich text type.
    p.saveTypes = p.openTypes.mid(0, 4);
    p.defaultSaveType = 4;
    // The main program keeps its preview settings unchanged on close.
    p.writeSettingsOnClose = false;
    return p;
}

PreviewProfile PreviewProfile::taxUtility()
{
    return taxProfile(QStringLiteral("PREVIEW_TAX"));
}

PreviewProfile PreviewProfile::taxFormPrinter(int side)
{
    // Any side other than 2 uses the side 1 section.
    return taxProfile(side == 2 ? QStringLiteral("PREVIEW_DLL_2") : QStringLiteral("PREVIEW_DLL_1"));
}

QList<DialogFileType> archivedReportsOpenTypes()
{
    return openTypeList(QStringLiteral("Adobe PDF Formatt (*.pdf)"));
}
