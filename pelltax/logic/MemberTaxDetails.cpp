/*
 * Reads and writes each member's tax references and the club official's details in the club
 * settings file, and the member's address in Members. Each member box and each official box maps
 * to a BoxTexts giving its ini key, warning and log prefix. Every ini load and save therefore
 * reports a failure through report and returns an empty optional or false rather than throwing.
 * The two address functions differ: they work on the Members table and let PellError reach the
 * caller.
 */
#include "MemberTaxDetails.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "IniFile.h"
#include "Messenger.h"
#include "PellError.h"
#include "Table.h"
#include "TaxSideData.h"
#include "Texts.h"

namespace {

const QString kOfficialSection = QStringLiteral("TAX_OFFICIAL");

// One box's ini key, with the warning shown and the log prefix written when storing it fails.
struct BoxTexts {
    QString key;
    QString warning;
    QString logPrefix;
};

BoxTexts memberBox(MemberDetail detail)
{
    using namespace pell::taxkeys;
    switch (detail) {
    case MemberDetail::TaxOffice:
        return {kTaxOffice, QStringLiteral("Error writing Tax Office to inifile - "), QStringLiteral("aceTaxOfficeSave: ")};
    case MemberDetail::TaxRef:
        return {kTaxRef, QStringLiteral("Error writing Tax Reference to inifile - "),
                QStringLiteral("aceTaxReferenceSave: ")};
    case MemberDetail::EmployerRef:
        return {kEmployerRef, QStringLiteral("Error writing Employer Reference to inifile - "),
                QStringLiteral("aceEmployerReferenceSave: ")};
    case MemberDetail::NINumber:
        // NINumber breaks out to the return after the switch, which also serves any value no case
        // names.
        break;
    }
    return {kNINumber, QStringLiteral("Error writing NI Number to inifile - "), QStringLiteral("aceNINumberSave: ")};
}

// The log prefixes are the program's own, "Addr12" included.
const BoxTexts kOfficialBoxes[] = {
    {QStringLiteral("Name"), QStringLiteral("Error writing Official name to inifile - "),
     QStringLiteral("edtOfficialExit: ")},
    {QStringLiteral("OfficeHeld"), QStringLiteral("Error writing Office Held to inifile - "),
     QStringLiteral("edtOfficeExit: ")},
    {QStringLiteral("Address1"), QStringLiteral("Error writing Official Address1 to inifile - "),
     QStringLiteral("edtOfficialAddr1Exit: ")},
    {QStringLiteral("Address2"), QStringLiteral("Error writing Official Address2 to inifile - "),
     QStringLiteral("edtOfficialAddr12Exit: ")},
    {QStringLiteral("Address3"), QStringLiteral("Error writing Official Address3 to inifile - "),
     QStringLiteral("edtOfficialAddr3Exit: ")},
    {QStringLiteral("PostCode"), QStringLiteral("Error writing Official Post Code to inifile - "),
     QStringLiteral("edtOfficialPostCodeExit: ")},
};

// Shared by every catch here: warning, line break and message on screen; prefix and message in the
// log.
void report(const QString& warning, const QString& logPrefix, const PellError& e)
{
    usrShowWarning(warning + pell::kLineBreak + e.message());
    usrWriteToLog(logPrefix + e.message());
}

}  // namespace

QString usrStoredNINumber(const QString& typed)
{
    QString stored = typed;
    // Only the plain space character is removed; tabs and all other characters stay.
    stored.remove(QLatin1Char(' '));
    return stored;
}

std::optional<MemberTaxInfo> aceMemberDetailUpdate(qint64 memberId)
{
    try {
        const IniFile ini = clubIniFile();
        const QString section = iniMemberSection(memberId);
        using namespace pell::taxkeys;
        // Aggregate initialisation is positional, so the four reads must follow MemberTaxInfo's
        // field order.
        return MemberTaxInfo{ini.readString(section, kTaxOffice), ini.readString(section, kTaxRef),
                             ini.readString(section, kEmployerRef), ini.readString(section, kNINumber)};
    } catch (const PellError& e) {
        report(QStringLiteral("Error updating member details - "), QStringLiteral("aceMemberDetailUpdate: "), e);
        return std::nullopt;
    }
}

std::optional<QString> aceMemberDetailSave(qint64 memberId, MemberDetail detail, const QString& typed)
{
    const BoxTexts box = memberBox(detail);
    // Only the NI number is altered; the other three boxes are stored exactly as typed.
    const QString stored = detail == MemberDetail::NINumber ? usrStoredNINumber(typed) : typed;
    try {
        iniWriteMemberTaxDetail(memberId, box.key, stored);
        // The stored text is returned so the box can show the NI number as it was kept, without
        // spaces.
        return stored;
    } catch (const PellError& e) {
        report(box.warning, box.logPrefix, e);
        return std::nullopt;
    }
}

std::optional<OfficialDetails> acmLoadOfficial()
{
    try {
        const IniFile ini = clubIniFile();
        OfficialDetails details;
        // kOfficialBoxes is indexed by the OfficialDetail value, so its entries must stay in the
        // enum's order and number exactly Count.
        for (int i = 0; i < static_cast<int>(OfficialDetail::Count); ++i)
            details.texts[i] = ini.readString(kOfficialSection, kOfficialBoxes[i].key);
        return details;
    } catch (const PellError& e) {
        report(QStringLiteral("Error reading official detail from inifile - "), QStringLiteral("acmLoadOfficial "), e);
        return std::nullopt;
    }
}

bool aceOfficialSave(OfficialDetail detail, const QString& text)
{
    // Uses the same indexing as acmLoadOfficial; Count itself names no box.
    const BoxTexts& box = kOfficialBoxes[static_cast<int>(detail)];
    try {
        clubIniFile().writeString(kOfficialSection, box.key, text);
        return true;
    } catch (const PellError& e) {
        report(box.warning, box.logPrefix, e);
        return false;
    }
}

QString usrReadMemberAddress(ClubDatabase& database, qint64 memberId)
{
    Table members(database, QStringLiteral("Members"));
    // A member id that is not found gives an empty address rather than an error.
    return members.findKey({memberId}) ? members.asString("MEM_ADDRESS") : QString();
}

void usrWriteMemberAddress(ClubDatabase& database, qint64 memberId, const QString& address)
{
    Table members(database, QStringLiteral("Members"));
    // Writing, unlike reading, fails with PellError when the member is missing.
    if (!members.findKey({memberId}))
        throw PellError(QStringLiteral("Cannot locate member (%1)").arg(memberId));
    // An unchanged address leaves the row unedited, so leaving the box without a change writes
    // nothing.
    if (members.asString("MEM_ADDRESS") == address)
        return;
    members.edit();
    members.setValue("MEM_ADDRESS", address);
    members.post();
}
