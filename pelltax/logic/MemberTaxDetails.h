#pragma once
// Each member's tax references and the club official's details, kept in the
// settings file for the tax forms. Written the moment a box is left; each
// failure shows its own warning and log line.

#include "SideData.h"

#include <QString>
#include <optional>

enum class MemberDetail { TaxOffice, TaxRef, EmployerRef, NINumber };

// The NI number as stored: every space removed ("AB 12 34 56 C" is
// "AB123456C"), since the form prints it in boxes of its own.
QString usrStoredNINumber(const QString& typed);

// The member's four boxes; nothing when the file could not be read (shown
// and logged as "aceMemberDetailUpdate: ").
std::optional<MemberTaxInfo> aceMemberDetailUpdate(qint64 memberId);
// Stores a box as the member's detail; the text stored (the NI number without
// its spaces), or nothing on failure.
std::optional<QString> aceMemberDetailSave(qint64 memberId, MemberDetail detail, const QString& typed);

// The club official of section TAX_OFFICIAL.
enum class OfficialDetail { Name, OfficeHeld, Address1, Address2, Address3, PostCode, Count };
struct OfficialDetails {
    QString texts[static_cast<int>(OfficialDetail::Count)];
    const QString& operator[](OfficialDetail d) const { return texts[static_cast<int>(d)]; }
};
// Nothing when the file could not be read (shown and logged).
std::optional<OfficialDetails> acmLoadOfficial();
bool aceOfficialSave(OfficialDetail detail, const QString& text);

class ClubDatabase;
// The member's MEM_ADDRESS, read and written straight in Members. Raise
// PellError.
QString usrReadMemberAddress(ClubDatabase& database, qint64 memberId);
void usrWriteMemberAddress(ClubDatabase& database, qint64 memberId, const QString& address);
