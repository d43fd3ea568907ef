# Unit accounting: the members register.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MemberRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemberRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/MembersLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MembersLogic.h
  ${CMAKE_CURRENT_LIST_DIR}/MembersRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MembersRegister.h
)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FigureEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FigureEdit.h
  ${CMAKE_CURRENT_LIST_DIR}/MembersModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MembersModel.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmNewMember.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmNewMember.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmMembers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmMembers.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterMembers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterMembers.h
)
# The valuation.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Valuation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Valuation.h
)
# The member reports: the lines they print, read in logic, and their layouts.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MemberReportData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemberReportData.h
)
list(APPEND PELLMARK_REPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MemberReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemberReports.h
)
# The valuation wizard and the unit valuation report.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/UnitValuationData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnitValuationData.h
)
list(APPEND PELLMARK_REPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/UnitValuationReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnitValuationReport.h
)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmRepMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmRepMain.h
  ${CMAKE_CURRENT_LIST_DIR}/ValuationPricesModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValuationPricesModel.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmWizard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmWizard.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterValuation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterValuation.h
)
# Subscriptions: the allocation's figures, titles and ledger entries.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SubsAllocation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubsAllocation.h
  ${CMAKE_CURRENT_LIST_DIR}/SubscriptionsRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubscriptionsRegister.h
  ${CMAKE_CURRENT_LIST_DIR}/UnitValue.h
)
# The Subscriptions window over its register.
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SubsModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubsModel.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmSubs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmSubs.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterSubscriptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterSubscriptions.h
)
# Withdrawals: the sale's and the repayment's figures and the register
# behind the window.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WithdrawalCalc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WithdrawalCalc.h
  ${CMAKE_CURRENT_LIST_DIR}/WithdrawalsRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WithdrawalsRegister.h
)
# The Withdrawals window over its register.
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WithdrawalsModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WithdrawalsModel.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmWithdrawals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmWithdrawals.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterWithdrawals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterWithdrawals.h
)
