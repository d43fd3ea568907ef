# The members' share-picking competition: its rules and tables.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionRules.h
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionState.h
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionShares.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionShares.h
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionEntries.h
)
# The competition window's session: its pages, rows and commands.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionSession.h
)
# The results report and the entry form: what they print, and their pages.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CompResultsData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompResultsData.h
)
list(APPEND PELLMARK_REPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompetitionReports.h
)
# The competition window, its dialog and the report commands.
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CompModels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompModels.h
  ${CMAKE_CURRENT_LIST_DIR}/CompReportRuns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompReportRuns.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCompNew.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCompNew.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCompDtl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCompDtl.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterCompetition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterCompetition.h
)
