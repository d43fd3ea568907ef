# Utilities: backup and restore of the club's data, and the table check.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZipArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipArchive.h
  ${CMAKE_CURRENT_LIST_DIR}/BackupLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackupLog.h
  ${CMAKE_CURRENT_LIST_DIR}/TableImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableImage.h
  ${CMAKE_CURRENT_LIST_DIR}/RestoreSwap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RestoreSwap.h
  ${CMAKE_CURRENT_LIST_DIR}/KeptBackups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptBackups.h
  ${CMAKE_CURRENT_LIST_DIR}/ClubSnapshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClubSnapshot.h
  ${CMAKE_CURRENT_LIST_DIR}/BackupSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackupSession.h
  ${CMAKE_CURRENT_LIST_DIR}/TableCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableCheck.h
)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmBackUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmBackUp.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterBackUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterBackUp.h
)
# Data export: the lists in the logic library, the dialog over them.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ExportLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportLists.h
  ${CMAKE_CURRENT_LIST_DIR}/ExportSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportSession.h
)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmExport.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterExport.h
)
# Database upgrades: the structure check of start-up and the numbered upgrades.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Upgrades.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Upgrades.h
)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RegisterUpgrades.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterUpgrades.h
)
# The diagnostics window: its pages' texts in the logic library.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DebugPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DebugPages.h
)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmDebug.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmDebug.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterDebug.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterDebug.h
)
