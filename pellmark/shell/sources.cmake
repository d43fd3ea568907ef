list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChildWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtMessenger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridKit.h
  ${CMAKE_CURRENT_LIST_DIR}/PellmarkMain.cpp)
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ActionCodes.h
  ${CMAKE_CURRENT_LIST_DIR}/DialogModes.h
  ${CMAKE_CURRENT_LIST_DIR}/Startup.cpp)
# The shared dialogs: text input, options, text window, plain-text printing.
list(APPEND PELLMARK_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OptionsLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClubSetUp.cpp)
list(APPEND PELLMARK_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmClubSetUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmShowMemo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogCommands.cpp)
list(APPEND PELLMARK_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/EditChecks.cpp)
list(APPEND PELLMARK_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramReports.cpp)
