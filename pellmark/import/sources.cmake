# Import of an old club: the Paradox table reader and the table-by-table
# conversion into our table files.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ParadoxBlobFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParadoxBlobFile.h
  ${CMAKE_CURRENT_LIST_DIR}/ParadoxTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParadoxTable.h
  ${CMAKE_CURRENT_LIST_DIR}/OldTableImport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OldTableImport.h
)
# The session that swaps the imported tables in, the settings file
# conversion and the report, and the dialog over them.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OldSettingsFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OldSettingsFile.h
  ${CMAKE_CURRENT_LIST_DIR}/OldClubImportReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OldClubImportReport.h
  ${CMAKE_CURRENT_LIST_DIR}/OldClubImportSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OldClubImportSession.h
)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmImport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmImport.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterImport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterImport.h
)
