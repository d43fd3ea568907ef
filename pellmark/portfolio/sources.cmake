# The asset register: share transactions, the average-cost walk, the asset
# window and the share transaction dialog.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ShareTransaction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShareTransaction.h
  ${CMAKE_CURRENT_LIST_DIR}/ShareRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShareRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/ShareStatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShareStatus.h
  ${CMAKE_CURRENT_LIST_DIR}/AssetTransactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetTransactions.h
  ${CMAKE_CURRENT_LIST_DIR}/Reorganisations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Reorganisations.h
  ${CMAKE_CURRENT_LIST_DIR}/ShareRename.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetsRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetsRegister.h
  ${CMAKE_CURRENT_LIST_DIR}/AssetReportData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetReportData.h
)
list(APPEND PELLMARK_REPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AssetReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetReports.h
)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AssetModels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetModels.h
  ${CMAKE_CURRENT_LIST_DIR}/AssetTransBoxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetTransBoxes.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmAssetTrans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmAssetTransReorganisations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmAssetTrans.h
  ${CMAKE_CURRENT_LIST_DIR}/TfrmAssets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmAssets.h
  ${CMAKE_CURRENT_LIST_DIR}/AssetReportCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetReportCommands.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterAssets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterAssets.h
)
