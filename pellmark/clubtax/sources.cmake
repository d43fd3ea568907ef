# Club tax tracking: the tax period, members' month-weighted tax units, the
# liability percentages and totals, saved apportionments.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TaxState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxState.h
  ${CMAKE_CURRENT_LIST_DIR}/TaxUnits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxUnits.h
  ${CMAKE_CURRENT_LIST_DIR}/TaxLiability.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxLiability.h
  ${CMAKE_CURRENT_LIST_DIR}/Apportionment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Apportionment.h
  ${CMAKE_CURRENT_LIST_DIR}/TaxYear.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxYear.h
)
# The date range dialog, the Debug menu's allocation start, and their commands.
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmHobbDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmHobbDate.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmTaxYearStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmTaxYearStart.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterClubTax.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterClubTax.h
)
