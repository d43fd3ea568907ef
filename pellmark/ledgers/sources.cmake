# The ledgers' posting layer: entry types, postings and summaries.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LedgerEntryKind.h
  ${CMAKE_CURRENT_LIST_DIR}/LedgerTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerTypes.h
  ${CMAKE_CURRENT_LIST_DIR}/LedgerPostings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerPostings.h
  ${CMAKE_CURRENT_LIST_DIR}/LedgerRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerRequests.h
  ${CMAKE_CURRENT_LIST_DIR}/LedgerSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerSummary.h
)
# The ledger windows' logic: the period's entries, the entry dialog's modes
# and the window's register.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LedgerEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerEntries.h
  ${CMAKE_CURRENT_LIST_DIR}/HkpEntryModes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HkpEntryModes.h
  ${CMAKE_CURRENT_LIST_DIR}/LedgerRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerRegister.h
)
# The ledger reports: the lines they print, read in logic, and their layout.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LedgerReportData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerReportData.h
)
list(APPEND PELLMARK_REPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LedgerReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerReport.h
)
# The two ledger windows, their entry dialog and their registration.
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LedgerModels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LedgerModels.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmHkpNew.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmHkpNew.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmLedgerWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmLedgerWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterLedgers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterLedgers.h
)
