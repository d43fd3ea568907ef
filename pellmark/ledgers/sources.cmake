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
