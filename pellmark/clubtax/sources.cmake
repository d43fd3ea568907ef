# The club tax service itself (period, tax units, apportionments) is the
# library pellclubtax in the top-level clubtax/ folder, which the tax
# utility shares; only the main program's windows over it are here.
# The date range dialog, the Debug menu's allocation start, and their commands.
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmHobbDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmHobbDate.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmTaxYearStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmTaxYearStart.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterClubTax.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterClubTax.h
)
# The members' parts of the club's tax liability, worked out for the tax
# liability window.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TaxLiabilityAmounts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxLiabilityAmounts.h
  ${CMAKE_CURRENT_LIST_DIR}/TaxReportData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxReportData.h
  ${CMAKE_CURRENT_LIST_DIR}/TaxLiabilityRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxLiabilityRegister.h
)
list(APPEND PELLMARK_REPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TaxReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxReport.h
)
# The "Member Tax Liability" window over its register.
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TaxLiabilityModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaxLiabilityModel.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmTaxDtl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmTaxDtl.h
)
