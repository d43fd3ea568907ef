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
