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
