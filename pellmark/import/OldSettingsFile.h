#pragma once
// The old club's settings file "Pell32.ini", brought over with its tables.
//
// The old Windows program wrote the file in the Windows code page (1252: a
// pound sign is the single byte 0xA3); this program's settings file is
// UTF-8. The conversion keeps every line, section, key and value as it was,
// so the members' "MEMBER_n" sections, the "SHR_n"/"SHRHIST_n"/"HKPACCT_n"
// keys and the history lines are read by the usual accessors afterwards.

#include <QByteArray>
#include <QString>

// The text of bytes in the Windows code page 1252. The five byte values the
// code page leaves undefined come out as the control characters of the same
// number, as Windows itself maps them.
QString usrFromWindowsCodePage(const QByteArray& bytes);

// The old file's bytes as this program keeps its settings file: UTF-8 with
// CR LF line ends. A file that is already valid UTF-8 throughout (a club
// whose file was converted before, or that holds only plain ASCII) is taken
// as UTF-8; any other is read in the Windows code page as a whole.
QByteArray usrConvertOldSettingsText(const QByteArray& oldBytes);

// Converts the old file at source into target. Raises PellError naming the
// file when it cannot be read or the target cannot be written.
void usrConvertOldSettingsFile(const QString& source, const QString& target);
