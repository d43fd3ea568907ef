#pragma once
// Taper relief of one member's share of the club's gains, for tax years
// ending before 2009: the write-up that shows, row by row, the member's share
// of each gain or loss, the complete years the asset was held (from the later
// of the purchase and the day the member joined, never before 6 April 1998),
// the extra year for holdings from before 17 March 1998, and the part of the
// gain that stays chargeable. The figures appear only in this write-up: the
// gains rows, totals and forms are always before taper relief.

#include "ShareGains.h"

struct TaperMember {
    QString lastName;
    QString firstName;
    QDate joined;
    double liabilityPercent = 0;  // the member's share of the club, per cent
};

struct TaperGain {
    QString shareName;
    QDate bought;
    QDate sold;
    double gain = 0;  // the club's, pounds
    double loss = 0;
};

struct TaperWriteUp {
    std::vector<WriteUpLine> lines;
    double totalGains = 0;
    double totalTapered = 0;
    double totalLosses = 0;
};

// Complete years from start to sold: the anniversaries of start that fall on
// or before sold. A start on 29 February has its anniversary on 28 February
// in a year without one (as the program moves the date everywhere else when
// it adds a year), so a holding from 29 February 2000 completes its first
// year on 28 February 2001.
int usrTaperCompleteYears(const QDate& start, const QDate& sold);

// Per cent of a gain that stays chargeable after the given complete years
// (10 or more: 60).
int usrTaperChargeablePercent(int years);

// acmTaperRelief's lines and totals for the member over the rows given
// (every row of Gains, printable or not).
TaperWriteUp usrTaperReliefWriteUp(const TaperMember& member, const std::vector<TaperGain>& rows);
