#pragma once
// The competition's report month: the month being priced and reported,
// shared by the competition window and both reports for as long as the
// program runs. It is chosen automatically (the month after the last price)
// the first time the prices page is shown, and chosen again after a new
// competition clears the tables.

struct CompetitionState {
    int reportMonth = 0;       // 1..12 once chosen or set
    bool reportMonthChosen = false;
};

CompetitionState& usrCompState();
