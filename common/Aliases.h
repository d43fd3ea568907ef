#pragma once
// The two database aliases through which the programs find their folders:
// PellData (the club's tables, settings file and logs) and PellStruc (the
// empty template tables). They are kept in "aliases.ini" in the suite's
// configuration folder, one section per alias:
//
//   [PellData]
//   PATH=/home/treasurer/Pellmark/Data/
//   DEFAULT DRIVER=PARADOX
//   ENABLE BCD=FALSE
//   DRIVER=STANDARD
//
// A path keeps its case (Linux folders are case-sensitive) and ends in "/".

#include <QString>

inline const QString kAliasData = QStringLiteral("PellData");
inline const QString kAliasStructure = QStringLiteral("PellStruc");

QString aliasFilePath();

// The alias's folder ending in "/", or empty when the alias is not defined.
// A failure to read the file logs "Error translating alias ..." and gives empty.
QString usrTranslateAlias(const QString& alias);

// Defines the alias to point to the folder; logs "Alias defined ..." or warns
// and logs "Error defining alias ...". Returns success.
bool usrDefineAlias(const QString& alias, const QString& folder);

struct AliasCheck {
    bool defined = false;            // an alias was defined (and the treasurer told so)
    bool dataFolderCreated = false;  // the default data folder did not exist and was made now
};

// The start-up check: defines PellData (creating "Data" below the club
// folder) and PellStruc ("Struc", not created) when they are missing, and
// says so once.
AliasCheck usrCheckAliases(const QString& clubFolder);
